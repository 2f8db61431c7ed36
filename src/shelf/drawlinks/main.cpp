// Build tool: draws the main window's links into the file named on the
// command line, in the form the cover takes them from (shelf/links.h).
#include "shelf/links.h"

#include <QFile>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: qrax_drawlinks FILE\n");
        return 2;
    }
    const QImage links = DrawLinks();
    QFile file(QString::fromLocal8Bit(argv[1]));
    const qint64 bytes = links.sizeInBytes();
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char *>(links.constBits()), bytes) != bytes ||
        !file.flush()) {
        std::fprintf(stderr, "qrax_drawlinks: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
