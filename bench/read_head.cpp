// SPDX-License-Identifier: GPL-2.0-or-later
// read_head FILE: the thumbnailer's reference, an empty program of the same
// libraries (Qt Core, and Qt Gui, which it loads for a picture it makes)
// that reads the first megabyte of FILE and ends.
#include <QCoreApplication>
#include <QFile>
#include <QImage>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QImage none(1, 1, QImage::Format_RGB32);
    QFile file(QString::fromLocal8Bit(argc > 1 ? argv[1] : ""));
    if (!file.open(QIODevice::ReadOnly)) return 2;
    return file.read(1 << 20).isEmpty() || none.isNull() ? 1 : 0;
}
