// SPDX-License-Identifier: GPL-2.0-or-later
// read_head FILE: the thumbnailer's reference, an empty program of the same
// libraries (Qt Core; Qt Gui, for a picture it makes; libisofs, whose
// version it asks) that reads the first megabyte of FILE and ends.
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <libisofs.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QImage none(1, 1, QImage::Format_RGB32);
    int major = 0, minor = 0, micro = 0;
    iso_lib_version(&major, &minor, &micro);
    QFile file(QString::fromLocal8Bit(argc > 1 ? argv[1] : ""));
    if (!file.open(QIODevice::ReadOnly)) return 2;
    return file.read(1 << 20).isEmpty() || none.isNull() || major == 0 ? 1 : 0;
}
