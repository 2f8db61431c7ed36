// SPDX-License-Identifier: GPL-2.0-or-later
// Feature pictures: Database/Images/feat<n>.bmp, a piece of cover art per
// feature, 320 x 240: the page's picture well, room for the launcher's
// buttons. Feature 8 has no picture ("*NONE") and feature 9 names a file the
// disc does not carry, so their pages show the built-in picture.
#include "makedisc.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <functional>

namespace makedisc {
namespace {

// The size is in the painter's units. A label drawn on a scaled canvas grows with it, while
// drawTitle works in real picture pixels.
QFont titleFont(int pixels, bool italic = false)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixels);
    f.setBold(true);
    f.setItalic(italic);
    return f;
}

// The gradient runs from y = 0 to r.height() in painter coordinates, not from r's own top, so r
// has to start at y = 0 for the colours to fit it.
void sky(QPainter &p, const QRect &r, QColor top, QColor bottom)
{
    QLinearGradient g(0, 0, 0, r.height());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(r, g);
}

// A picture's title, in a band along its top or its bottom edge: the
// launcher's first button stands 32 px down and three buttons end 201 px
// down, so a title there stays in sight with the launcher open.
enum TitleStyle { kTop = 0, kBottom = 1, kItalic = 2 };
// style combines TitleStyle bits, so kBottom | kItalic is 3. kTop is 0, the absence of kBottom,
// and is what a title without a style gets. text is not owned; the table below points it at string
// literals.
struct Title {
    const char *text; // UTF-8
    QColor colour;
    int style = kTop;
};

// Expects the painter to have no scale left on it, as picture is the size in real pixels.
void drawTitle(QPainter &p, QSize picture, const Title &title)
{
    // At the top the band covers rows 2 to 31, just above the first button at 32. In a 240 px high
    // picture the bottom band starts at 206 and leaves 4 px below it.
    const QRect band(6, title.style & kBottom ? picture.height() - 34 : 2, picture.width() - 12,
                     30);
    const QString text = QString::fromUtf8(title.text);
    int pixels = 26;
    QFont font = titleFont(pixels, title.style & kItalic);
    // Shrinks the font a pixel at a time until the text fits the band, 308 px in a 320 px picture.
    // At 12 px it stops, whatever the width.
    while (pixels > 12 && QFontMetrics(font).horizontalAdvance(text) > band.width())
        font.setPixelSize(--pixels);
    p.setFont(font);
    // The shadow goes first, 2 px down and right and partly transparent, so that the title lies on
    // top of it.
    p.setPen(QColor(0, 0, 0, 170));
    p.drawText(band.translated(2, 2), Qt::AlignCenter, text);
    p.setPen(title.colour);
    p.drawText(band, Qt::AlignCenter, text);
}

// Sky and water follow the canvas size, but the craft and its wake have fixed coordinates chosen
// for 160 x 120. keelUpdate draws this picture too, so a change here shows in both features.
void hovercraft(QPainter &p, QSize s)
{
    sky(p, QRect(QPoint(0, 0), s), QColor(22, 20, 64), QColor(190, 80, 70));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 50, 90));
    // The rectangle reaches below the canvas on purpose of coverage: it starts at the horizon and
    // the image clips the rest.
    p.drawRect(0, s.height() * 6 / 10, s.width(), s.height());
    p.setPen(QPen(QColor(60, 110, 160), 1.5));
    // The remainders shift the line ends so that the waves do not line up. On a canvas 160 wide,
    // the line at y = 78 runs from 10 + 9 = 19 to 140 + 0 = 140.
    for (int y = s.height() * 6 / 10 + 6; y < s.height(); y += 9)
        p.drawLine(10 + (y % 23), y, s.width() - 20 + (y % 13), y);
    // The craft skims the foreground, with its wake behind it.
    p.setPen(QPen(QColor(200, 230, 250), 1.5));
    p.drawLine(QPointF(4, 111), QPointF(30, 109));
    p.drawLine(QPointF(10, 116), QPointF(34, 113));
    QPainterPath hull;
    hull.moveTo(28, 104);
    hull.lineTo(116, 98);
    hull.lineTo(126, 108);
    hull.lineTo(34, 116);
    hull.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(230, 230, 240));
    p.drawPath(hull);
    p.setBrush(QColor(200, 40, 40));
    p.drawEllipse(QRect(42, 91, 28, 14));
}

