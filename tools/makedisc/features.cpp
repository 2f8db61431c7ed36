// SPDX-License-Identifier: GPL-2.0-or-later
// Feature pictures: Database/Images/feat<n>.bmp, a small piece of cover art
// per feature. Features 8 and 15 have no picture ("*NONE") and feature 9 names
// a file the disc does not carry, so its page shows the built-in picture.
#include "makedisc.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <functional>

namespace makedisc {
namespace {

QFont titleFont(int pixels, bool italic = false)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixels);
    f.setBold(true);
    f.setItalic(italic);
    return f;
}

void sky(QPainter &p, const QRect &r, QColor top, QColor bottom)
{
    QLinearGradient g(0, 0, 0, r.height());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(r, g);
}

void caption(QPainter &p, const QRect &r, const QString &text, QColor colour, int pixels,
             bool italic = false)
{
    p.setFont(titleFont(pixels, italic));
    p.setPen(QColor(0, 0, 0, 160));
    p.drawText(r.translated(2, 2), Qt::AlignHCenter | Qt::AlignBottom, text);
    p.setPen(colour);
    p.drawText(r, Qt::AlignHCenter | Qt::AlignBottom, text);
}

void hovercraft(QPainter &p, QSize s)
{
    sky(p, QRect(QPoint(0, 0), s), QColor(255, 150, 60), QColor(60, 20, 80));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 50, 90));
    p.drawRect(0, s.height() * 6 / 10, s.width(), s.height());
    p.setPen(QPen(QColor(120, 190, 230), 2));
    for (int y = s.height() * 6 / 10 + 6; y < s.height(); y += 9)
        p.drawLine(10 + (y % 23), y, s.width() - 20 + (y % 13), y);
    QPainterPath hull;
    hull.moveTo(40, 78);
    hull.lineTo(120, 70);
    hull.lineTo(132, 82);
    hull.lineTo(46, 90);
    hull.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(230, 230, 240));
    p.drawPath(hull);
    p.setBrush(QColor(200, 40, 40));
    p.drawEllipse(QRect(52, 58, 30, 18));
    caption(p, QRect(0, 0, s.width(), 30), QStringLiteral("THUNDERKEEL"), QColor(255, 230, 120),
            16);
}

void grid(QPainter &p, QSize s)
{
    p.fillRect(QRect(QPoint(0, 0), s), QColor(5, 5, 20));
    p.setPen(QPen(QColor(0, 200, 255), 1));
    const int cx = s.width() / 2, hy = s.height() / 3;
    for (int i = -10; i <= 10; ++i)
        p.drawLine(cx + i * 6, hy, cx + i * 40, s.height());
    for (int k = 1; k < 12; ++k) {
        const int y = hy + (s.height() - hy) * k * k / 121;
        p.drawLine(0, y, s.width(), y);
    }
    p.setPen(QPen(QColor(255, 220, 0), 3));
    p.drawLine(30, s.height() - 20, 70, hy + 30);
    p.setPen(QPen(QColor(255, 40, 120), 3));
    p.drawLine(s.width() - 30, s.height() - 25, s.width() - 60, hy + 25);
    caption(p, QRect(0, 4, s.width(), 26), QStringLiteral("GRID RUNNER '99"), QColor(0, 255, 200),
            13);
}

void pinball(QPainter &p, QSize s)
{
    sky(p, QRect(QPoint(0, 0), s), QColor(120, 0, 140), QColor(20, 0, 40));
    for (int i = 0; i < 3; ++i) {
        QRadialGradient g(QPointF(30 + i * 38 - 5, 50 + (i % 2) * 25 - 5), 18);
        g.setColorAt(0, Qt::white);
        g.setColorAt(1, QColor(90, 90, 110));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(QPointF(30 + i * 38, 50 + (i % 2) * 25), 15, 15);
    }
    p.setBrush(QColor(255, 200, 0));
    p.drawPolygon(QPolygon({QPoint(20, 130), QPoint(60, 140), QPoint(20, 138)}));
    p.drawPolygon(QPolygon({QPoint(140, 130), QPoint(100, 140), QPoint(140, 138)}));
    caption(p, QRect(0, 0, s.width(), 28), QStringLiteral("3-BALL FRENZY"), QColor(255, 240, 80),
            15, true);
}

