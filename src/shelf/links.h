#pragma once
// The main window's two links, "CREDITS" and "CONFIG", as a cover shows
// them: white text in the UI font on nothing, over the bottom of the left
// bar. They are the same on every disc, so they are drawn once at build time
// (drawing text would load the fonts, which takes longer than the rest of
// the cover) and kept in the program uncompressed.
#include <QImage>
#include <QRect>

// The part of the window the links picture covers.
inline constexpr QRect kLinksArea{0, 460, 137, 22};
// The resource the build stores it in: its pixels, premultiplied ARGB32 as
// QImage holds them, row by row.
inline constexpr char kLinksResource[] = ":/qrax/links.pixels";

// The links, drawn as the window's labels draw them (takes a GUI
// application, for the font).
QImage DrawLinks();
// The links as the build stored them; null when the resource is not of
// their size.
QImage StoredLinks();