void grid(QPainter &p, QSize s)
{
    p.fillRect(QRect(QPoint(0, 0), s), QColor(5, 5, 20));
    p.setPen(QPen(QColor(0, 200, 255), 1));
    // hy is the horizon. The lines towards the viewer stand 6 apart there and 40 apart at the
    // bottom edge, which gives the perspective; the outer ones run off the sides and are clipped.
    const int cx = s.width() / 2, hy = s.height() / 3;
    for (int i = -10; i <= 10; ++i)
        p.drawLine(cx + i * 6, hy, cx + i * 40, s.height());
    for (int k = 1; k < 12; ++k) {
        // Squaring k widens the gaps towards the viewer. With a height of 130 and hy = 43, k = 5
        // gives 43 + 17 = 60, k = 10 gives 114, and k = 11 lands on the bottom edge, as 121 / 121
        // is 1.
        const int y = hy + (s.height() - hy) * k * k / 121;
        p.drawLine(0, y, s.width(), y);
    }
    p.setPen(QPen(QColor(255, 220, 0), 3));
    p.drawLine(30, s.height() - 20, 70, hy + 30);
    p.setPen(QPen(QColor(255, 40, 120), 3));
    p.drawLine(s.width() - 30, s.height() - 25, s.width() - 60, hy + 25);
}

void pinball(QPainter &p, QSize s)
{
    sky(p, QRect(QPoint(0, 0), s), QColor(120, 0, 140), QColor(20, 0, 40));
    // The table is drawn for 160 px across, in the middle.
    p.save();
    // On a canvas 200 wide this moves the table 20 to the right. The sky is painted before it, so
    // that it still fills the whole width.
    p.translate((s.width() - 160) / 2, 0);
    // The bumpers stand low, below the launcher's first two buttons.
    for (int i = 0; i < 3; ++i) {
        // The centres are (42, 96), (80, 112) and (118, 96), so the middle bumper stands lower
        // than its neighbours.
        const QPointF c(42 + i * 38, 96 + (i % 2) * 16);
        // The gradient's centre lies up and left of the bumper's, which puts the highlight there
        // and makes the disc look round.
        QRadialGradient g(c - QPointF(4, 4), 15);
        g.setColorAt(0, Qt::white);
        g.setColorAt(1, QColor(90, 90, 110));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(c, 12, 12);
    }
    p.setBrush(QColor(255, 200, 0));
    // The two flippers mirror each other about x = 80, the middle of the table: x values of a
    // matching pair add up to 160.
    p.drawPolygon(QPolygon({QPoint(20, 130), QPoint(60, 140), QPoint(20, 138)}));
    p.drawPolygon(QPolygon({QPoint(140, 130), QPoint(100, 140), QPoint(140, 138)}));
    p.restore();
}

void chateau(QPainter &p, QSize s)
{
    sky(p, QRect(QPoint(0, 0), s), QColor(30, 30, 60), QColor(120, 90, 110));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 240, 210));
    p.drawEllipse(QPointF(s.width() - 40, 30), 14, 14);
    p.setBrush(QColor(15, 10, 20));
    // Top of the ground strip; walls, towers and windows are measured up from it, so the building
    // moves with the canvas height.
    const int base = s.height() - 20;
    p.drawRect(40, base - 50, 120, 50);
    // The towers are 20 wide and the outer two are flush with the wall, which spans 40 to 160. The
    // roofs overhang by 4 on both sides.
    for (int t : {40, 90, 140}) {
        p.drawRect(t, base - 80, 20, 80);
        p.drawPolygon(QPolygon(
            {QPoint(t - 4, base - 80), QPoint(t + 10, base - 110), QPoint(t + 24, base - 80)}));
    }
    p.setBrush(QColor(255, 200, 90));
    // This lit window sits in the middle tower just above the wall's top edge, the next one in the
    // wall between two towers.
    p.drawRect(96, base - 60, 6, 10);
    p.drawRect(70, base - 30, 6, 10);
    p.fillRect(0, base, s.width(), s.height() - base, QColor(10, 20, 10));
}

