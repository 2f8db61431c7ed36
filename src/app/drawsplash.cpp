// Build tool: draws the splash picture into the PNG file named on the
// command line, as an 8-bit picture of the splash's own 252 colours.
#include "app/splashpicture.h"

#include <QGuiApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: qrax-drawsplash FILE.png\n");
        return 2;
    }
    const QImage stored =
        DrawSplashPicture().convertToFormat(QImage::Format_Indexed8, SplashPalette());
    if (!stored.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "qrax-drawsplash: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
