#pragma once
// Builds the pictures and sounds of the bundled sample disc: every bitmap is
// drawn and every track synthesised here by code, so the disc carries only our
// own art.
#include <QImage>
#include <QString>

namespace makedisc {
// Writes a BMP at the disc path (folders created). bits: 8 (indexed, 256
// colours) or 24; rle: 8-bit run-length encoded.
void writeBmp(const QString &root, const QString &path, const QImage &image, int bits,
              bool rle = false);
// The feature pictures Database/Images/feat<n>.bmp.
void buildFeaturePictures(const QString &root);
// Every picture of the disc.
void buildPictures(const QString &root);
// The background music tracks.
void buildMusic(const QString &root);
// The animated GIF banners.
void buildBanners(const QString &root);
// The pictures of the main view and the tab strip.
void buildScenePictures(const QString &root);
} // namespace makedisc