void chateau(QPainter &p, QSize s)
{
    sky(p, QRect(QPoint(0, 0), s), QColor(30, 30, 60), QColor(120, 90, 110));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 240, 210));
    p.drawEllipse(QPointF(s.width() - 40, 30), 14, 14);
    p.setBrush(QColor(15, 10, 20));
    const int base = s.height() - 20;
    p.drawRect(40, base - 50, 120, 50);
    for (int t : {40, 90, 140}) {
        p.drawRect(t, base - 80, 20, 80);
        p.drawPolygon(QPolygon(
            {QPoint(t - 4, base - 80), QPoint(t + 10, base - 110), QPoint(t + 24, base - 80)}));
    }
    p.setBrush(QColor(255, 200, 90));
    p.drawRect(96, base - 60, 6, 10);
    p.drawRect(70, base - 30, 6, 10);
    p.fillRect(0, base, s.width(), s.height() - base, QColor(10, 20, 10));
    caption(p, QRect(0, s.height() - 22, s.width(), 20), QString::fromUtf8("Château Noir"),
            QColor(230, 200, 150), 15, true);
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
    p.drawPolyline(QPolygon({QPoint(20, 100), QPoint(20, 40), QPoint(80, 40), QPoint(80, 70),
                             QPoint(130, 70), QPoint(130, 110), QPoint(20, 110)}));
    p.setBrush(QColor(255, 80, 80));
    p.drawEllipse(QPoint(50, 75), 4, 4);
    caption(p, QRect(0, 2, s.width(), 24), QStringLiteral("SKUNKWORKS"), QColor(180, 255, 120), 14);
}

void drivers(QPainter &p, QSize s)
{
    sky(p, QRect(QPoint(0, 0), s), QColor(0, 60, 120), QColor(0, 10, 40));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 110, 60));
    p.drawRoundedRect(12, 30, 80, 50, 4, 4);
    p.setBrush(QColor(30, 30, 30));
    p.drawRect(35, 42, 30, 26);
    p.setBrush(QColor(220, 180, 60));
    for (int x = 16; x < 90; x += 6)
        p.drawRect(x, 80, 3, 8);
    caption(p, QRect(0, 0, s.width(), 24), QStringLiteral("RASTERBLAST"), QColor(255, 255, 255),
            12);
}

void warships(QPainter &p, QSize s)
{
    sky(p, QRect(QPoint(0, 0), s), QColor(150, 160, 170), QColor(80, 90, 100));
    p.fillRect(0, s.height() * 2 / 3, s.width(), s.height(), QColor(40, 60, 70));
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 2; ++i) {
        const int x = 20 + i * 90, y = s.height() * 2 / 3 - 4 + i * 14;
        p.setBrush(QColor(30, 30, 35));
        p.drawPolygon(QPolygon(
            {QPoint(x, y), QPoint(x + 70, y), QPoint(x + 60, y + 10), QPoint(x + 8, y + 10)}));
        p.drawRect(x + 25, y - 12, 14, 12);
        p.drawRect(x + 30, y - 24, 5, 12);
        p.setBrush(QColor(200, 200, 200, 150));
        p.drawEllipse(QPoint(x + 32, y - 32), 8, 6);
    }
    caption(p, QRect(0, 0, s.width(), 26), QStringLiteral("IRONCLAD TACTICS"),
            QColor(250, 220, 160), 13);
}

void karts(QPainter &p, QSize s)
{
    sky(p, QRect(QPoint(0, 0), s), QColor(90, 190, 255), QColor(200, 240, 255));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(80, 180, 60));
    p.drawRect(0, s.height() / 2, s.width(), s.height());
    p.setBrush(QColor(90, 90, 90));
    p.drawPolygon(QPolygon({QPoint(s.width() / 2 - 10, s.height() / 2),
                            QPoint(s.width() / 2 + 10, s.height() / 2),
                            QPoint(s.width() - 10, s.height()), QPoint(10, s.height())}));
    p.setBrush(QColor(250, 210, 0));
    p.drawRoundedRect(60, 95, 50, 22, 6, 6);
    p.setBrush(Qt::black);
    p.drawEllipse(QPoint(64, 118), 7, 7);
    p.drawEllipse(QPoint(106, 118), 7, 7);
    caption(p, QRect(0, 0, s.width(), 30), QString::fromUtf8("ÜBER KART"), QColor(255, 60, 60), 18,
            true);
}

