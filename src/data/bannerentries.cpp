/*
 * Numbers the entries of a banner file, draws one for each slot and finds its lines. The count
 * from HighestBannerEntry goes into PickBannerEntries, which may change it, and the pick then goes
 * to ReadBannerEntry as a key to search for.
 */
#include "data/bannerentries.h"

#include "data/random.h"

#include <algorithm>

QByteArray BannerEntryKey(int n)
{
    return '*' + QByteArray::number(n);
}

// A key line has only digits and the asterisk in it, so letter case plays
// no part; at most ten digits keep the number in range.
std::optional<int> BannerEntryOfLine(const QByteArray &line, int lineCount)
{
    if (line.size() < 2 || line.size() > 11 || line[0] != '*') return std::nullopt;
    // A lone "*0" passes, while "*07" does not, so each number has just one spelling.
    if (line[1] == '0' && line.size() > 2) return std::nullopt;
    qint64 n = 0;
    for (qsizetype i = 1; i < line.size(); ++i) {
        if (line[i] < '0' || line[i] > '9') return std::nullopt;
        n = n * 10 + (line[i] - '0');
    }
    // The check comes before the cast, since ten digits can exceed an int.
    if (n > lineCount) return std::nullopt;
    return static_cast<int>(n);
}

int HighestBannerEntry(const ControlList &list, int count)
{
    // Starting at -1 lets a file whose only key is "*0" give 0 instead of the passed count.
    int highest = -1;
    for (const QByteArray &line : list.lines())
        if (const std::optional<int> n = BannerEntryOfLine(line, list.LineCount()))
            highest = std::max(highest, *n);
    return highest >= 0 ? highest : count;
}

int PickBannerEntry(int &count, RandomSequence &random)
{
    int entry = 1;
    if (count >= 2) {
        entry = random.below(count);
        // With a count of 5 the draw is 0 to 4, so entry 1 comes up for two of the five values.
        if (entry == 0) entry = 1;
    } else {
        // No number is drawn here, so the random sequence stays where it was for the next slot.
        count = 1;
    }
    return entry;
}

std::array<int, 4> PickBannerEntries(std::array<int, 4> &counts, RandomSequence &random)
{
    std::array<int, 4> picks{};
    for (size_t k = 1; k <= 3; ++k)
        picks[k] = PickBannerEntry(counts[k], random);
    return picks;
}

QList<int> PickableBannerEntries(int count)
{
    QList<int> entries;
    for (int e = 1; e <= std::max(1, count - 1); ++e)
        entries << e;
    return entries;
}

BannerEntry ReadBannerEntry(const ControlList &list, int n)
{
    const int at = list.FindLine(BannerEntryKey(n));
    BannerEntry entry;
    entry.picture = list.LineAt(at + 1);
    entry.target = list.LineAt(at + 2);
    return entry;
}
