// SPDX-License-Identifier: GPL-2.0-or-later
// The pictures of the main view and the tab strip: feature sprites and their
// highlights, title banners, the page window and its controls, action buttons
// and captions, background sprites, section headers, grid, strip background
// and the two bars around the views.
#include "makedisc.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace makedisc {
namespace {

const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);
const QColor kFuchsia(255, 0, 255);

QFont font(int pixels, bool bold = true)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// Titles of the sample disc's features, in feature order; the disc carries
// the first 24, the rest are drawn for discs that borrow its pictures.
const char *const kTitles[27] = {"Thunderkeel",
                                 "Grid Runner '99",
                                 "3-Ball Frenzy",
                                 "Ch\xe2teau Noir",
                                 "Skunkworks Level Editor",
                                 "RasterBlast 3D Drivers 3.02",
                                 "Ironclad Tactics",
                                 "\xdc"
                                 "ber Kart Mayhem",
                                 "Interview: S\xf8ren Lindqvist",
                                 "Starfall Odyssey",
                                 "Deep Hollow",
                                 "Neon Drift 2",
                                 "Citadel of Ash",
                                 "Caf\xe9 Racer Tycoon",
                                 "Pocket Pilots",
                                 "Thunderkeel 1.01 Update",
                                 "Mech Foundry",
                                 "Gravity Well",
                                 "Readers' Levels",
                                 "Bogwater Bandits",
                                 "Arcade Hall of Fame",
                                 "Orbital Chess",
                                 "Tombstone Tunnels",
                                 "Rivet City",
                                 "Tiny Tanks",
                                 "Volcano Escape",
                                 "Zero Gravity"};

// The key colour of feature n's sprites, as the disc control file names it
// ("*xpr" + n); invalid for the features drawn opaque.
QColor spriteKey(int n)
{
    switch (n) {
    case 14: return QColor(0, 255, 0);   // clLime
    case 17: return QColor(0, 0, 128);   // clNavy
    case 18: return QColor(0, 255, 255); // clAqua
    case 21: return QColor();            // opaque
    case 23: return kWhite;
    default: return n % 4 == 3 ? kFuchsia : kBlack;
    }
}

// Features whose normal picture is drawn without a key (always so for
// features 0-4 and 9, and for those the disc marks opaque): their pictures
// are whole rectangles.
bool unkeyed(int n, bool highlight)
{
    return !spriteKey(n).isValid() || (!highlight && (n <= 4 || n == 9));
}

QColor featureHue(int n, int value = 200)
{
    return QColor::fromHsv((n * 53 + 20) % 360, 170, value);
}

// A game-box style card: a framed gradient with a motif and the title's
// initials. Highlighted cards are brighter, with a light rim.
QImage spritePicture(int n, bool highlight)
{
    const int w = 72 + (n * 13) % 40;
    const int h = 56 + (n * 7) % 30;
    const QColor key = spriteKey(n);
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(unkeyed(n, highlight) ? featureHue(n, 90) : key);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QRect card = unkeyed(n, highlight) ? img.rect() : img.rect().adjusted(2, 2, -3, -3);
    QLinearGradient g(card.topLeft(), card.bottomRight());
    g.setColorAt(0, featureHue(n, highlight ? 255 : 210));
    g.setColorAt(1, featureHue(n + 3, highlight ? 170 : 110));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(card, 6, 6);
    // Motif: rings, bars or a diamond.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, highlight ? 200 : 110), 2));
    const QPoint c = card.center();
    switch (n % 3) {
    case 0:
        p.drawEllipse(c, h / 4, h / 4);
        p.drawEllipse(c, h / 3, h / 3);
        break;
    case 1:
        for (int i = 0; i < 4; ++i)
            p.drawLine(card.left() + 8, card.top() + 10 + i * 9, card.right() - 8,
                       card.top() + 10 + i * 9);
        break;
    default:
        p.drawPolygon(
            QPolygon({QPoint(c.x(), card.top() + 8), QPoint(card.right() - 10, c.y()),
                      QPoint(c.x(), card.bottom() - 8), QPoint(card.left() + 10, c.y())}));
    }
    // Initials of the title, in a dark grey that is not the key.
    const QStringList words = QString::fromLatin1(kTitles[n]).split(QLatin1Char(' '));
    QString initials;
    for (const QString &word : words)
        initials += word.at(0);
    p.setFont(font(18));
    p.setPen(QColor(30, 30, 40));
    p.drawText(card.adjusted(1, 1, 1, 1), Qt::AlignCenter, initials);
    p.setPen(highlight ? QColor(255, 255, 210) : QColor(235, 235, 235));
    p.drawText(card, Qt::AlignCenter, initials);
    if (highlight) {
        p.setPen(QPen(QColor(255, 250, 200), 2));
        p.drawRoundedRect(card.adjusted(1, 1, -1, -1), 6, 6);
    }
    return img;
}

