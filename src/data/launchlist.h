#pragma once
// The launch list of a feature file: one line of display names and targets,
// separated by commas and/or white space.
#include <QByteArray>
#include <QList>

// Splits a launch list line into its items, from the left:
// - bytes 1..32 (spaces, tabs, other control characters) before an item are
//   skipped;
// - an item that starts with a double quote runs to the matching closing
//   quote, a doubled quote inside standing for one; without a closing quote
//   it is the rest of the line less its last character, and the line ends
//   there;
// - any other item runs up to the first byte 0..32 or comma (bytes 128..255
//   are part of items);
// - one comma, with the bytes 1..32 around it, ends an item: two commas in a
//   row give an empty item, a trailing comma gives none.
// A NUL byte ends the text. Any input gives a finite list; the number of
// items is at most the length of the text.
QList<QByteArray> SplitLaunchList(const QByteArray &text);

// An item of a launch list with the way it was written: between double quotes
// or not, and whether a comma ended it (rather than white space or the end).
struct LaunchItem {
    QByteArray text;
    bool quoted = false;
    bool commaAfter = false;
};
// The items SplitLaunchList gives, with their way of writing.
QList<LaunchItem> SplitLaunchItems(const QByteArray &text);

class ControlList;
// The launcher's buttons from a launch list's items: the items in turn name a
// button and give its target (items 0, 2, 4 ... are the names, 1, 3, 5 ...
// the targets, target i belongs to name i). With an odd count the last name
// has no target. Both lists are emptied first.
void SplitNamesAndTargets(const QList<QByteArray> &items, ControlList &names, ControlList &targets);
