// SPDX-License-Identifier: GPL-2.0-or-later
// The sample disc's animated banners. Their repeat counts differ on purpose:
// none (plays once), 0 (endless) and small finite counts, so each slot's
// looping rule shows.
#include "gifwriter.h"
#include "makedisc.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLinearGradient>
#include <QPainter>
#include <cmath>
#include <stdexcept>

namespace makedisc {
namespace {

// The size is in pixels, not points, so callers can derive it from the frame height whatever the
// screen's resolution.
QFont bannerFont(int pixels)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixels);
    f.setBold(true);
    return f;
}

// Makes the folders on the way to the file and hands repeat to encodeGif unchanged. A failed open
// or write ends in std::runtime_error, and a folder that could not be made shows up as a failed
// open.
void writeGif(const QString &root, const QString &path, const QList<GifFrame> &frames, int repeat)
{
    const QString file = root + QLatin1Char('/') + path;
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(encodeGif(frames, repeat)) < 0)
        throw std::runtime_error("cannot write " + file.toStdString());
}

// Text sliding in from the right over a gradient, then held.
QList<GifFrame> slidingText(QSize size, const QString &text, QColor from, QColor to, QColor ink)
{
    QList<GifFrame> frames;
    const int steps = 10;
    // Both ends count, so there are 11 frames: i = 0 has the text just outside the right edge and
    // i = 10 has it centred.
    for (int i = 0; i <= steps; ++i) {
        QImage img(size, QImage::Format_RGB32);
        QPainter p(&img);
        QLinearGradient g(0, 0, size.width(), size.height());
        g.setColorAt(0, from);
        g.setColorAt(1, to);
        p.fillRect(img.rect(), g);
        p.setPen(ink);
        p.setFont(bannerFont(size.height() * 11 / 20));
        // Multiplying before dividing keeps the steps even in whole pixels: at width 130, i = 0
        // gives 130, i = 5 gives 65 and i = 10 gives 0.
        const int x = size.width() * (steps - i) / steps;
        p.drawText(QRect(x, 0, size.width(), size.height()), Qt::AlignCenter, text);
        p.end();
        frames.append({img, i == steps ? 150 : 8});
    }
    return frames;
}

// Two lines of text taking turns, with a border that changes colour.
QList<GifFrame> blinking(QSize size, const QString &first, const QString &second, QColor back)
{
    QList<GifFrame> frames;
    const QColor borders[] = {QColor(255, 204, 0), QColor(255, 102, 0), QColor(255, 255, 255)};
    // Three frames per text while the border runs through its three colours, so each text is seen
    // once with each colour.
    for (int i = 0; i < 6; ++i) {
        QImage img(size, QImage::Format_RGB32);
        img.fill(back);
        QPainter p(&img);
        // The pen is 2 px wide and straddles the outline, so the 1 px inset below puts the whole
        // stroke inside the image.
        p.setPen(QPen(borders[i % 3], 2));
        p.drawRect(img.rect().adjusted(1, 1, -1, -1));
        p.setPen(Qt::white);
        p.setFont(bannerFont(size.height() / 2));
        p.drawText(img.rect(), Qt::AlignCenter, i < 3 ? first : second);
        p.end();
        frames.append({img, 40});
    }
    return frames;
}

// A bright band sweeping over the text.
QList<GifFrame> sweep(QSize size, const QString &text, QColor back, QColor ink)
{
    QList<GifFrame> frames;
    const int steps = 12;
    for (int i = 0; i < steps; ++i) {
        QImage img(size, QImage::Format_RGB32);
        img.fill(back);
        QPainter p(&img);
        // The band starts and ends outside the frame, so a repeat shows no jump. At width 130 its
        // centre runs from -32 to 163, with 20 px to each side. Dividing by steps - 1 lets the
        // last frame reach the end.
        const int cx = -size.width() / 4 + (size.width() * 3 / 2) * i / (steps - 1);
        // Beyond its two ends a gradient keeps its end colours, both back here, so filling the
        // whole frame changes only the band.
        QLinearGradient g(cx - 20, 0, cx + 20, 0);
        g.setColorAt(0, back);
        g.setColorAt(0.5, back.lighter(190));
        g.setColorAt(1, back);
        p.fillRect(img.rect(), g);
        p.setPen(ink);
        p.setFont(bannerFont(size.height() / 2));
        p.drawText(img.rect(), Qt::AlignCenter, text);
        p.end();
        frames.append({img, 7});
    }
    return frames;
}