// A feature's title banner on its page: the corner pixel is the key.
QImage titleBanner(int n)
{
    QImage img(220, 28, QImage::Format_RGB32);
    img.fill(kFuchsia);
    QPainter p(&img);
    QLinearGradient g(0, 0, 220, 0);
    g.setColorAt(0, featureHue(n, 230));
    g.setColorAt(1, featureHue(n, 120));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(QRect(1, 1, 217, 25), 8, 8);
    // Long titles get a smaller type so that they fit the banner.
    const QString title = QString::fromLatin1(kTitles[n]);
    int pixels = 15;
    while (pixels > 9 && QFontMetrics(font(pixels)).horizontalAdvance(title) > 204)
        --pixels;
    p.setFont(font(pixels));
    p.setPen(QColor(20, 20, 30));
    p.drawText(QRect(11, 2, 210, 26), Qt::AlignVCenter, title);
    p.setPen(kWhite);
    p.drawText(QRect(10, 1, 210, 26), Qt::AlignVCenter, title);
    p.end();
    // Keep the key exact where antialiasing blended it.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb px = img.pixel(x, y);
            if (qRed(px) > 200 && qGreen(px) < 60 && qBlue(px) > 200)
                img.setPixel(x, y, kFuchsia.rgb());
        }
    return img;
}

QImage gridPicture()
{
    QImage img(518, 440, QImage::Format_RGB32);
    QPainter p(&img);
    QRadialGradient g(259, 200, 420);
    g.setColorAt(0, QColor(24, 36, 72));
    g.setColorAt(1, QColor(8, 10, 26));
    p.fillRect(img.rect(), g);
    p.setPen(QColor(38, 60, 110));
    for (int x = 6; x < 518; x += 32)
        p.drawLine(x, 0, x, 439);
    for (int y = 12; y < 440; y += 32)
        p.drawLine(0, y, 517, y);
    p.setPen(QColor(70, 100, 170));
    for (int x = 6; x < 518; x += 128)
        for (int y = 12; y < 440; y += 128)
            p.drawRect(x - 1, y - 1, 2, 2);
    return img;
}

QImage stripBackground()
{
    QImage img(121, 357, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 121, 0);
    g.setColorAt(0, QColor(30, 34, 52));
    g.setColorAt(1, QColor(18, 20, 34));
    p.fillRect(img.rect(), g);
    p.setPen(QColor(60, 66, 96));
    p.drawLine(120, 0, 120, 356);
    p.setPen(QColor(26, 28, 44));
    for (int y = 3; y < 357; y += 4)
        p.drawLine(0, y, 119, y);
    return img;
}

QImage leftBar()
{
    QImage img(137, 497, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 137, 0);
    g.setColorAt(0, QColor(60, 62, 80));
    g.setColorAt(1, QColor(34, 36, 50));
    p.fillRect(img.rect(), g);
    // The magazine's logo over the link area.
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(font(34));
    p.setPen(QColor(20, 20, 30));
    p.drawText(QRect(2, 26, 121, 44), Qt::AlignCenter, QStringLiteral("QRAX"));
    p.setPen(QColor(255, 190, 40));
    p.drawText(QRect(0, 24, 121, 44), Qt::AlignCenter, QStringLiteral("QRAX"));
    p.setFont(font(9, false));
    p.setPen(QColor(200, 200, 220));
    p.drawText(QRect(0, 64, 121, 14), Qt::AlignCenter, QStringLiteral("THE DISC 2.99"));
    p.setPen(QColor(90, 94, 120));
    p.drawLine(6, 440, 114, 440);
    return img;
}

