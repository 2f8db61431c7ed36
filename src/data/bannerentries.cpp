#include "data/bannerentries.h"

#include "data/random.h"

QByteArray BannerEntryKey(int n)
{
    return '*' + QByteArray::number(n);
}

// One pass over the lines: a key line is "*" and a decimal number without
// leading zeros, and only digits and the asterisk occur in it, so letter case
// plays no part.
int HighestBannerEntry(const ControlList &list, int count)
{
    const qint64 limit = list.LineCount();
    qint64 highest = -1;
    for (const QByteArray &line : list.lines()) {
        if (line.size() < 2 || line.size() > 11 || line[0] != '*') continue;
        if (line[1] == '0' && line.size() > 2) continue;
        qint64 n = 0;
        bool digits = true;
        for (qsizetype i = 1; i < line.size() && digits; ++i) {
            digits = line[i] >= '0' && line[i] <= '9';
            n = n * 10 + (line[i] - '0');
        }
        if (digits && n <= limit && n > highest) highest = n;
    }
    return highest >= 0 ? static_cast<int>(highest) : count;
}

int PickBannerEntry(int &count)
{
    int entry = 1;
    if (count >= 2) {
        entry = RandomBelow(count);
        if (entry == 0) entry = 1;
    } else {
        count = 1;
    }
    return entry;
}

BannerEntry ReadBannerEntry(const ControlList &list, int n)
{
    const int at = list.FindLine(BannerEntryKey(n));
    BannerEntry entry;
    entry.picture = list.LineAt(at + 1);
    entry.target = list.LineAt(at + 2);
    return entry;
}
