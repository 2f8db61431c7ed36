#pragma once
// The pictures built into the dialogs, drawn here rather than read from the
// disc. Each is drawn at the given device pixel ratio (its size in logical
// pixels stays the one named), so a scaled screen shows it crisp.
#include <QImage>

// The composer named in the music credits window's caption and picture.
inline constexpr const char *kComposer = "Tomas Lindqvist";

namespace DialogPictures {
// The settings dialog's decorative strip, 101x187.
QImage settingsStrip(qreal dpr = 1);
// The credits picture shown until "Engine\Images\credits.bmp" replaces it,
// 320x240.
QImage credits(qreal dpr = 1);
// The secret credits picture, 320x240.
QImage secretCredits(qreal dpr = 1);
// The music credits picture, 360x425; its link area lies at 56, 336 (the
// window shows the picture from x = -8).
QImage musicCredits(qreal dpr = 1);
} // namespace DialogPictures