QImage bottomBar()
{
    QImage img(518, 40, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, 40);
    g.setColorAt(0, QColor(70, 72, 92));
    g.setColorAt(1, QColor(30, 32, 44));
    p.fillRect(img.rect(), g);
    // Recesses behind the three banner slots (window x 177, 314, 451).
    for (int x : {56, 193, 330}) {
        p.fillRect(QRect(x - 2, 3, 134, 34), QColor(18, 18, 26));
        p.setPen(QColor(110, 112, 140));
        p.drawRect(QRect(x - 3, 2, 135, 35));
    }
    return img;
}

// Section header: closed headers point right, open ones down. White is the
// key around the label.
QImage sectionHeader(int k, bool open)
{
    static const char *const names[5] = {"DEMOS", "UTILITIES", "PREVIEWS", "STRATEGIES", "XTRAS"};
    QImage img(110, 18, QImage::Format_RGB32);
    img.fill(kWhite);
    QPainter p(&img);
    p.setPen(Qt::NoPen);
    p.setBrush(open ? QColor(200, 120, 30) : QColor(50, 70, 130));
    p.drawRect(QRect(0, 1, 109, 16));
    p.setBrush(kWhite.darker(open ? 110 : 105));
    const QPolygon arrow = open ? QPolygon({QPoint(5, 6), QPoint(13, 6), QPoint(9, 12)})
                                : QPolygon({QPoint(6, 4), QPoint(12, 9), QPoint(6, 14)});
    p.drawPolygon(arrow);
    p.setFont(font(11));
    p.setPen(QColor(240, 240, 250));
    p.drawText(QRect(18, 0, 92, 18), Qt::AlignVCenter, QString::fromLatin1(names[k]));
    return img;
}

// The page window: a well for the feature picture, which the page draws at
// 8, 7 and the video panel covers at the same place, room for a 320 x 240
// picture; with video controls, a strip for them along the bottom (they
// stand at x 176 ... 295, y 257). 337 pixels wide: from its start it comes
// to rest at 33, where the page text is loaded.
QImage pageWindow(bool videoControls)
{
    const int w = 337, h = 290;
    const QRect picture(8, 7, 320, 240);
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(kFuchsia);
    QPainter p(&img);
    p.setPen(Qt::NoPen);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, QColor(46, 54, 90));
    g.setColorAt(1, QColor(22, 26, 46));
    p.setBrush(g);
    p.drawRoundedRect(QRect(1, 1, w - 3, h - 3), 10, 10);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(120, 140, 210), 2));
    p.drawRoundedRect(QRect(2, 2, w - 5, h - 5), 9, 9);
    // The well, sunk into the window: dark above and left, lit below and
    // right. A smaller picture leaves a quiet pattern of rules showing.
    p.fillRect(picture, QColor(14, 16, 28));
    p.setPen(QColor(30, 34, 58));
    for (int y = picture.top() + 8; y < picture.bottom(); y += 9)
        p.drawLine(picture.left() + 4, y, picture.right() - 4, y);
    p.setPen(QColor(10, 12, 20));
    p.drawLine(picture.left() - 1, picture.top() - 1, picture.right() + 1, picture.top() - 1);
    p.drawLine(picture.left() - 1, picture.top() - 1, picture.left() - 1, picture.bottom() + 1);
    p.setPen(QColor(150, 160, 200));
    p.drawLine(picture.left() - 1, picture.bottom() + 1, picture.right() + 1, picture.bottom() + 1);
    p.drawLine(picture.right() + 1, picture.top() - 1, picture.right() + 1, picture.bottom() + 1);
    if (videoControls) {
        // The strip that carries the controls.
        p.setPen(QColor(90, 100, 150));
        p.setBrush(QColor(34, 40, 66));
        p.drawRoundedRect(QRect(170, 253, 131, 29), 5, 5);
    }
    p.end();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QRgb px = img.pixel(x, y);
            if (qRed(px) > 200 && qGreen(px) < 80 && qBlue(px) > 200)
                img.setPixel(x, y, kFuchsia.rgb());
        }
    return img;
}

