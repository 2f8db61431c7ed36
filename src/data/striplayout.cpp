/*
 * Lays out the strip from top to bottom and records, row by row, which caption or entry lies
 * there. LayOutTabStrip starts from a freshly reset row map, then places each header and, if its
 * section is open, the section's lines, with MapRows writing names into the map. SectionOfCaption
 * turns a header's name back into its section number.
 */
#include "data/striplayout.h"

#include "data/catalogue.h"

namespace {
constexpr int kBaseY = 19;
constexpr int kHeaderPitch = 25;
constexpr int kEntryReserve = 14;
constexpr int kHeaderHit = 16;
constexpr int kEntryHit = 13;
constexpr int kLinePitch = 11;
} // namespace

const QByteArray kSectionCaptions[5] = {"Demos", "Utilities", "Previews", "Strategies", "Xtras"};

int SectionOfCaption(const QByteArray &name)
{
    for (int i = 0; i < 5; ++i)
        if (name == kSectionCaptions[i]) return i + 1;
    return 0;
}

void ResetRowMap(ControlList &screenlist)
{
    screenlist.ClearLines();
    // A height of 357 gives rows 0 to 89, 90 lines in all.
    for (int r = 0; r <= kStripHeight / kStripRowHeight; ++r)
        screenlist.AddLine("*");
}

void MapRows(ControlList &screenlist, int top, int bottom, const QByteArray &name)
{
    if (top < 1 || bottom < 1) return;
    const int r0 = top / kStripRowHeight;
    const int r1 = bottom / kStripRowHeight;
    // A range that ends too low is dropped whole, not cut short: a bottom of 359 falls in row 89
    // and is kept, 360 falls in row 90 and maps nothing.
    if (r1 * kStripRowHeight > kStripHeight || r1 < 1) return;
    QList<QByteArray> rows = screenlist.lines();
    for (int r = r0; r <= r1 && r < rows.size(); ++r)
        rows[r] = name;
    screenlist.setLines(rows);
}

StripLayout LayOutTabStrip(const QByteArray &SectionOpen, const Catalogue &catalogue)
{
    StripLayout layout;
    ResetRowMap(layout.rows);
    int acc = 0;
    for (int k = 1; k <= 5; ++k) {
        // The sum acc carries the room taken by open sections above: header 2 stands at 45, or at
        // 87 when section 1 is open with three lines.
        const int y = kBaseY + 1 + kHeaderPitch * (k - 1) + acc;
        layout.headerY[static_cast<size_t>(k - 1)] = y;
        MapRows(layout.rows, y, y + kHeaderHit, kSectionCaptions[k - 1]);
        // Every section's flag is read, so SectionOpen needs at least five characters.
        if (SectionOpen[k - 1] != '1') continue;
        // A section's lines are listed from a header's pitch below its
        // header; a later line takes the rows it shares with the one before.
        const ControlList &lines = catalogue.section(k);
        QList<int> &tops = layout.lineTops[static_cast<size_t>(k - 1)];
        for (int j = 0; j < lines.LineCount(); ++j) {
            const int top = y + kHeaderPitch - 5 + kLinePitch * j;
            MapRows(layout.rows, top, top + kEntryHit, lines.LineAt(j));
            tops.append(top);
        }
        acc += kEntryReserve * lines.LineCount();
    }
    return layout;
}
