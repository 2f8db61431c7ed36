/*
 * Cuts a launch list line into items in one pass from left to right and deals them out as names
 * and targets. SplitLaunchItems does the scanning and records how each item was written;
 * SplitLaunchList keeps just the texts. SplitNamesAndTargets then takes such a list and fills the
 * two button lists by even and odd position.
 */
#include "data/launchlist.h"

#include "data/controllist.h"

namespace {
bool isBlank(unsigned char c)
{
    return c >= 1 && c <= 32;
}
} // namespace

QList<QByteArray> SplitLaunchList(const QByteArray &text)
{
    QList<QByteArray> items;
    for (const LaunchItem &item : SplitLaunchItems(text))
        items.append(item.text);
    return items;
}

QList<LaunchItem> SplitLaunchItems(const QByteArray &text)
{
    // Only the text before a NUL counts.
    const qsizetype nul = text.indexOf('\0');
    const qsizetype end = nul < 0 ? text.size() : nul;
    const auto at = [&](qsizetype i) { return static_cast<unsigned char>(text[i]); };

    QList<LaunchItem> items;
    qsizetype i = 0;
    while (i < end && isBlank(at(i)))
        ++i;
    // Here i stands on a byte above 32, so each pass uses up at least one byte, even for an empty
    // item: a lone comma is consumed below.
    while (i < end) {
        LaunchItem entry;
        QByteArray &item = entry.text;
        entry.quoted = at(i) == '"';
        if (entry.quoted) {
            ++i;
            bool closed = false;
            while (i < end) {
                if (at(i) == '"') {
                    if (i + 1 < end && at(i + 1) == '"') {
                        item += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                item += text[i];
                ++i;
            }
            // The text "abc without a closing quote gives ab; a lone opening quote gives an empty
            // item, which chop leaves as it is.
            if (!closed) item.chop(1);
        } else {
            const qsizetype start = i;
            while (i < end && at(i) > 32 && at(i) != ',')
                ++i;
            item = text.mid(start, i - start);
        }
        while (i < end && isBlank(at(i)))
            ++i;
        // Just one comma is taken, so in a,,b the second one starts a new pass and yields the
        // empty item between a and b.
        if (i < end && at(i) == ',') {
            entry.commaAfter = true;
            ++i;
            while (i < end && isBlank(at(i)))
                ++i;
        }
        items.append(entry);
    }
    return items;
}

void SplitNamesAndTargets(const QList<QByteArray> &items, ControlList &names, ControlList &targets)
{
    names.ClearLines();
    targets.ClearLines();
    for (int i = 0; i < items.size(); ++i)
        (i % 2 == 0 ? names : targets).AddLine(items[i]);
}