void editor(QPainter &p, QSize s)
{
    p.fillRect(QRect(QPoint(0, 0), s), QColor(30, 40, 30));
    p.setPen(QColor(60, 90, 60));
    for (int x = 0; x < s.width(); x += 10)
        p.drawLine(x, 0, x, s.height());
    for (int y = 0; y < s.height(); y += 10)
        p.drawLine(0, y, s.width(), y);
    p.setPen(QPen(QColor(180, 255, 120), 2));
    // The corners lie on the 10-unit grid drawn above, so the outline follows its lines. The
    // polyline is left open: it ends 10 below its starting point.
    p.drawPolyline(QPolygon({QPoint(20, 100), QPoint(20, 40), QPoint(80, 40), QPoint(80, 70),
                             QPoint(130, 70), QPoint(130, 110), QPoint(20, 110)}));
    p.setBrush(QColor(255, 80, 80));
    p.drawEllipse(QPoint(50, 75), 4, 4);
}

void drivers(QPainter &p, QSize s)
{
    sky(p, QRect(QPoint(0, 0), s), QColor(0, 60, 120), QColor(0, 10, 40));
    // The card is drawn for 105 px across, in the middle.
    p.save();
    // The background is already painted over the full width, so only the card is shifted. On a
    // canvas 140 wide the integer division gives 17.
    p.translate((s.width() - 105) / 2, 0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(10, 70, 40));
    p.drawRoundedRect(12, 30, 80, 50, 4, 4);
    p.setBrush(QColor(30, 30, 30));
    p.drawRect(35, 42, 30, 26);
    p.setBrush(QColor(220, 180, 60));
    // The contacts start at the board's lower edge, y = 80. The last one begins at x = 88 and ends
    // at 91, inside the board's right edge at 92.
    for (int x = 16; x < 90; x += 6)
        p.drawRect(x, 80, 3, 8);
    p.restore();
}

void warships(QPainter &p, QSize s)
{
    sky(p, QRect(QPoint(0, 0), s), QColor(50, 58, 72), QColor(90, 98, 110));
    p.fillRect(0, s.height() * 2 / 3, s.width(), s.height(), QColor(30, 45, 55));
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 2; ++i) {
        // The second ship is further right and 14 lower, so it seems nearer. With a canvas of 180
        // x 135 the ships start at (20, 86) and (110, 100), and the second ends at the right edge.
        const int x = 20 + i * 90, y = s.height() * 2 / 3 - 4 + i * 14;
        p.setBrush(QColor(30, 30, 35));
        p.drawPolygon(QPolygon(
            {QPoint(x, y), QPoint(x + 70, y), QPoint(x + 60, y + 10), QPoint(x + 8, y + 10)}));
        p.drawRect(x + 25, y - 12, 14, 12);
        p.drawRect(x + 30, y - 24, 5, 12);
        // The smoke is partly transparent, so the sky shows through. It leaves its brush set,
        // which is why the hull colour is set again at the start of the loop body.
        p.setBrush(QColor(200, 200, 200, 150));
        p.drawEllipse(QPoint(x + 32, y - 32), 8, 6);
    }
}

void karts(QPainter &p, QSize s)
{
    sky(p, QRect(QPoint(0, 0), s), QColor(20, 30, 80), QColor(110, 70, 140));
    p.setPen(Qt::NoPen);
    // The horizon is also the road's far end: the road is 20 wide there and reaches to within 10
    // of both sides at the bottom. A canvas height of 130 puts it at 72.
    const int horizon = s.height() * 56 / 100;
    p.setBrush(QColor(40, 110, 45));
    p.drawRect(0, horizon, s.width(), s.height());
    p.setBrush(QColor(70, 70, 75));
    p.drawPolygon(
        QPolygon({QPoint(s.width() / 2 - 10, horizon), QPoint(s.width() / 2 + 10, horizon),
                  QPoint(s.width() - 10, s.height()), QPoint(10, s.height())}));
    p.setBrush(QColor(250, 210, 0));
    p.drawRoundedRect(60, 95, 50, 22, 6, 6);
    p.setBrush(Qt::black);
    // The wheels come after the body, so that they cover its lower edge at y = 117.
    p.drawEllipse(QPoint(64, 118), 7, 7);
    p.drawEllipse(QPoint(106, 118), 7, 7);
}

void cavern(QPainter &p, QSize s)
{
    p.fillRect(QRect(QPoint(0, 0), s), QColor(8, 6, 4));
    QRadialGradient g(QPointF(s.width() / 2, s.height() / 2 + 10), 60);
    g.setColorAt(0, QColor(255, 200, 100));
    g.setColorAt(0.3, QColor(140, 90, 40));
    // The outermost colour equals the background, and the circle drawn with this gradient has the
    // same radius of 60, so the glow fades out without a visible rim.
    g.setColorAt(1, QColor(8, 6, 4));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(QPointF(s.width() / 2, s.height() / 2 + 10), 60, 60);
    p.setBrush(QColor(255, 240, 180));
    p.drawEllipse(QPointF(s.width() / 2, s.height() / 2 + 10), 4, 6);
}

