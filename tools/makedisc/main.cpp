// SPDX-License-Identifier: GPL-2.0-or-later
// makedisc DIR: draws the sample disc's pictures and makes its music in DIR.
#include "makedisc.h"

#include <QGuiApplication>
#include <cstdio>
#include <exception>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: makedisc DIR\n");
        return 2;
    }
    try {
        makedisc::buildPictures(QString::fromLocal8Bit(argv[1]));
        makedisc::buildMusic(QString::fromLocal8Bit(argv[1]));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "makedisc: %s\n", e.what());
        return 1;
    }
    return 0;
}
