// Feature pictures: Database/Images/feat<n>.bmp, a small piece of cover art
// per feature. Feature 8 has no picture ("*NONE") and feature 9 names a file
// the disc does not carry, so its page shows the built-in picture.
#include "makedisc.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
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
        {0, {160, 120}, 24, hovercraft}, {1, {150, 130}, 8, grid},
        {2, {160, 150}, 24, pinball},    {3, {200, 150}, 24, chateau},
        {4, {150, 120}, 8, editor},      {5, {105, 105}, 8, drivers},
        {6, {180, 135}, 24, warships},   {7, {170, 130}, 24, karts},
        {10, {140, 140}, 8, cavern},     {11, {200, 150}, 24, neon},
        {12, {160, 120}, 24, citadel},   {13, {190, 135}, 24, cafe},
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
