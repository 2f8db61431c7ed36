#pragma once
// Where the tab strip lays out its five section headers and the entries of
// the open sections, and which strip row a press lands on.
#include "data/controllist.h"
#include "data/viewsize.h"

#include <QByteArray>
#include <QList>
#include <array>

class Catalogue;

// The section captions, "Demos" .. "Xtras", as the row map names the headers.
extern const QByteArray kSectionCaptions[5];
// Section number 1..5 of a caption (exact, letter case included); 0 for any
// other text.
int SectionOfCaption(const QByteArray &name);

// The section headers stand at this X in the strip.
inline constexpr int kStripHeaderX = -2;

// A strip row is this many pixels high; the row map has one line per row.
inline constexpr int kStripRowHeight = 4;

// The row map on a list: ResetRowMap fills it with "*" rows, MapRows names
// the rows top div 4 .. bottom div 4 (nothing when the range leaves the strip).
void ResetRowMap(ControlList &screenlist);
void MapRows(ControlList &screenlist, int top, int bottom, const QByteArray &name);

// What the strip lays out for a SectionOpen: the top of each section header,
// the top of each listed line of the open sections (also those below the
// strip), and the row map that results. Only lines with a mapped row can be
// clicked.
struct StripLayout {
    std::array<int, 5> headerY{};
    std::array<QList<int>, 5> lineTops;
    ControlList rows{ControlList::Strict};
};
StripLayout LayOutTabStrip(const QByteArray &SectionOpen, const Catalogue &catalogue);
