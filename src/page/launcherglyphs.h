#pragma once
// The pictures on the launcher window's buttons.
#include <QImage>

// The launch buttons' glyph: an orange disc carrying a dark "run" arrow, of
// LauncherGeometry::kGlyphSize pixels square.
QImage launchGlyph();
// The "Launch" button's glyph: a small black arrow pointing down.
QImage launchFirstGlyph();
