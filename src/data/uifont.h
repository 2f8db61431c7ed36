#pragma once
// The typeface of all the program's own text: DejaVu Sans (fonts-dejavu-core)
// at a size in pixels, so that text measures the same on every screen.
#include <QFont>
#include <future>

QFont UiFont(int pixelSize, bool bold = false);

// Reads the list of fonts (fontconfig reads its configuration and every
// font's description) on another thread, so that the first text waits for
// it only if that has not ended by then.
std::future<void> ReadFontListAhead();
