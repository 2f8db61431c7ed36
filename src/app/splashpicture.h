#pragma once
// The splash picture: drawn here, and once at build time into the program's
// resources, where the splash window takes it from.
#include <QImage>
#include <QList>
#include <QRgb>

// The 640x480, 256-colour splash picture, drawn.
QImage DrawSplashPicture();
// The 252 colours the drawn picture is made of, so that it is stored
// losslessly as an 8-bit picture.
QList<QRgb> SplashPalette();
// The resource the build stores the drawn picture in.
inline constexpr char kSplashResource[] = ":/qrax/splash.png";
