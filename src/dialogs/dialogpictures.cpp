/*
 * Paints four fixed-size pictures in logical pixels and returns each as a new QImage. Each
 * function gets a blank image from canvas, covers it with a background, then layers shapes and
 * finally text on top, so the order of the calls decides what hides what. No state is kept between
 * calls; what the helpers share is the painter passed to them. disc and shadowed leave their own
 * pen behind, and disc its brush, so the pictures set pen, brush and font again before each step
 * that depends on them.
 */
#include "dialogs/dialogpictures.h"

#include "data/uifont.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <random>

namespace {

// Text with a one-pixel dark shadow.
void shadowed(QPainter &p, const QRect &box, int flags, const QString &text, const QColor &colour)
{
    // The shadow goes down first so that the text covers all but its offset edge. The font is
    // whichever one the painter holds, so callers set it beforehand.
    p.setPen(QColor(0, 0, 0, 160));
    p.drawText(box.translated(1, 1), flags, text);
    p.setPen(colour);
    p.drawText(box, flags, text);
}

// A compact disc seen from above, centred at `c` with radius `r`.
void disc(QPainter &p, QPointF c, qreal r)
{
    // The highlight sits up and to the left of the centre: for r = 34 about 11.3 pixels each way,
    // with a gradient radius of 40.8. The far lower right rim lies beyond that radius and keeps
    // the last colour.
    QRadialGradient shine(c - QPointF(r / 3, r / 3), r * 1.2);
    shine.setColorAt(0, QColor(240, 242, 250));
    shine.setColorAt(0.5, QColor(160, 176, 210));
    shine.setColorAt(1, QColor(90, 100, 140));
    p.setBrush(shine);
    p.setPen(QPen(QColor(30, 30, 46), 1));
    p.drawEllipse(c, r, r);
    p.setBrush(QColor(40, 40, 56));
    p.drawEllipse(c, r / 5, r / 5);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 110), 2));
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock, so this
    // glint runs from 70 to 130 degrees, over the top of the disc.
    p.drawArc(QRectF(c.x() - r * 0.7, c.y() - r * 0.7, r * 1.4, r * 1.4), 70 * 16, 60 * 16);
}

// A picture of `size` logical pixels drawn at `dpr` device pixels per
// logical pixel: a painter on it works in logical pixels.
QImage canvas(QSize size, qreal dpr)
{
    // A ratio below 1 counts as 1, so the image never has fewer pixels than its logical size.
    dpr = std::max<qreal>(1, dpr);
    // The size is rounded to whole device pixels: 101x187 at 1.5 gives 152x281. The pixels start
    // uninitialised, so a caller must paint a background before anything else.
    QImage img((QSizeF(size) * dpr).toSize(), QImage::Format_RGB32);
    img.setDevicePixelRatio(dpr);
    return img;
}

} // namespace

