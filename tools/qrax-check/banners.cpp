// The banner files: the key lines the entry count sees, and every entry a
// slot can show.
#include "passes.h"
#include "reading.h"

#include "data/bannerentries.h"
#include "data/discfiles.h"
#include "platform/base/errors.h"
#include "platform/base/text.h"
#include "platform/disc/discpath.h"

#include <QHash>
#include <QImageReader>

namespace {

// A line the entry count does not take as a key line though it looks like
// one ("*" and digits, white space around it allowed): why it does not.
void checkUncountedKey(Findings &findings, const QString &file, int i, const QByteArray &line,
                       int lineCount)
{
    const QByteArray bare = trimmedRight(line).trimmed();
    if (bare.size() < 2 || bare[0] != '*') return;
    for (qsizetype c = 1; c < bare.size(); ++c)
        if (bare[c] < '0' || bare[c] > '9') return;
    if (bare != line)
        findings.warning(
            file, i + 1,
            QStringLiteral("%1 has white space around it: it is no entry key").arg(q(line)));
    else if (bare[1] == '0' && bare.size() > 2)
        findings.warning(
            file, i + 1,
            QStringLiteral("%1 has a leading zero: it is no entry key (write %2)")
                .arg(q(line), q(BannerEntryKey(static_cast<int>(bare.mid(1).toLongLong())))));
    else // the number as written: it may be too large for any integer
        findings.warning(file, i + 1,
                         QStringLiteral("entry %1 is not counted: the front-end counts entries "
                                        "only up to the file's line count (%2)")
                             .arg(QLatin1String(bare.mid(1)))
                             .arg(lineCount));
}

// Entry key lines the front-end does not count, and repeated ones.
void checkBannerKeyLines(Findings &findings, const ControlList &list, const QString &file)
{
    QHash<int, int> first;
    for (int i = 0; i < list.LineCount(); ++i) {
        const QByteArray line = list.LineAt(i);
        const std::optional<int> n = BannerEntryOfLine(line, list.LineCount());
        if (!n)
            checkUncountedKey(findings, file, i, line, list.LineCount());
        else if (first.contains(*n))
            findings.warning(
                file, i + 1,
                QStringLiteral("%1 repeats line %2; the front-end reads only the first")
                    .arg(q(line))
                    .arg(first[*n] + 1));
        else
            first.insert(*n, i);
    }
}

// The picture and the target of an entry a slot can show.
void checkShownEntry(Findings &findings, const QString &file, int at, const BannerEntry &entry)
{
    const std::unique_ptr<QIODevice> picture = DiscPath::open(fromCp1252(entry.picture));
    if (!picture)
        findings.warning(file, at + 2,
                         QStringLiteral("banner picture %1 is missing: the slot stays empty")
                             .arg(q(entry.picture)));
    else if (!QImageReader(picture.get()).canRead())
        findings.warning(file, at + 2,
                         QStringLiteral("banner picture %1 cannot be read: the slot stays empty")
                             .arg(q(entry.picture)));
    checkTarget(findings, file, at + 3, entry.target);
}

// The last entry, which the slot never picks, should repeat a shown one.
void checkLastEntry(Findings &findings, const ControlList &list, const QString &file, int count,
                    const QList<std::pair<QByteArray, QByteArray>> &shownEntries)
{
    const int at = list.FindLine(BannerEntryKey(count));
    bool shownAnyway = false;
    try {
        const BannerEntry last = ReadBannerEntry(list, count);
        shownAnyway = shownEntries.contains(std::make_pair(last.picture, last.target));
    } catch (const QraxError &) {
        // A last entry without its lines is not shown either.
    }
    if (!shownAnyway)
        findings.warning(file, at + 1,
                         QStringLiteral("entry %1 is never shown: with %1 entries the front-end "
                                        "picks one of entries 1 ... %2; add another entry after "
                                        "it, or repeat a shown one as the last")
                             .arg(count)
                             .arg(count - 1));
}

// Every entry the slot can show must be whole; which one it shows depends
// on the random sequence.
void checkBannerEntries(Findings &findings, const ControlList &list, const QString &file, int count)
{
    QList<std::pair<QByteArray, QByteArray>> shownEntries;
    for (int e : PickableBannerEntries(count)) {
        const QByteArray key = BannerEntryKey(e);
        const int at = list.FindLine(key);
        if (at < 0)
            findings.warning(file, 1,
                             QStringLiteral("no %1 line: when entry %2 is picked the slot takes "
                                            "line 1 as its picture and line 2 as its target")
                                 .arg(q(key))
                                 .arg(e));
        BannerEntry entry;
        try {
            entry = ReadBannerEntry(list, e);
        } catch (const QraxError &x) {
            findings.error(file, at >= 0 ? at + 1 : 0,
                           QStringLiteral("entry %1 lacks its %2 line: when it is picked, "
                                          "start-up fails with \"%3\"")
                               .arg(e)
                               .arg(at + 1 >= list.LineCount() ? QStringLiteral("picture")
                                                               : QStringLiteral("target"),
                                    x.message()));
            continue;
        }
        shownEntries << std::make_pair(entry.picture, entry.target);
        checkShownEntry(findings, file, at, entry);
    }
    if (count >= 2) checkLastEntry(findings, list, file, count, shownEntries);
}

} // namespace

void checkBanners(CheckContext &c)
{
    for (int k = 1; k <= 3; ++k) {
        const QString name = BannerFile(k);
        ControlList &list = c.bannerLists[static_cast<size_t>(k)];
        c.findings.setInStartup(true);
        if (!load(c.findings, list, name)) continue;
        const int count = HighestBannerEntry(list, 0);
        c.bannerCounts[static_cast<size_t>(k)] = count;
        checkBannerKeyLines(c.findings, list, shown(name));
        // Which entry the slot shows depends on the random sequence.
        c.findings.setInStartup(false);
        checkBannerEntries(c.findings, list, shown(name), count);
    }
    c.findings.setInStartup(true);
}