void neon(QPainter &p, QSize s)
{
    sky(p, QRect(QPoint(0, 0), s), QColor(20, 0, 50), QColor(255, 90, 0));
    p.setPen(Qt::NoPen);
    int x = 0, i = 0;
    while (x < s.width()) {
        // The remainders vary the buildings without a random source, so the skyline comes out the
        // same in each run. The first three are 14 x 40, 21 x 77 and 28 x 54. As w is at least 14,
        // x grows and the loop ends.
        const int w = 14 + (i * 7) % 15, h = 40 + (i * 37) % 60;
        p.setBrush(QColor(15, 10, 30));
        p.drawRect(x, s.height() - h - 20, w, h + 20);
        p.setBrush(QColor(255, 220, 120));
        // The rows are 8 apart, and 8 leaves 2 when divided by 3, so the remainder runs through
        // all three values and one window in three stays dark. Adding i moves the dark rows from
        // building to building.
        for (int wy = s.height() - h - 14; wy < s.height() - 26; wy += 8)
            if ((wy + i) % 3) p.drawRect(x + 3, wy, 3, 3);
        x += w + 2;
        ++i;
    }
    p.setPen(QPen(QColor(0, 255, 255), 2));
    p.drawLine(0, s.height() - 10, s.width(), s.height() - 10);
}

void citadel(QPainter &p, QSize s)
{
    sky(p, QRect(QPoint(0, 0), s), QColor(50, 8, 0), QColor(160, 60, 15));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(25, 15, 15));
    // The ridge peaks at (100, 40), and its outer corners use the canvas size so that it reaches
    // both sides and the bottom.
    p.drawPolygon(
        QPolygon({QPoint(0, s.height()), QPoint(40, 70), QPoint(70, 90), QPoint(100, 40),
                  QPoint(130, 85), QPoint(s.width(), 60), QPoint(s.width(), s.height())}));
    // The tower spans the peak and has the same colour, so the two merge into one silhouette that
    // rises 10 above the rock.
    p.drawRect(90, 30, 20, 30);
    p.setBrush(QColor(255, 120, 0));
    p.drawRect(97, 38, 5, 8);
}

void cafe(QPainter &p, QSize s)
{
    sky(p, QRect(QPoint(0, 0), s), QColor(250, 230, 190), QColor(220, 180, 130));
    p.setPen(QPen(QColor(40, 30, 30), 4));
    p.setBrush(Qt::NoBrush);
    // The wheel centres (50, 100) and (140, 100) are also end points of the frame lines below.
    // Moving a wheel means moving those lines with it.
    p.drawEllipse(QPoint(50, 100), 22, 22);
    p.drawEllipse(QPoint(140, 100), 22, 22);
    p.setPen(QPen(QColor(160, 20, 20), 6));
    p.drawLine(50, 100, 85, 75);
    p.drawLine(85, 75, 125, 75);
    p.drawLine(125, 75, 140, 100);
    p.setPen(QPen(QColor(60, 60, 60), 4));
    p.drawLine(85, 75, 95, 100);
    p.drawLine(95, 100, 140, 100);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(160, 20, 20));
    // Drawn last, so that the tank covers part of the frame's top bar at y = 75.
    p.drawRoundedRect(90, 64, 30, 12, 5, 5);
}