void cavern(QPainter &p, QSize s)
{
    p.fillRect(QRect(QPoint(0, 0), s), QColor(8, 6, 4));
    QRadialGradient g(QPointF(s.width() / 2, s.height() / 2 + 10), 60);
    g.setColorAt(0, QColor(255, 200, 100));
    g.setColorAt(0.3, QColor(140, 90, 40));
    g.setColorAt(1, QColor(8, 6, 4));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(QPointF(s.width() / 2, s.height() / 2 + 10), 60, 60);
    p.setBrush(QColor(255, 240, 180));
    p.drawEllipse(QPointF(s.width() / 2, s.height() / 2 + 10), 4, 6);
    caption(p, QRect(0, s.height() - 24, s.width(), 22), QStringLiteral("DEEP HOLLOW"),
            QColor(220, 170, 90), 14);
}

void neon(QPainter &p, QSize s)
{
    sky(p, QRect(QPoint(0, 0), s), QColor(20, 0, 50), QColor(255, 90, 0));
    p.setPen(Qt::NoPen);
    int x = 0, i = 0;
    while (x < s.width()) {
        const int w = 14 + (i * 7) % 15, h = 40 + (i * 37) % 60;
        p.setBrush(QColor(15, 10, 30));
        p.drawRect(x, s.height() - h - 20, w, h + 20);
        p.setBrush(QColor(255, 220, 120));
        for (int wy = s.height() - h - 14; wy < s.height() - 26; wy += 8)
            if ((wy + i) % 3) p.drawRect(x + 3, wy, 3, 3);
        x += w + 2;
        ++i;
    }
    p.setPen(QPen(QColor(0, 255, 255), 2));
    p.drawLine(0, s.height() - 10, s.width(), s.height() - 10);
    caption(p, QRect(0, 0, s.width(), 34), QStringLiteral("NEON DRIFT 2"), QColor(255, 120, 230),
            20, true);
}

void citadel(QPainter &p, QSize s)
{
    sky(p, QRect(QPoint(0, 0), s), QColor(60, 10, 0), QColor(200, 80, 20));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(25, 15, 15));
    p.drawPolygon(
        QPolygon({QPoint(0, s.height()), QPoint(40, 70), QPoint(70, 90), QPoint(100, 40),
                  QPoint(130, 85), QPoint(s.width(), 60), QPoint(s.width(), s.height())}));
    p.drawRect(90, 30, 20, 30);
    p.setBrush(QColor(255, 120, 0));
    p.drawRect(97, 38, 5, 8);
    caption(p, QRect(0, s.height() - 26, s.width(), 24), QStringLiteral("CITADEL OF ASH"),
            QColor(255, 190, 120), 14);
}

void cafe(QPainter &p, QSize s)
{
    sky(p, QRect(QPoint(0, 0), s), QColor(250, 230, 190), QColor(220, 180, 130));
    p.setPen(QPen(QColor(40, 30, 30), 4));
    p.setBrush(Qt::NoBrush);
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
    p.drawRoundedRect(90, 64, 30, 12, 5, 5);
    caption(p, QRect(0, 0, s.width(), 30), QString::fromUtf8("Café Racer Tycoon"),
            QColor(120, 30, 20), 15, true);
}

void paperPlanes(QPainter &p, QSize s)
{
    sky(p, QRect(QPoint(0, 0), s), QColor(250, 236, 200), QColor(200, 170, 130));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 90, 50));
    p.drawRect(0, s.height() - 28, s.width(), 28);
    p.setBrush(QColor(90, 60, 40));
    p.drawRect(s.width() - 50, s.height() - 70, 36, 42);
    for (int i = 0; i < 3; ++i) {
        const QPointF o(30 + i * 48, 52 + (i % 2) * 22);
        p.setBrush(QColor(255, 255, 255));
        p.drawPolygon(QPolygonF({o, o + QPointF(34, 8), o + QPointF(6, 14)}));
        p.setBrush(QColor(200, 205, 220));
        p.drawPolygon(QPolygonF({o + QPointF(6, 14), o + QPointF(34, 8), o + QPointF(10, 20)}));
    }
    p.setPen(QPen(QColor(120, 120, 140), 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRect(-20, 70, 90, 60), 30 * 16, 120 * 16);
    caption(p, QRect(0, 0, s.width(), 28), QStringLiteral("POCKET PILOTS"), QColor(40, 90, 170),
            15);
}

