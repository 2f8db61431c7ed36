#pragma once
// The typeface of all the program's own text: DejaVu Sans (fonts-dejavu-core)
// at a size in pixels, so that text measures the same on every screen.
#include <QFont>

QFont UiFont(int pixelSize, bool bold = false);