// A small control with a glyph; white is its key.
QImage controlButton(const QString &glyph)
{
    QImage img(36, 22, QImage::Format_RGB32);
    img.fill(kWhite);
    QPainter p(&img);
    p.setPen(QColor(150, 160, 200));
    p.setBrush(QColor(60, 70, 110));
    p.drawRect(QRect(0, 0, 35, 21));
    p.setPen(QColor(240, 240, 250));
    p.setFont(font(12));
    p.drawText(QRect(0, 0, 36, 22), Qt::AlignCenter, glyph);
    return img;
}

QImage controlBar()
{
    QImage img(250, 30, QImage::Format_RGB32);
    img.fill(kWhite);
    QPainter p(&img);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 64, 90));
    p.drawPolygon(QPolygon({QPoint(14, 0), QPoint(249, 0), QPoint(249, 29), QPoint(0, 29)}));
    p.setPen(QColor(255, 190, 40));
    p.setFont(font(12));
    p.drawText(QRect(22, 0, 110, 30), Qt::AlignVCenter, QStringLiteral("DISC 2"));
    return img;
}

QImage marker(bool top)
{
    QImage img(44, 12, QImage::Format_RGB32);
    img.fill(kWhite);
    QPainter p(&img);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 190, 40));
    if (top)
        p.drawPolygon(QPolygon({QPoint(0, 11), QPoint(22, 0), QPoint(43, 11)}));
    else
        p.drawPolygon(QPolygon({QPoint(0, 0), QPoint(22, 11), QPoint(43, 0)}));
    return img;
}

QImage backgroundSprite(int n)
{
    const int size = 70 + 25 * n;
    QImage img(size, size, QImage::Format_RGB32);
    img.fill(kBlack);
    QPainter p(&img);
    QRadialGradient g(size * 0.35, size * 0.35, size * 0.7);
    g.setColorAt(0, QColor::fromHsv(200 + 40 * n, 90, 120));
    g.setColorAt(1, QColor::fromHsv(200 + 40 * n, 120, 40));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(QRect(2, 2, size - 4, size - 4));
    return img;
}

// Action button k (0..7): a tab standing out from the right edge; a third
// of it is in view.
QImage actionButton(int k)
{
    static const char *const glyphs[8] = {"D", "P", "U", "M", "I", "S", "AV", "W"};
    QImage img(132, 28, QImage::Format_RGB32);
    img.fill(kFuchsia);
    QPainter p(&img);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromHsv(25 * k, 160, 200));
    p.drawRect(QRect(2, 1, 130, 26));
    p.setBrush(QColor::fromHsv(25 * k, 120, 120));
    p.drawRect(QRect(2, 1, 4, 26));
    p.setPen(kWhite);
    p.setFont(font(12));
    p.drawText(QRect(6, 0, 36, 28), Qt::AlignCenter, QString::fromLatin1(glyphs[k]));
    return img;
}

QImage actionCaption(int k)
{
    static const char *const names[8] = {"DEMO",      "PATCHES",  "UTILITIES", "MAPS",
                                         "INTERVIEW", "STRATEGY", "AV MOVIE",  "WEB PAGE"};
    QImage img(96, 18, QImage::Format_RGB32);
    img.fill(kBlack);
    QPainter p(&img);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 240, 200));
    p.drawRect(QRect(1, 1, 94, 16));
    p.setPen(QColor(40, 30, 20));
    p.setFont(font(11));
    p.drawText(QRect(1, 1, 94, 16), Qt::AlignCenter, QString::fromLatin1(names[k]));
    return img;
}

