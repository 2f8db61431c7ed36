#pragma once
// The pictures built into the dialogs, drawn here rather than read from the
// disc.
#include <QImage>

namespace DialogPictures {
// The settings dialog's decorative strip, 101x187.
QImage settingsStrip();
// The credits picture shown until "Engine\Images\credits.bmp" replaces it,
// 320x240.
QImage credits();
// The secret credits picture, 320x240.
QImage secretCredits();
// The music credits picture, 360x425; its link area lies at 56, 336 (the
// window shows the picture from x = -8).
QImage musicCredits();
} // namespace DialogPictures