namespace DialogPictures {

QImage settingsStrip(qreal dpr)
{
    QImage img = canvas(QSize(101, 187), dpr);
    const QRect all(0, 0, 101, 187);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient back(0, 0, 0, 187);
    back.setColorAt(0, QColor(18, 22, 58));
    back.setColorAt(1, QColor(76, 24, 70));
    p.fillRect(all, back);
    // A few sound waves rising from the disc.
    for (int i = 0; i < 4; ++i) {
        QPainterPath wave;
        // The baselines are 24, 36, 48 and 60 with a swing of 4, so the waves stay above the disc,
        // whose top is at 112 - 34 = 78. The i * 9 below shifts each wave 9 pixels along from the
        // one before.
        const qreal y = 24 + i * 12;
        wave.moveTo(8, y);
        for (int x = 8; x <= 92; x += 2)
            wave.lineTo(x, y + 4 * std::sin((x + i * 9) / 7.0));
        p.setPen(QPen(QColor(120 + i * 30, 200 - i * 25, 255, 200), 1.5));
        p.drawPath(wave);
    }
    disc(p, QPointF(50.5, 112), 34);
    p.setFont(UiFont(15, true));
    shadowed(p, QRect(0, 152, 101, 20), Qt::AlignHCenter, QStringLiteral("QRAX"),
             QColor(255, 200, 60));
    p.setFont(UiFont(9));
    shadowed(p, QRect(0, 169, 101, 14), Qt::AlignHCenter, QStringLiteral("set-up"),
             QColor(220, 220, 235));
    return img;
}

QImage credits(qreal dpr)
{
    QImage img = canvas(QSize(320, 240), dpr);
    const QRect all(0, 0, 320, 240);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient back(0, 0, 320, 240);
    back.setColorAt(0, QColor(16, 32, 64));
    back.setColorAt(1, QColor(64, 16, 48));
    p.fillRect(all, back);
    disc(p, QPointF(262, 196), 30);
    p.setFont(UiFont(22, true));
    shadowed(p, QRect(12, 10, 300, 30), Qt::AlignLeft, QStringLiteral("QRAX: The Disc"),
             QColor(255, 200, 60));
    p.setFont(UiFont(12));
    // The box ends at x = 184 and y = 158, clear of both link areas, which start at x = 192 and y
    // = 168.
    shadowed(p, QRect(14, 48, 170, 110), Qt::AlignLeft | Qt::TextWordWrap,
             QStringLiteral("Disc editor\nFront-end\nPictures and music\n\nThe QRAX team"),
             QColor(230, 230, 240));
    // The two link areas of the window.
    p.setPen(QPen(QColor(120, 220, 255), 1));
    p.setBrush(QColor(255, 255, 255, 24));
    // The half-pixel offset centres the one-pixel outline on whole pixels at ratio 1: 192.5 to
    // 312.5 touches columns 192 to 312, the same 121 as the caption's box.
    p.drawRoundedRect(QRectF(192.5, 56.5, 120, 32), 4, 4);
    p.drawRoundedRect(QRectF(103.5, 168.5, 81, 40), 4, 4);
    p.setFont(UiFont(11, true));
    shadowed(p, QRect(192, 56, 121, 33), Qt::AlignCenter, QStringLiteral("Developer"),
             QColor(180, 235, 255));
    shadowed(p, QRect(103, 168, 82, 41), Qt::AlignCenter, QStringLiteral("Credits"),
             QColor(180, 235, 255));
    return img;
}

QImage secretCredits(qreal dpr)
{
    QImage img = canvas(QSize(320, 240), dpr);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    img.fill(QColor(6, 6, 14));
    // A starfield with the disc as a moon.
    std::minstd_rand stars(2099);
    for (int i = 0; i < 160; ++i) {
        // Greys run from 110 to 255, so no star is too dim to see or overflows the colour range.
        const int v = 110 + static_cast<int>(stars() % 146);
        p.setPen(QColor(v, v, v));
        p.drawPoint(static_cast<int>(stars() % 320), static_cast<int>(stars() % 240));
    }
    disc(p, QPointF(70, 70), 44);
    p.setFont(UiFont(18, true));
    shadowed(p, QRect(0, 128, 320, 26), Qt::AlignHCenter, QStringLiteral("You found it!"),
             QColor(120, 255, 160));
    p.setFont(UiFont(11));
    shadowed(p, QRect(20, 158, 280, 70), Qt::AlignHCenter | Qt::TextWordWrap,
             QStringLiteral("Thanks to everyone who stayed up late to burn this disc, "
                            "and to you for pressing the other button."),
             QColor(215, 215, 230));
    return img;
}

QImage musicCredits(qreal dpr)
{
    QImage img = canvas(QSize(360, 425), dpr);
    const QRect all(0, 0, 360, 425);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient back(0, 0, 0, 425);
    back.setColorAt(0, QColor(10, 16, 40));
    back.setColorAt(0.6, QColor(30, 50, 90));
    back.setColorAt(1, QColor(90, 40, 70));
    p.fillRect(all, back);
    // A stave with a few notes.
    p.setPen(QPen(QColor(200, 210, 240, 180), 1));
    for (int i = 0; i < 5; ++i)
        p.drawLine(30, 120 + i * 10, 330, 120 + i * 10);
    p.setBrush(QColor(235, 235, 250));
    // Centres of the note heads; the stave lines lie at 120 to 160 in tens, so 150 sits on a line
    // and 155 in a space.
    const int notes[][2] = {{70, 155}, {110, 145}, {150, 135}, {190, 150}, {230, 125}, {270, 140}};
    for (const auto &n : notes) {
        // The stem of the previous note left a pen set, which would outline this head.
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(n[0], n[1]), 6, 4.5);
        p.setPen(QPen(QColor(235, 235, 250), 1.5));
        p.drawLine(QPointF(n[0] + 5.5, n[1]), QPointF(n[0] + 5.5, n[1] - 30));
    }
    p.setFont(UiFont(26, true));
    // The window hides the first 8 columns, so the box starts at 8 to centre the title in the
    // visible part.
    shadowed(p, QRect(8, 30, 352, 40), Qt::AlignHCenter, QStringLiteral("Music"),
             QColor(255, 200, 60));
    p.setFont(UiFont(16));
    shadowed(p, QRect(8, 200, 352, 30), Qt::AlignHCenter, QString::fromLatin1(kComposer),
             QColor(230, 230, 245));
    p.setFont(UiFont(11));
    shadowed(p, QRect(28, 236, 312, 70), Qt::AlignHCenter | Qt::TextWordWrap,
             QStringLiteral("\"Faster weird artsy music.\"\n\"Somber arty music.\""),
             QColor(200, 205, 225));
    // The link area, at 48, 336 in the window.
    p.setPen(QPen(QColor(120, 220, 255), 1));
    p.setBrush(QColor(255, 255, 255, 24));
    p.drawRoundedRect(QRectF(56.5, 336.5, 272, 80), 6, 6);
    p.setFont(UiFont(14, true));
    shadowed(p, QRect(56, 336, 273, 81), Qt::AlignCenter, QStringLiteral("Visit the composer"),
             QColor(180, 235, 255));
    return img;
}

} // namespace DialogPictures