QImage standbyBanner()
{
    QImage img(220, 28, QImage::Format_RGB32);
    img.fill(kBlack);
    QPainter p(&img);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 96, 130));
    p.drawRoundedRect(QRect(1, 1, 217, 25), 8, 8);
    p.setPen(kWhite);
    p.setFont(font(14));
    p.drawText(QRect(10, 1, 210, 26), Qt::AlignVCenter, QStringLiteral("QRAX FEATURE"));
    return img;
}

} // namespace

void buildScenePictures(const QString &root)
{
    writeBmp(root, QStringLiteral("Engine/Images/botbar.bmp"), bottomBar(), 24);
    writeBmp(root, QStringLiteral("Engine/Images/leftbar.bmp"), leftBar(), 24);
    writeBmp(root, QStringLiteral("Engine/Images/grid.bmp"), gridPicture(), 24);
    writeBmp(root, QStringLiteral("Engine/Images/framebar.bmp"), stripBackground(), 8, true);
    for (int n = 0; n < 27; ++n) {
        // Period discs mixed depths: every third feature is 8-bit RLE.
        const int bits = n % 3 == 2 ? 8 : 24;
        writeBmp(root, QStringLiteral("Database/Images/ImageA%1.bmp").arg(n),
                 spritePicture(n, false), bits, bits == 8);
        writeBmp(root, QStringLiteral("Database/Images/ImageB%1.bmp").arg(n),
                 spritePicture(n, true), bits, bits == 8);
        writeBmp(root, QStringLiteral("Database/Images/Banner%1.bmp").arg(n), titleBanner(n), 24);
    }
    for (int k = 0; k < 5; ++k) {
        writeBmp(root, QStringLiteral("Engine/Images/HeaderA%1.bmp").arg(k),
                 sectionHeader(k, false), 8, true);
        writeBmp(root, QStringLiteral("Engine/Images/HeaderB%1.bmp").arg(k), sectionHeader(k, true),
                 8, true);
    }
    writeBmp(root, QStringLiteral("Engine/Images/Window.bmp"), pageWindow(true), 24);
    writeBmp(root, QStringLiteral("Engine/Images/window2.bmp"), pageWindow(false), 24);
    writeBmp(root, QStringLiteral("Database/Images/th_yoshi.bmp"), standbyBanner(), 8);
    writeBmp(root, QStringLiteral("Engine/Images/Ctrlbar.bmp"), controlBar(), 8);
    writeBmp(root, QStringLiteral("Engine/Images/pause.bmp"), controlButton(QStringLiteral("||")),
             8);
    writeBmp(root, QStringLiteral("Engine/Images/rew.bmp"), controlButton(QStringLiteral("<<")), 8);
    writeBmp(root, QStringLiteral("Engine/Images/ffw.bmp"), controlButton(QStringLiteral(">>")), 8);
    writeBmp(root, QStringLiteral("Engine/Images/play.bmp"), controlButton(QStringLiteral(">")), 8);
    writeBmp(root, QStringLiteral("Engine/Images/stop.bmp"), controlButton(QStringLiteral("[]")),
             8);
    writeBmp(root, QStringLiteral("Engine/Images/topswipe.bmp"), marker(true), 8, true);
    writeBmp(root, QStringLiteral("Engine/Images/botswipe.bmp"), marker(false), 8, true);
    for (int n = 0; n < 3; ++n)
        writeBmp(root, QStringLiteral("Database/Images/BGspr%1.bmp").arg(n), backgroundSprite(n),
                 24);
    for (int k = 0; k < 8; ++k) {
        writeBmp(root, QStringLiteral("Engine/Images/ctab%1.bmp").arg(k + 1), actionButton(k), 24);
        writeBmp(root, QStringLiteral("Engine/Images/ccap%1.bmp").arg(k + 1), actionCaption(k), 8,
                 true);
    }
}

} // namespace makedisc