void paperPlanes(QPainter &p, QSize s)
{
    sky(p, QRect(QPoint(0, 0), s), QColor(40, 48, 86), QColor(100, 84, 104));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 60, 40));
    p.drawRect(0, s.height() - 28, s.width(), 28);
    p.setBrush(QColor(60, 40, 30));
    p.drawRect(s.width() - 50, s.height() - 70, 36, 42);
    for (int i = 0; i < 3; ++i) {
        const QPointF o(30 + i * 48, 52 + (i % 2) * 22);
        p.setBrush(QColor(255, 255, 255));
        // The two polygons of a plane share the edge from o + (6, 14) to o + (34, 8). The lighter
        // one is the wing and the darker one the fold below it, so both have to move together.
        p.drawPolygon(QPolygonF({o, o + QPointF(34, 8), o + QPointF(6, 14)}));
        p.setBrush(QColor(200, 205, 220));
        p.drawPolygon(QPolygonF({o + QPointF(6, 14), o + QPointF(34, 8), o + QPointF(10, 20)}));
    }
    p.setPen(QPen(QColor(170, 170, 200), 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. This one
    // goes over the top from 30 to 150 degrees, and its left end runs off the canvas.
    p.drawArc(QRect(-20, 70, 90, 60), 30 * 16, 120 * 16);
}

void mech(QPainter &p, QSize s)
{
    sky(p, QRect(QPoint(0, 0), s), QColor(70, 80, 60), QColor(30, 30, 25));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(55, 60, 45));
    p.drawRect(0, s.height() - 30, s.width(), 30);
    // The body, 68 wide, and the legs are centred on cx. The arms start at the body's sides, but
    // the right one is 26 long against 20 for the left.
    const int cx = s.width() / 2, top = 40;
    p.setBrush(QColor(170, 150, 90));
    p.drawRoundedRect(cx - 34, top, 68, 38, 6, 6);
    p.setBrush(QColor(120, 100, 60));
    // The legs end at y = 122. On a canvas 140 high the ground starts at 110, so the feet overlap
    // it instead of floating.
    p.drawRect(cx - 26, top + 38, 12, 44);
    p.drawRect(cx + 14, top + 38, 12, 44);
    p.drawRect(cx - 54, top + 10, 20, 8);
    p.drawRect(cx + 34, top + 10, 26, 8);
    p.setBrush(QColor(255, 80, 40));
    p.drawEllipse(QPoint(cx, top + 16), 7, 7);
}

void orbits(QPainter &p, QSize s)
{
    p.fillRect(QRect(QPoint(0, 0), s), QColor(4, 6, 24));
    p.setPen(QColor(200, 200, 255));
    // Scatters 40 stars by remainders, so their places are the same in each run. On a canvas of
    // 200 x 150, i = 1 gives (73, 41) and i = 3 gives (19, 123).
    for (int i = 0; i < 40; ++i)
        p.drawPoint((i * 73) % s.width(), (i * 41) % s.height());
    const QPointF sun(s.width() * 0.68, s.height() * 0.6);
    // The gradient reaches 22 but the sun is drawn with radius 16, so its edge stops short of the
    // full orange.
    QRadialGradient g(sun, 22);
    g.setColorAt(0, QColor(255, 250, 200));
    g.setColorAt(1, QColor(255, 120, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(sun, 16, 16);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(90, 140, 255), 1));
    p.drawEllipse(sun, 45, 30);
    p.drawEllipse(sun, 70, 48);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 200, 255));
    // The offset equals the inner orbit's horizontal radius, which puts this planet at that
    // orbit's right end.
    p.drawEllipse(sun + QPointF(45, 0), 6, 6);
    p.setBrush(QColor(220, 140, 90));
    // This planet lies on the outer orbit of 70 x 48: 49/70 squared plus 34/48 squared is about
    // 0.99. A new orbit size needs a new offset.
    p.drawEllipse(sun + QPointF(49, -34), 8, 8);
}

void levelMaps(QPainter &p, QSize s)
{
    p.fillRect(QRect(QPoint(0, 0), s), QColor(22, 44, 88));
    p.setPen(QColor(45, 75, 130));
    for (int x = 0; x < s.width(); x += 12)
        p.drawLine(x, 0, x, s.height());
    for (int y = 0; y < s.height(); y += 12)
        p.drawLine(0, y, s.width(), y);
    // The route and the marks have fixed coordinates, while the grid behind them covers whatever
    // canvas comes.
    p.setPen(QPen(QColor(170, 215, 255), 3));
    p.drawPolyline(QPolygon(
        {QPoint(10, 120), QPoint(40, 90), QPoint(80, 100), QPoint(110, 60), QPoint(150, 70)}));
    p.setPen(QPen(QColor(255, 110, 90), 2));
    p.drawLine(120, 90, 130, 100);
    p.drawLine(130, 90, 120, 100);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 150, 90));
    p.drawEllipse(QPoint(40, 50), 18, 12);
    p.drawEllipse(QPoint(130, 120), 14, 10);
}

