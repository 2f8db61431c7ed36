/*
 * Draws the launcher buttons' two pictures in code, each into a new transparent image, so no
 * picture file has to be loaded.
 */
#include "page/launcherglyphs.h"

#include "data/launchergeometry.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

using LauncherGeometry::kGlyphSize;

QImage launchGlyph()
{
    static_assert(kGlyphSize == 16, "the glyph is drawn for 16 x 16 pixels");
    QImage img(kGlyphSize, kGlyphSize, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared before painting over it.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient face(QPointF(6, 5), 10);
    face.setColorAt(0, QColor(255, 230, 170));
    face.setColorAt(0.7, QColor(255, 140, 20));
    face.setColorAt(1, QColor(190, 80, 0));
    p.setPen(QPen(QColor(70, 35, 0), 1));
    p.setBrush(face);
    // The half pixel inset keeps the 1 px outline inside the image: it covers 0 to 16.
    p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    QPainterPath arrow;
    arrow.moveTo(6, 4);
    arrow.lineTo(12, 8);
    arrow.lineTo(6, 12);
    arrow.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 30, 20));
    p.drawPath(arrow);
    return img;
}

QImage launchFirstGlyph()
{
    QImage img(9, 5, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    // Row y runs from x = y to 8 - y, giving rows of 9, 7, 5, 3 and 1 pixels.
    for (int y = 0; y < 5; ++y)
        for (int x = y; x < 9 - y; ++x)
            img.setPixel(x, y, qRgb(0, 0, 0));
    return img;
}
