#pragma once
// The splash picture: drawn here, and once at build time into the program's
// resources, where the splash window takes it from.
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRgb>

// The 640x480, 256-colour splash picture, drawn.
QImage DrawSplashPicture();
// The 252 colours the drawn picture is made of, so that it is stored
// losslessly as an 8-bit picture.
QList<QRgb> SplashPalette();
// The resource the build stores the drawn picture in, uncompressed, so that
// the splash takes it straight from the program's file with nothing to
// decode: the 640x480 colour indices row by row, then the 256 colours, each
// 32-bit ARGB little-endian.
inline constexpr char kSplashResource[] = ":/qrax/splash.pixels";
// The stored form of a 640x480 8-bit picture (empty for any other).
QByteArray StoredSplashBytes(const QImage &indexed);
// The picture in a stored form, on `bytes` themselves (which must outlive
// it); null when they are not of the stored size.
QImage StoredSplashPicture(const uchar *bytes, qsizetype size);