void swamp(QPainter &p, QSize s)
{
    sky(p, QRect(QPoint(0, 0), s), QColor(150, 190, 140), QColor(40, 70, 50));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 60, 50));
    // Two thirds of the height is the waterline, from which the pads, the creature and the reeds
    // take their heights. The rectangle runs past the bottom and is clipped.
    p.drawRect(0, s.height() * 2 / 3, s.width(), s.height());
    p.setBrush(QColor(70, 150, 60));
    for (int i = 0; i < 4; ++i)
        p.drawEllipse(QPoint(25 + i * 45, s.height() * 2 / 3 + 18 + (i % 2) * 10), 16, 6);
    p.setBrush(QColor(110, 200, 70));
    p.drawEllipse(QPoint(70, s.height() * 2 / 3 + 8), 12, 9);
    p.setBrush(Qt::white);
    p.drawEllipse(QPoint(64, s.height() * 2 / 3), 4, 4);
    p.drawEllipse(QPoint(76, s.height() * 2 / 3), 4, 4);
    p.setBrush(Qt::black);
    // The pupils sit 1 to the right of the eyes' centres, so the creature looks to the right.
    p.drawEllipse(QPoint(65, s.height() * 2 / 3), 2, 2);
    p.drawEllipse(QPoint(77, s.height() * 2 / 3), 2, 2);
    p.setBrush(QColor(20, 20, 20));
    p.drawRect(64, s.height() * 2 / 3 - 12, 14, 5);
    p.setPen(QPen(QColor(60, 90, 40), 2));
    // The reeds lean 4 to the right, and the remainder varies their tops: x = 120 gives 30, x =
    // 127 gives 37, x = 141 gives 31. Wider canvases get more reeds.
    for (int x = 120; x < s.width(); x += 7)
        p.drawLine(x, s.height() * 2 / 3, x + 4, 30 + (x % 20));
}

void vectors(QPainter &p, QSize s)
{
    p.fillRect(QRect(QPoint(0, 0), s), QColor(0, 0, 0));
    // No brush is set in this function, and a new painter has none, so the polygons stay outlines.
    // Setting one would fill them.
    p.setPen(QPen(QColor(120, 255, 160), 2));
    const int cx = s.width() / 2, cy = s.height() / 2 + 6;
    p.drawPolygon(QPolygon({QPoint(cx, cy - 22), QPoint(cx + 14, cy + 16), QPoint(cx, cy + 8),
                            QPoint(cx - 14, cy + 16)}));
    p.setPen(QPen(QColor(200, 230, 255), 1));
    p.drawPolygon(
        QPolygon({QPoint(20, 40), QPoint(44, 34), QPoint(52, 56), QPoint(34, 70), QPoint(16, 60)}));
    p.drawPolygon(QPolygon(
        {QPoint(s.width() - 50, s.height() - 40), QPoint(s.width() - 26, s.height() - 50),
         QPoint(s.width() - 18, s.height() - 28), QPoint(s.width() - 40, s.height() - 20)}));
    p.setPen(QPen(QColor(255, 255, 255), 2));
    p.drawPoint(cx, cy - 34);
    p.drawPoint(cx, cy - 46);
    p.setFont(titleFont(9));
    p.setPen(QColor(120, 255, 160));
    // The score is at the top right, which is free because this picture's title has the kBottom
    // style.
    p.drawText(QRect(6, 4, s.width() - 12, 14), Qt::AlignRight, QStringLiteral("HI 048210"));
}

