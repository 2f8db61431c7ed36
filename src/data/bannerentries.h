#pragma once
// A banner file: entries, each a key line "*" n followed by the entry's
// picture line and its target line.
#include "data/controllist.h"

#include <QByteArray>

// The key line of banner entry n: "*" and n.
QByteArray BannerEntryKey(int n);
// The highest n in 0 .. LineCount whose key line is in the list, or
// `previous` when there is none.
int HighestBannerEntry(const ControlList &list, int previous);
// The entry a slot shows, from its entry count: one RandomBelow draw when the
// count is 2 or more (a draw of 0 counts as entry 1, so the last entry is
// never picked); a count below 2 becomes 1 and entry 1 is shown.
int PickBannerEntry(int &count);

// Entry n's picture and target: the two lines after its key line, or lines 1
// and 2 when the key line is missing. A missing line raises the list's
// "List index out of bounds (%d)".
struct BannerEntry {
    QByteArray picture;
    QByteArray target;
};
BannerEntry ReadBannerEntry(const ControlList &list, int n);
