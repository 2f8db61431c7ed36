/*
 * Draws the splash scene, reduces it to a fixed set of 252 colours, and turns an 8-bit form of it
 * into a flat block of bytes and back. DrawSplashPicture returns a 32-bit image while
 * StoredSplashBytes accepts Indexed8 alone, so the caller converts between the two, and
 * SplashPalette supplies the colours for that. The writer and the reader of the bytes share one
 * layout without a header, so they must change together.
 */
#include "app/splashpicture.h"

#include "data/uifont.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QtEndian>
#include <algorithm>
#include <random>

namespace {
// The dither's levels: red and blue in 6 steps, green in 7.
constexpr int kRedSteps = 6, kGreenSteps = 7, kBlueSteps = 6;

// Adds the threshold, in sixteenths of a step, before truncating. With v 128 and 6 steps,
// threshold 0 gives 10240 / 4080 = step 2 (102) and threshold 15 gives 14065 / 4080 = step 3
// (153). The final multiply-then-divide must stay the same as in SplashPalette, or pixels would
// miss the palette by rounding.
int level(int v, int steps, int threshold)
{
    const int scaled = v * (steps - 1) * 16 + threshold * 255;
    return std::min(steps - 1, scaled / (255 * 16)) * 255 / (steps - 1);
}
} // namespace

namespace {
constexpr int kStoredWidth = 640, kStoredHeight = 480, kStoredColours = 256;
constexpr qsizetype kStoredPixels = qsizetype(kStoredWidth) * kStoredHeight;
} // namespace

QByteArray StoredSplashBytes(const QImage &indexed)
{
    if (indexed.format() != QImage::Format_Indexed8 || indexed.width() != kStoredWidth ||
        indexed.height() != kStoredHeight)
        return {};
    // 307200 index bytes plus 1024 colour bytes. The zero fill remains in entries a shorter colour
    // table lacks: with 252 colours, the last four.
    QByteArray bytes(kStoredPixels + kStoredColours * 4, '\0');
    auto *out = reinterpret_cast<uchar *>(bytes.data());
    for (int y = 0; y < kStoredHeight; ++y)
        std::copy_n(indexed.constScanLine(y), kStoredWidth, out + qsizetype(y) * kStoredWidth);
    const QList<QRgb> colours = indexed.colorTable();
    for (int i = 0; i < kStoredColours && i < colours.size(); ++i)
        qToLittleEndian<quint32>(colours.at(i), out + kStoredPixels + i * 4);
    return bytes;
}

QImage StoredSplashPicture(const uchar *bytes, qsizetype size)
{
    if (!bytes || size != kStoredPixels + kStoredColours * 4) return {};
    // The explicit stride of 640 says the rows are packed, as StoredSplashBytes wrote them.
    QImage picture(bytes, kStoredWidth, kStoredHeight, kStoredWidth, QImage::Format_Indexed8);
    QList<QRgb> colours(kStoredColours);
    for (int i = 0; i < kStoredColours; ++i)
        colours[i] = qFromLittleEndian<quint32>(bytes + kStoredPixels + i * 4);
    picture.setColorTable(colours);
    return picture;
}

// Blue runs fastest, so the colour of steps r, g, b stands at r * 42 + g * 6 + b; white (5, 6, 5)
// is entry 251.
QList<QRgb> SplashPalette()
{
    QList<QRgb> colours;
    for (int r = 0; r < kRedSteps; ++r)
        for (int g = 0; g < kGreenSteps; ++g)
            for (int b = 0; b < kBlueSteps; ++b)
                colours << qRgb(r * 255 / (kRedSteps - 1), g * 255 / (kGreenSteps - 1),
                                b * 255 / (kBlueSteps - 1));
    return colours;
}

QImage DrawSplashPicture()
{
    QImage img(640, 480, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient sky(0, 0, 0, 480);
    sky.setColorAt(0.0, QColor(12, 10, 40));
    sky.setColorAt(0.6, QColor(60, 20, 80));
    sky.setColorAt(1.0, QColor(200, 80, 40));
    p.fillRect(img.rect(), sky);

    // The fixed seed puts the same stars in the same places on each run. Adding or reordering
    // draws moves the stars that follow.
    std::minstd_rand stars(1999);
    for (int i = 0; i < 220; ++i) {
        const int x = static_cast<int>(stars() % 640), y = static_cast<int>(stars() % 300);
        const int v = 120 + static_cast<int>(stars() % 136);
        p.setPen(QColor(v, v, v));
        p.drawPoint(x, y);
    }
    QRadialGradient disc(470, 250, 150);
    disc.setColorAt(0.0, QColor(240, 240, 255));
    disc.setColorAt(0.25, QColor(150, 170, 210));
    // The stops at 0.25 and 0.26 are 1.5 pixels apart on the 150-pixel radius, which gives a hard
    // edge around the centre.
    disc.setColorAt(0.26, QColor(30, 30, 40));
    disc.setColorAt(0.30, QColor(190, 200, 230));
    disc.setColorAt(0.95, QColor(90, 110, 170));
    disc.setColorAt(1.0, QColor(0, 0, 0, 0));
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(disc);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPoint(470, 250), 150, 150);

    p.setFont(UiFont(96, true));
    // The dark copy, 4 pixels right and down, goes first so that the bright one covers it and
    // leaves a shadow.
    p.setPen(QColor(20, 0, 30));
    p.drawText(QRect(44, 104, 420, 120), Qt::AlignLeft, QStringLiteral("QRAX"));
    p.setPen(QColor(255, 200, 60));
    p.drawText(QRect(40, 100, 420, 120), Qt::AlignLeft, QStringLiteral("QRAX"));
    p.setFont(UiFont(28));
    p.setPen(QColor(240, 240, 240));
    p.drawText(QRect(44, 220, 400, 40), Qt::AlignLeft, QStringLiteral("The Disc 2.99 - Disc 2"));
    p.setFont(UiFont(16));
    p.setPen(QColor(255, 230, 200));
    p.drawText(QRect(44, 420, 560, 30), Qt::AlignLeft,
               QStringLiteral(
                   "Demos  \u2022  Patches  \u2022  Previews  \u2022  Strategies  \u2022  Xtras"));
    // Painting ends before the loop below rewrites the pixels directly.
    p.end();
    // A 256-colour picture, as the disc's own splash was: 6 levels of red
    // and blue and 7 of green (252 colours), with an ordered dither. A fixed
    // palette costs a few operations a pixel where an optimised one would
    // take most of the start-up.
    static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    for (int y = 0; y < img.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            // The cell repeats every 4 pixels both ways, and one threshold serves all three
            // channels.
            const int t = bayer[y & 3][x & 3];
            const QRgb c = line[x];
            line[x] = qRgb(level(qRed(c), kRedSteps, t), level(qGreen(c), kGreenSteps, t),
                           level(qBlue(c), kBlueSteps, t));
        }
    }
    return img;
}
