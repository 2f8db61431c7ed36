#pragma once
// A banner file: entries, each a key line "*" n followed by the entry's
// picture line and its target line.
#include "data/controllist.h"

#include <QByteArray>
#include <QList>
#include <array>
#include <optional>

class RandomSequence;

// The key line of banner entry n: "*" and n.
QByteArray BannerEntryKey(int n);
// The entry n a line is the key line of, in a file of `lineCount` lines:
// the line is "*" and a decimal number without leading zeros, at most
// lineCount. None for any other line.
std::optional<int> BannerEntryOfLine(const QByteArray &line, int lineCount);
// The highest n in 0 .. LineCount whose key line is in the list, or
// `previous` when there is none.
int HighestBannerEntry(const ControlList &list, int previous);
// The entry a slot shows, from its entry count: one draw of `random` when the
// count is 2 or more (a draw of 0 counts as entry 1, so the last entry is
// never picked); a count below 2 becomes 1 and entry 1 is shown.
int PickBannerEntry(int &count, RandomSequence &random);
// The picks of the three slots (1..3, index 0 unused), one PickBannerEntry
// each in slot order; the counts are left as the picks leave them.
std::array<int, 4> PickBannerEntries(std::array<int, 4> &counts, RandomSequence &random);
// Every entry PickBannerEntry can pick with `count` entries: 1 .. count-1,
// or entry 1 alone when the count is below 3.
QList<int> PickableBannerEntries(int count);

// Entry n's picture and target: the two lines after its key line, or lines 1
// and 2 when the key line is missing. A missing line raises the list's
// "List index out of bounds (%d)".
struct BannerEntry {
    QByteArray picture;
    QByteArray target;
};
BannerEntry ReadBannerEntry(const ControlList &list, int n);