void mech(QPainter &p, QSize s)
{
    sky(p, QRect(QPoint(0, 0), s), QColor(70, 80, 60), QColor(30, 30, 25));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(55, 60, 45));
    p.drawRect(0, s.height() - 30, s.width(), 30);
    const int cx = s.width() / 2, top = 40;
    p.setBrush(QColor(170, 150, 90));
    p.drawRoundedRect(cx - 34, top, 68, 38, 6, 6);
    p.setBrush(QColor(120, 100, 60));
    p.drawRect(cx - 26, top + 38, 12, 44);
    p.drawRect(cx + 14, top + 38, 12, 44);
    p.drawRect(cx - 54, top + 10, 20, 8);
    p.drawRect(cx + 34, top + 10, 26, 8);
    p.setBrush(QColor(255, 80, 40));
    p.drawEllipse(QPoint(cx, top + 16), 7, 7);
    caption(p, QRect(0, s.height() - 26, s.width(), 24), QStringLiteral("MECH FOUNDRY"),
            QColor(255, 210, 120), 15);
}

void orbits(QPainter &p, QSize s)
{
    p.fillRect(QRect(QPoint(0, 0), s), QColor(4, 6, 24));
    p.setPen(QColor(200, 200, 255));
    for (int i = 0; i < 40; ++i)
        p.drawPoint((i * 73) % s.width(), (i * 41) % s.height());
    const QPointF sun(s.width() / 2.0, s.height() / 2.0 + 8);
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
    p.drawEllipse(sun + QPointF(45, 0), 6, 6);
    p.setBrush(QColor(220, 140, 90));
    p.drawEllipse(sun + QPointF(-30, -44), 8, 8);
    caption(p, QRect(0, 0, s.width(), 26), QStringLiteral("GRAVITY WELL"), QColor(160, 220, 255),
            15);
}

void levelMaps(QPainter &p, QSize s)
{
    p.fillRect(QRect(QPoint(0, 0), s), QColor(236, 226, 196));
    p.setPen(QColor(200, 186, 150));
    for (int x = 0; x < s.width(); x += 12)
        p.drawLine(x, 0, x, s.height());
    for (int y = 0; y < s.height(); y += 12)
        p.drawLine(0, y, s.width(), y);
    p.setPen(QPen(QColor(60, 110, 170), 3));
    p.drawPolyline(QPolygon(
        {QPoint(10, 120), QPoint(40, 90), QPoint(80, 100), QPoint(110, 60), QPoint(150, 70)}));
    p.setPen(QPen(QColor(180, 40, 30), 2));
    p.drawLine(120, 90, 130, 100);
    p.drawLine(130, 90, 120, 100);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 140, 70));
    p.drawEllipse(QPoint(40, 50), 18, 12);
    p.drawEllipse(QPoint(130, 120), 14, 10);
    caption(p, QRect(0, 0, s.width(), 28), QStringLiteral("READERS' LEVELS"), QColor(120, 40, 20),
            14);
}

void swamp(QPainter &p, QSize s)
{
    sky(p, QRect(QPoint(0, 0), s), QColor(150, 190, 140), QColor(40, 70, 50));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 60, 50));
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
    p.drawEllipse(QPoint(65, s.height() * 2 / 3), 2, 2);
    p.drawEllipse(QPoint(77, s.height() * 2 / 3), 2, 2);
    p.setBrush(QColor(20, 20, 20));
    p.drawRect(64, s.height() * 2 / 3 - 12, 14, 5);
    p.setPen(QPen(QColor(60, 90, 40), 2));
    for (int x = 120; x < s.width(); x += 7)
        p.drawLine(x, s.height() * 2 / 3, x + 4, 30 + (x % 20));
    caption(p, QRect(0, 0, s.width(), 28), QStringLiteral("BOGWATER BANDITS"),
            QColor(230, 255, 150), 13, true);
}

void vectors(QPainter &p, QSize s)
{
    p.fillRect(QRect(QPoint(0, 0), s), QColor(0, 0, 0));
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
    p.drawText(QRect(6, 4, s.width() - 12, 14), Qt::AlignRight, QStringLiteral("HI 048210"));
    caption(p, QRect(0, s.height() - 24, s.width(), 22), QStringLiteral("HALL OF FAME"),
            QColor(255, 230, 90), 14);
}

