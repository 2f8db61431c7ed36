#pragma once
// A small GIF89a writer for the disc's animated banners: one global
// 256-colour table, LZW-compressed frames, an optional repeat count.
#include <QByteArray>
#include <QImage>
#include <QList>

namespace makedisc {

struct GifFrame {
    QImage image;     // any format; mapped onto the writer's colour table
    int delayCs = 10; // hundredths of a second
};

// No repeat-count block: the file plays once.
inline constexpr int kGifNoRepeatBlock = -1;

// Encodes the frames (all of the first frame's size). repeat: the repeat count
// written in the NETSCAPE2.0 block (0 = endlessly) or kGifNoRepeatBlock.
QByteArray encodeGif(const QList<GifFrame> &frames, int repeat);

// The colour table every frame is mapped onto: a 6x6x6 colour cube and 40
// greys.
QList<QRgb> gifPalette();

} // namespace makedisc