void chess(QPainter &p, QSize s)
{
    p.fillRect(QRect(QPoint(0, 0), s), QColor(10, 12, 40));
    const QPointF c(s.width() / 2.0, s.height() / 2.0 + 10);
    const qreal r = 52;
    QRadialGradient g(c - QPointF(18, 18), r * 1.4);
    g.setColorAt(0, QColor(90, 95, 130));
    g.setColorAt(1, QColor(25, 25, 45));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(c, r, r);
    // Light squares bent round the dark globe.
    p.setBrush(QColor(220, 220, 235, 120));
    for (int row = -3; row < 4; ++row)
        for (int col = -3; col < 4; ++col) {
            // Of two neighbouring squares only the light one is drawn. Comparing with 0 matters
            // for negative sums, whose remainder is -1 when odd.
            if ((row + col) % 2 == 0) continue;
            // The cosine narrows the rows away from the middle, which bends the board round the
            // globe. At row 3 it is about 0.5, so the columns move from 14 apart to about 7.
            const qreal y = c.y() + row * 14, x = c.x() + col * 14 * std::cos(row * 0.35);
            // Drops squares whose centre is more than 44 from the globe's. At row 3, col = 0 lies
            // 42 away and stays, while col = 2 lies about 44.3 away and goes.
            if (std::hypot(x - c.x(), y - c.y()) > r - 8) continue;
            p.drawRect(QRectF(x - 6, y - 6, 12 * std::cos(row * 0.35), 12));
        }
    p.setPen(QPen(QColor(140, 170, 255), 1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, r + 10, 14);
}

void crypt(QPainter &p, QSize s)
{
    sky(p, QRect(QPoint(0, 0), s), QColor(40, 30, 60), QColor(10, 8, 14));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 55, 70));
    p.drawRect(0, s.height() - 34, s.width(), 34);
    for (int i = 0; i < 4; ++i) {
        const int x = 18 + i * 42, h = 34 + (i % 2) * 10;
        p.setBrush(QColor(120, 120, 130));
        // The 6 extra units sink the stone into the ground strip, so its rounded lower corners do
        // not hang above the ground.
        p.drawRoundedRect(x, s.height() - 34 - h, 26, h + 6, 12, 12);
        p.setBrush(QColor(80, 80, 90));
        // The cross is centred on the stone: both bars have their middle at x + 13, half of the
        // stone's width of 26.
        p.drawRect(x + 11, s.height() - 28 - h, 4, 14);
        p.drawRect(x + 7, s.height() - 24 - h, 12, 4);
    }
    QRadialGradient glow(QPointF(s.width() - 30, 30), 26);
    glow.setColorAt(0, QColor(180, 255, 170, 220));
    // Same colour as the middle but fully transparent, so the glow fades into whatever sky lies
    // behind it.
    glow.setColorAt(1, QColor(180, 255, 170, 0));
    p.setBrush(glow);
    p.drawEllipse(QPointF(s.width() - 30, 30), 26, 26);
}

void robots(QPainter &p, QSize s)
{
    sky(p, QRect(QPoint(0, 0), s), QColor(230, 150, 80), QColor(110, 60, 40));
    p.setPen(Qt::NoPen);
    int x = 6;
    for (int i = 0; x < s.width(); ++i) {
        // Sizes come from remainders, as in neon: the first three are 18 x 40, 29 x 69 and 24 x
        // 98. The last one may run over the right edge, where it is clipped.
        const int w = 18 + (i * 11) % 16, h = 40 + (i * 29) % 60;
        p.setBrush(QColor(70 + (i % 3) * 15, 60, 55));
        p.drawRect(x, s.height() - h, w, h);
        p.setBrush(QColor(255, 220, 120));
        p.drawEllipse(QPoint(x + w / 2, s.height() - h + 10), 3, 3);
        // Every second robot gets a chimney and a puff of smoke, starting with the first.
        if (i % 2 == 0) {
            p.setBrush(QColor(60, 50, 50));
            p.drawRect(x + w / 2 - 2, s.height() - h - 16, 4, 16);
            p.setBrush(QColor(240, 240, 230, 140));
            p.drawEllipse(QPoint(x + w / 2 + 4, s.height() - h - 22), 7, 5);
        }
        x += w + 4;
    }
}

// Thunderkeel's update: the hovercraft under a repair stamp.
void keelUpdate(QPainter &p, QSize s)
{
    hovercraft(p, s);
    p.save();
    // Moving first and then turning makes the stamp, which is centred on the origin, tilt about
    // its own middle. On a 160 x 120 canvas that is (102.4, 67.2).
    p.translate(s.width() * 0.64, s.height() * 0.56);
    p.rotate(-14);
    const QRectF stamp(-36, -11, 72, 22);
    p.setPen(QPen(QColor(255, 70, 50), 2));
    p.setBrush(QColor(255, 250, 235, 215));
    p.drawRoundedRect(stamp, 4, 4);
    p.setFont(titleFont(9));
    p.setPen(QColor(200, 30, 20));
    p.drawText(stamp, Qt::AlignCenter, QStringLiteral("UPDATE 1.01"));
    p.restore();
}

// Each picture is drawn on a canvas of the size it was designed for, widened
// or heightened to the pictures' 4:3, and scaled to fill the picture.
struct FeatureArt {
    // Becomes the number in the file name, so it must be unique in the table or a later picture
    // replaces an earlier one.
    int number;
    // The size the fixed coordinates in paint were chosen for; it sets the scale, not the size of
    // the file.
    QSize design;
    int bits;
    // Gets the widened or heightened canvas as its size, not design, so backgrounds have to be
    // drawn to that size to leave no black margin.
    std::function<void(QPainter &, QSize)> paint;
    Title title;
};

} // namespace

