/*
 * Turns the errors that LoadLines, ValueOf and LoadBitmap raise into findings, so that a caller
 * gets false or an empty optional and can go on checking. A control file passes through load
 * first; the key functions then work on the filled list. Lines in a list count from 0 but lines in
 * a finding from 1, with 0 for the file as a whole. No state is kept between calls: everything
 * found goes into the Findings passed in.
 */
#include "reading.h"

#include "platform/base/errors.h"
#include "platform/base/text.h"
#include "platform/disc/discpath.h"
#include "platform/formats/bitmaps.h"

#include <QFileInfo>
#include <QHash>

bool load(Findings &findings, ControlList &list, const QString &name)
{
    try {
        list.LoadLines(name);
        return true;
    } catch (const QraxError &e) {
        // On a folder disc, a FIFO, device or socket is there but unreadable.
        const bool there = DiscPath::stat(name).has_value() ||
                           (!DiscPath::onImage() && QFileInfo::exists(DiscPath::resolve(name)));
        // The finding tells a file that is there but cannot be read from one that is missing, as
        // the remedy differs, and adds the message the front-end would show.
        findings.error(
            shown(name), 0,
            QStringLiteral("%1; the front-end fails with \"%2\"")
                .arg(there ? QStringLiteral("not a readable file") : QStringLiteral("missing"),
                     e.message()));
        return false;
    }
}

// Looks up the key itself before it asks for the value, because ValueOf alone does not tell a
// found key from a missing one. An empty optional means that the read raised; an empty text is a
// valid result.
std::optional<QByteArray> value(Findings &findings, const ControlList &list, const QString &name,
                                const QByteArray &key)
{
    const QString file = shown(name);
    const int at = list.FindLine(key);
    if (at < 0 && list.LineCount() > 0)
        findings.warning(file, 1,
                         QStringLiteral("no %1 line: the front-end takes line 1 (%2) as its value")
                             .arg(q(key), q(list.LineAt(0))));
    try {
        const QByteArray text = list.ValueOf(key);
        // Reached when the list gives an empty value past its end instead of raising. In a list of
        // 5 lines, a key at index 4 has its value at index 5, which is not there.
        if (at >= 0 && at + 1 >= list.LineCount())
            findings.warning(file, at + 1,
                             QStringLiteral("%1 is the last line: its value is empty").arg(q(key)));
        return text;
    } catch (const QraxError &e) {
        // A key that was found can only lack its value line, while a failed read without a key is
        // put down to an empty file.
        if (at >= 0)
            findings.error(
                file, at + 1,
                QStringLiteral("%1 is the last line: reading its value fails with \"%2\"")
                    .arg(q(key), e.message()));
        else
            findings.error(file, 0,
                           QStringLiteral("the file is empty: reading %1 fails with \"%2\"")
                               .arg(q(key), e.message()));
        return std::nullopt;
    }
}

int valueLine(const ControlList &list, const QByteArray &key)
{
    const int at = list.FindLine(key);
    return at >= 0 ? at + 2 : 1;
}

namespace {

// A key line (one of `keys`, ignoring case) written again: the front-end
// reads only the first.
void checkRepeat(Findings &findings, const QString &file, const QList<QByteArray> &lines, int i,
                 int first)
{
    const QByteArray &line = lines[i];
    // Both places are list indexes, so the messages add one to each. Exact repeats and case
    // variants get different words because the second kind is easy to overlook.
    if (lines[first] == line)
        findings.warning(file, i + 1,
                         QStringLiteral("%1 repeats line %2; the front-end reads only the first")
                             .arg(q(line))
                             .arg(first + 1));
    else
        findings.warning(file, i + 1,
                         QStringLiteral("%1 differs only in letter case from %2 on line %3; the "
                                        "front-end reads only the first")
                             .arg(q(line), q(lines[first]))
                             .arg(first + 1));
}

} // namespace

void checkKeyForms(Findings &findings, const ControlList &list, const QString &name,
                   const QList<QByteArray> &keys)
{
    const QString file = shown(name);
    // Maps a key, spelled as in `keys`, to the index of its first line, so that variants in letter
    // case share one entry.
    QHash<QByteArray, int> first;
    const QList<QByteArray> &lines = list.lines();
    for (int i = 0; i < lines.size(); ++i) {
        const QByteArray &line = lines[i];
        // Other lines are passed over, so a plain value or text is not compared with the keys.
        if (!line.startsWith('*') && !line.startsWith(' ')) continue;
        const auto key = std::find_if(keys.begin(), keys.end(), [&](const QByteArray &k) {
            return equalsIgnoreCase(line, k);
        });
        if (key != keys.end()) {
            const auto seen = first.constFind(*key);
            if (seen == first.constEnd())
                first.insert(*key, i);
            else
                checkRepeat(findings, file, lines, i, *seen);
            continue;
        }
        const QByteArray bare = trimmedRight(line).trimmed();
        // Nothing was trimmed, so white space is not why this line matched no key.
        if (bare == line) continue;
        for (const QByteArray &k : keys) {
            if (equalsIgnoreCase(bare, k)) {
                findings.warning(
                    file, i + 1,
                    QStringLiteral("%1 has white space around it, so it is not the key %2")
                        .arg(q(line), q(k)));
                // One warning for a line is enough, even if several keys would match.
                break;
            }
        }
    }
}

// Loads the whole picture but keeps only its size. `startup` changes nothing but the words that
// say when the failure would show.
std::optional<QSize> picture(Findings &findings, const QString &name, bool startup)
{
    try {
        return LoadBitmap(name).size();
    } catch (const QraxError &e) {
        const bool there = DiscPath::fileExists(name);
        findings.error(shown(name), 0,
                       QStringLiteral("%1; %2 \"%3\"")
                           .arg(there ? QStringLiteral("not a picture the front-end can read")
                                      : QStringLiteral("missing"),
                                startup ? QStringLiteral("start-up fails with")
                                        : QStringLiteral("opening the page fails with"),
                                e.message()));
        return std::nullopt;
    }
}

QByteArray trimmedRight(const QByteArray &line)
{
    qsizetype end = line.size();
    // The test for end > 0 comes first, so a line of nothing but spaces and tabs shrinks to an
    // empty one without a read before its start. White space at the front is kept.
    while (end > 0 && (line[end - 1] == ' ' || line[end - 1] == '\t'))
        --end;
    return line.left(end);
}