void chess(QPainter &p, QSize s)
{
    p.fillRect(QRect(QPoint(0, 0), s), QColor(10, 12, 40));
    const QPointF c(s.width() / 2.0, s.height() / 2.0 + 10);
    const qreal r = 52;
    QRadialGradient g(c - QPointF(18, 18), r * 1.4);
    g.setColorAt(0, QColor(240, 230, 210));
    g.setColorAt(1, QColor(90, 70, 50));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(c, r, r);
    // Dark squares bent round the globe.
    p.setBrush(QColor(40, 30, 30, 170));
    for (int row = -3; row < 4; ++row)
        for (int col = -3; col < 4; ++col) {
            if ((row + col) % 2 == 0) continue;
            const qreal y = c.y() + row * 14, x = c.x() + col * 14 * std::cos(row * 0.35);
            if (std::hypot(x - c.x(), y - c.y()) > r - 8) continue;
            p.drawRect(QRectF(x - 6, y - 6, 12 * std::cos(row * 0.35), 12));
        }
    p.setPen(QPen(QColor(140, 170, 255), 1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, r + 10, 14);
    caption(p, QRect(0, 0, s.width(), 26), QStringLiteral("ORBITAL CHESS"), QColor(255, 255, 255),
            15);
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
        p.drawRoundedRect(x, s.height() - 34 - h, 26, h + 6, 12, 12);
        p.setBrush(QColor(80, 80, 90));
        p.drawRect(x + 11, s.height() - 28 - h, 4, 14);
        p.drawRect(x + 7, s.height() - 24 - h, 12, 4);
    }
    QRadialGradient glow(QPointF(s.width() - 30, 30), 26);
    glow.setColorAt(0, QColor(180, 255, 170, 220));
    glow.setColorAt(1, QColor(180, 255, 170, 0));
    p.setBrush(glow);
    p.drawEllipse(QPointF(s.width() - 30, 30), 26, 26);
    caption(p, QRect(0, 0, s.width(), 28), QStringLiteral("TOMBSTONE TUNNELS"),
            QColor(200, 255, 190), 13);
}

void robots(QPainter &p, QSize s)
{
    sky(p, QRect(QPoint(0, 0), s), QColor(230, 150, 80), QColor(110, 60, 40));
    p.setPen(Qt::NoPen);
    int x = 6;
    for (int i = 0; x < s.width(); ++i) {
        const int w = 18 + (i * 11) % 16, h = 40 + (i * 29) % 60;
        p.setBrush(QColor(70 + (i % 3) * 15, 60, 55));
        p.drawRect(x, s.height() - h, w, h);
        p.setBrush(QColor(255, 220, 120));
        p.drawEllipse(QPoint(x + w / 2, s.height() - h + 10), 3, 3);
        if (i % 2 == 0) {
            p.setBrush(QColor(60, 50, 50));
            p.drawRect(x + w / 2 - 2, s.height() - h - 16, 4, 16);
            p.setBrush(QColor(240, 240, 230, 140));
            p.drawEllipse(QPoint(x + w / 2 + 4, s.height() - h - 22), 7, 5);
        }
        x += w + 4;
    }
    caption(p, QRect(0, 0, s.width(), 28), QStringLiteral("RIVET CITY"), QColor(255, 240, 200), 16);
}

struct FeatureArt {
    int number;
    QSize size;
    int bits;
    std::function<void(QPainter &, QSize)> paint;
};

} // namespace

void buildFeaturePictures(const QString &root)
{
    const FeatureArt art[] = {
        {0, {160, 120}, 24, hovercraft},   {1, {150, 130}, 8, grid},
        {2, {160, 150}, 24, pinball},      {3, {200, 150}, 24, chateau},
        {4, {150, 120}, 8, editor},        {5, {105, 105}, 8, drivers},
        {6, {180, 135}, 24, warships},     {7, {170, 130}, 24, karts},
        {10, {140, 140}, 8, cavern},       {11, {200, 150}, 24, neon},
        {12, {160, 120}, 24, citadel},     {13, {190, 135}, 24, cafe},
        {14, {180, 130}, 24, paperPlanes}, {16, {160, 140}, 24, mech},
        {17, {150, 150}, 8, orbits},       {18, {170, 140}, 24, levelMaps},
        {19, {190, 135}, 24, swamp},       {20, {160, 120}, 8, vectors},
        {21, {140, 140}, 24, chess},       {22, {180, 135}, 24, crypt},
        {23, {200, 140}, 24, robots},
    };
    for (const FeatureArt &a : art) {
        QImage img(a.size, QImage::Format_RGB32);
        img.fill(Qt::black);
        {
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            a.paint(p, a.size);
            // A thin frame, as the page draws the picture straight onto its window.
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setPen(QColor(0, 0, 0));
            p.setBrush(Qt::NoBrush);
            p.drawRect(0, 0, a.size.width() - 1, a.size.height() - 1);
        }
        writeBmp(root, QStringLiteral("Database/Images/feat%1.bmp").arg(a.number), img, a.bits);
    }
}

} // namespace makedisc