// For each table entry it paints the scaled art, then title and frame in real pixels, and hands
// the image to writeBmp. An exception from there ends the run, and pictures already written stay.
void buildFeaturePictures(const QString &root)
{
    // The page's picture well, where the launcher's buttons and the feature
    // videos show too.
    const QSize size(320, 240);
    const FeatureArt art[] = {
        {0, {160, 120}, 24, hovercraft, {"THUNDERKEEL", QColor(255, 230, 120)}},
        {1, {150, 130}, 8, grid, {"GRID RUNNER '99", QColor(0, 255, 200)}},
        {2, {160, 150}, 24, pinball, {"3-BALL FRENZY", QColor(255, 240, 80), kItalic}},
        {3, {200, 150}, 24, chateau, {"Château Noir", QColor(230, 200, 150), kBottom | kItalic}},
        {4, {150, 120}, 8, editor, {"SKUNKWORKS", QColor(180, 255, 120)}},
        {5, {105, 105}, 8, drivers, {"RASTERBLAST", QColor(255, 255, 255)}},
        {6, {180, 135}, 24, warships, {"IRONCLAD TACTICS", QColor(250, 220, 160)}},
        {7, {170, 130}, 24, karts, {"ÜBER KART", QColor(255, 60, 60), kItalic}},
        {10, {140, 140}, 8, cavern, {"DEEP HOLLOW", QColor(220, 170, 90), kBottom}},
        {11, {200, 150}, 24, neon, {"NEON DRIFT 2", QColor(255, 120, 230), kItalic}},
        {12, {160, 120}, 24, citadel, {"CITADEL OF ASH", QColor(255, 190, 120), kBottom}},
        {13, {190, 135}, 24, cafe, {"Café Racer Tycoon", QColor(120, 30, 20), kItalic}},
        {14, {180, 130}, 24, paperPlanes, {"POCKET PILOTS", QColor(170, 210, 255)}},
        {15, {160, 120}, 24, keelUpdate, {"THUNDERKEEL", QColor(255, 230, 120)}},
        {16, {160, 140}, 24, mech, {"MECH FOUNDRY", QColor(255, 210, 120), kBottom}},
        {17, {150, 150}, 8, orbits, {"GRAVITY WELL", QColor(160, 220, 255)}},
        {18, {170, 140}, 24, levelMaps, {"READERS' LEVELS", QColor(235, 240, 255)}},
        {19, {190, 135}, 24, swamp, {"BOGWATER BANDITS", QColor(230, 255, 150), kItalic}},
        {20, {160, 120}, 8, vectors, {"HALL OF FAME", QColor(255, 230, 90), kBottom}},
        {21, {140, 140}, 24, chess, {"ORBITAL CHESS", QColor(255, 255, 255)}},
        {22, {180, 135}, 24, crypt, {"TOMBSTONE TUNNELS", QColor(200, 255, 190)}},
        {23, {200, 140}, 24, robots, {"RIVET CITY", QColor(255, 240, 200)}},
    };
    for (const FeatureArt &a : art) {
        // The smaller ratio fits the whole design into the picture. For 150 x 130 the ratios are
        // about 2.13 and 1.85, so 1.85 is taken and the canvas becomes 173 x 130: wider than the
        // design, equally high.
        const qreal scale = std::min(qreal(size.width()) / a.design.width(),
                                     qreal(size.height()) / a.design.height());
        const QSize canvas(qRound(size.width() / scale), qRound(size.height() / scale));
        QImage img(size, QImage::Format_RGB32);
        img.fill(Qt::black);
        {
            // The inner block ends the painter before writeBmp reads the image.
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            p.scale(scale, scale);
            a.paint(p, canvas);
            // Drops the scale, so that titles have the same size range and the frame the same
            // thickness in all pictures, whatever their design size.
            p.resetTransform();
            drawTitle(p, size, a.title);
            // A thin frame, as the page draws the picture straight onto its window.
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setPen(QColor(0, 0, 0));
            p.setBrush(Qt::NoBrush);
            // A one-pixel outline reaches one pixel beyond the given width and height, so
            // subtracting 1 puts it on the outermost columns and rows, 0 to 319 and 0 to 239.
            p.drawRect(0, 0, size.width() - 1, size.height() - 1);
        }
        writeBmp(root, QStringLiteral("Database/Images/feat%1.bmp").arg(a.number), img, a.bits);
    }
}

} // namespace makedisc