// Stripes scrolling past a label, like a loading bar.
QList<GifFrame> stripes(QSize size, const QString &text, QColor a, QColor b)
{
    QList<GifFrame> frames;
    const int period = 16;
    // Eight frames, 2 px apart. The next would be i = 16, a whole period, and look like i = 0, so
    // the endless loop is seamless; the step must divide period.
    for (int i = 0; i < period; i += 2) {
        QImage img(size, QImage::Format_RGB32);
        img.fill(Qt::black);
        QPainter p(&img);
        // Bands lean right by the frame's height, so the first one starts that far beyond the left
        // edge, plus a period; otherwise the lower left corner would stay black.
        for (int x = -size.height() - period; x < size.width() + period; x += period) {
            QPolygon band;
            band << QPoint(x + i, 0) << QPoint(x + i + period / 2, 0)
                 << QPoint(x + i + period / 2 + size.height(), size.height())
                 << QPoint(x + i + size.height(), size.height());
            p.setPen(Qt::NoPen);
            p.setBrush(a);
            p.drawPolygon(band);
        }
        // Covers the stripes except for a rim of 6 px at the sides and 5 px above and below. The
        // pen is still off from the loop, so the plate has no outline.
        p.setBrush(b);
        p.drawRect(QRect(0, 0, size.width(), size.height()).adjusted(6, 5, -6, -5));
        p.setPen(Qt::white);
        p.setFont(bannerFont(size.height() * 2 / 5));
        p.drawText(img.rect(), Qt::AlignCenter, text);
        p.end();
        frames.append({img, 6});
    }
    return frames;
}

} // namespace

void buildBanners(const QString &root)
{
    // The three sizes share the proportion 13:3, so stretching them to the slot does not distort
    // them.
    const QSize slot(130, 30);
    const QSize large(260, 60); // stretched down to the slot
    const QSize small(65, 15);  // stretched up to the slot
    // Repeat counts: kGifNoRepeatBlock plays once, 0 endlessly, n repeats n times.
    writeGif(root, QStringLiteral("Database/Banners/subscribe.gif"),
             slidingText(slot, QStringLiteral("SUBSCRIBE!"), QColor(120, 0, 0), QColor(255, 60, 0),
                         Qt::white),
             kGifNoRepeatBlock);
    writeGif(root, QStringLiteral("Database/Banners/forum.gif"),
             blinking(large, QStringLiteral("Reader forum"), QStringLiteral("Join in!"),
                      QColor(0, 51, 102)),
             0);
    writeGif(root, QStringLiteral("Database/Banners/archive.gif"),
             sweep(slot, QStringLiteral("Back issues"), QColor(51, 51, 51), Qt::white), 2);
    writeGif(root, QStringLiteral("Database/Banners/qdemo.gif"),
             stripes(slot, QStringLiteral("Run the demo"), QColor(0, 153, 0), QColor(0, 51, 0)), 0);
    writeGif(root, QStringLiteral("Database/Banners/patches.gif"),
             sweep(large, QStringLiteral("Patch FTP"), QColor(0, 102, 153), Qt::white), 3);
    writeGif(
        root, QStringLiteral("Database/Banners/readme.gif"),
        blinking(slot, QStringLiteral("Read me"), QStringLiteral("first!"), QColor(102, 0, 102)),
        kGifNoRepeatBlock);
    writeGif(root, QStringLiteral("Database/Banners/letters.gif"),
             slidingText(small, QStringLiteral("Letters"), QColor(0, 0, 102), QColor(0, 102, 204),
                         QColor(255, 255, 0)),
             1);
    writeGif(root, QStringLiteral("Database/Banners/tipsline.gif"),
             stripes(slot, QStringLiteral("Tips line"), QColor(204, 102, 0), QColor(102, 51, 0)),
             0);
    writeGif(
        root, QStringLiteral("Database/Banners/contest.gif"),
        blinking(slot, QStringLiteral("Win a PC"), QStringLiteral("Enter now"), QColor(153, 0, 51)),
        2);
}

} // namespace makedisc
