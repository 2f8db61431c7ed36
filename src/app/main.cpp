// qrax [DISC]: starts the front-end on the disc in DISC (default: the
// working directory).
#include "app/windowset.h"
#include "platform/application.h"

#include <QDir>
#include <cstdio>

int main(int argc, char **argv)
{
    QraxApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() > 1 && !QDir::setCurrent(args.at(1))) {
        std::fprintf(stderr, "qrax: cannot change to the disc folder %s\n", qPrintable(args.at(1)));
        return 2;
    }
    WindowSet windows;
    windows.create();
    return QApplication::exec();
}
