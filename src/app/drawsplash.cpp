// Build tool: draws the splash picture into the file named on the command
// line, as an 8-bit picture of the splash's own 252 colours in the form the
// splash window takes it from.
#include "app/splashpicture.h"

#include <QFile>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: qrax-drawsplash FILE\n");
        return 2;
    }
    const QImage stored =
        DrawSplashPicture().convertToFormat(QImage::Format_Indexed8, SplashPalette());
    QFile file(QString::fromLocal8Bit(argv[1]));
    const QByteArray bytes = StoredSplashBytes(stored);
    if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() ||
        !file.flush()) {
        std::fprintf(stderr, "qrax-drawsplash: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
