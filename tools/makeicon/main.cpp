// SPDX-License-Identifier: GPL-2.0-or-later
// makeicon OUTDIR: draws the program's icon, a cover disc whose rim and tail
// make a golden "Q" on a night-to-sunset tile, into the hicolor theme layout
// OUTDIR/hicolor/NxN/apps/qrax.png for each usual size.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <cstdio>

namespace {

// Draws on a 256×256 design grid, scaled to `size`.
QImage drawIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 256.0, size / 256.0);

    // The tile: night sky above, sunset below.
    QLinearGradient sky(0, 8, 0, 248);
    sky.setColorAt(0.0, QColor(24, 18, 64));
    sky.setColorAt(0.55, QColor(74, 36, 104));
    sky.setColorAt(1.0, QColor(206, 92, 44));
    p.setPen(Qt::NoPen);
    p.setBrush(sky);
    p.drawRoundedRect(QRectF(8, 8, 240, 240), 44, 44);
    // A few stars, left out where they would be a blur.
    if (size >= 48) {
        p.setBrush(QColor(255, 255, 255, 200));
        for (const QPointF &star : {QPointF(40, 42), QPointF(70, 28), QPointF(206, 36),
                                    QPointF(222, 74), QPointF(32, 96), QPointF(186, 22)})
            p.drawEllipse(star, 3.0, 3.0);
    }

    const QPointF centre(124, 126);
    const double radius = 82;
    // The disc: silver-blue with a rainbow sheen.
    QRadialGradient metal(centre - QPointF(20, 24), radius * 1.3);
    metal.setColorAt(0.0, QColor(246, 248, 255));
    metal.setColorAt(0.6, QColor(160, 178, 226));
    metal.setColorAt(1.0, QColor(84, 102, 170));
    p.setBrush(metal);
    p.drawEllipse(centre, radius, radius);
    QConicalGradient sheen(centre, 30);
    const QColor hues[] = {QColor(255, 120, 160, 0), QColor(255, 200, 80, 90),
                           QColor(120, 230, 160, 0), QColor(90, 170, 255, 90),
                           QColor(255, 120, 160, 0)};
    for (int i = 0; i < 5; ++i)
        sheen.setColorAt(i / 4.0, hues[i]);
    p.setBrush(sheen);
    p.drawEllipse(centre, radius, radius);
    // The label ring and the hole.
    p.setBrush(QColor(200, 210, 236));
    p.drawEllipse(centre, 26, 26);
    p.setBrush(QColor(40, 28, 78));
    p.drawEllipse(centre, 13, 13);

    // The golden "Q": the disc's rim and a tail across its lower right.
    const QColor gold(255, 196, 48);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(gold, 16, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawEllipse(centre, radius + 2, radius + 2);
    QPainterPath tail;
    const double a = 45 * M_PI / 180;
    tail.moveTo(centre + QPointF(std::cos(a), std::sin(a)) * (radius - 28));
    tail.lineTo(centre + QPointF(std::cos(a), std::sin(a)) * (radius + 40));
    p.setPen(QPen(gold, 22, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(tail);
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: makeicon OUTDIR\n");
        return 2;
    }
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const QString dir =
            QStringLiteral("%1/hicolor/%2x%2/apps").arg(QFile::decodeName(argv[1])).arg(size);
        if (!QDir().mkpath(dir) || !drawIcon(size).save(dir + QStringLiteral("/qrax.png"), "PNG")) {
            std::fprintf(stderr, "makeicon: cannot write %s\n", qPrintable(dir));
            return 1;
        }
    }
    return 0;
}
