// The feature files: the catalogue start-up builds from them, the page each
// one opens, and the tab strip rows of their entries.
#include "passes.h"
#include "reading.h"

#include "data/discfiles.h"
#include "data/featurekeys.h"
#include "data/striplayout.h"
#include "platform/base/errors.h"
#include "platform/base/text.h"
#include "platform/disc/discpath.h"

namespace {

// The text blocks of a feature file; an action's begin key has a value that
// the page reads.
struct Block {
    // Refers to the entry in the shared key tables instead of copying it, so a Block must not
    // outlive the table it points into.
    const TextBlock &keys;
    bool action;
};
QList<Block> textBlocks()
{
    // The feature's own text is the one block whose begin key carries no value, so the last-line
    // test in checkTextBlocks passes over it.
    QList<Block> blocks{{kFeatureText, false}};
    for (const TextBlock &block : kActionTexts)
        blocks << Block{block, true};
    return blocks;
}

void checkTextBlocks(Findings &findings, const ControlList &featureFile, const QString &name)
{
    const QString file = shown(name);
    for (const Block &block : textBlocks()) {
        const QByteArray begin = block.keys.beginKey, end = block.keys.endKey;
        const int b = featureFile.FindLine(begin);
        const int e = featureFile.FindLine(end);
        if (b >= 0 && e >= 0 && e < b)
            findings.warning(file, e + 1,
                             QStringLiteral("%1 stands before %2 (line %3): the text block is "
                                            "empty")
                                 .arg(q(end), q(begin))
                                 .arg(b + 1));
        else if (b < 0 && e >= 0)
            findings.warning(file, e + 1,
                             QStringLiteral("no %1 line: the text block runs from line 1 of the "
                                            "file")
                                 .arg(q(begin)));
        else if (b >= 0 && e < 0)
            findings.warning(file, b + 1,
                             QStringLiteral("no %1 line: the text block is empty").arg(q(end)));
        // The value of a key is the line after it, so a begin key on the last line has none and
        // ValueOf throws. This is tested apart from the order of the two keys, so one block can
        // give both a warning and an error.
        if (block.action && b >= 0) {
            try {
                featureFile.ValueOf(begin);
            } catch (const QraxError &x) {
                findings.error(file, b + 1,
                               QStringLiteral("%1 is the last line: showing its text fails with "
                                              "\"%2\"")
                                   .arg(q(begin), x.message()));
            }
        }
    }
}

// The picture a page shows, which also gives the launcher window its size;
// no size when the page does not open.
struct PagePicture {
    // Stays empty when the file has no picture value, and checkPageKeys then skips the launcher
    // window check.
    std::optional<QSize> window;
    QString name;
    int line = 0;
};

// The value of a page key: what it names must be on the disc and work.
void checkPageValue(Findings &findings, const QString &file, int line, const PageKey &key,
                    const QByteArray &text, LaunchListSeen &longest)
{
    // Receives no "*NONE" value, because checkPageKeys drops those first. The launch list case
    // also updates the longest list, which is judged after all keys have been seen.
    switch (key.value) {
    case PageValue::Picture: {
        const QString path = FeaturePictureFile(text);
        if (!DiscPath::fileExists(path))
            findings.warning(file, line,
                             QStringLiteral("feature picture %1 is missing: the page shows the "
                                            "built-in picture")
                                 .arg(shown(path)));
        break;
    }
    case PageValue::Address: checkTarget(findings, file, line, text); break;
    case PageValue::LaunchList:
        checkLaunchList(findings, file, line, key.key, text, longest);
        break;
    case PageValue::Video: checkVideo(findings, file, line, text); break;
    }
}

// Every valued key the open page reads, and the launcher window of the
// page's longest launch list.
void checkPageKeys(Findings &findings, const ControlList &featureFile, const QString &name)
{
    const QString file = shown(name);
    PagePicture shownPicture;
    LaunchListSeen longest;
    for (const PageKey &key : PageKeys()) {
        const std::optional<QByteArray> text = value(findings, featureFile, name, key.key);
        if (!text) continue;
        const int line = valueLine(featureFile, key.key);
        // Must stand before the "*NONE" test below, because that name too decides which picture,
        // and so which window size, the page gets.
        if (key.value == PageValue::Picture) {
            // The page looks for the file whatever the name, "*NONE" too.
            const QString path = FeaturePictureFile(*text);
            shownPicture.line = line;
            if (DiscPath::fileExists(path)) {
                shownPicture.window = picture(findings, path, false);
                shownPicture.name = QStringLiteral("feature picture ") + shown(path);
            } else {
                // The built-in picture is a square of fixed size, so the launcher window can be
                // checked even when the named file is missing.
                shownPicture.window = QSize(kDefaultFeaturePictureSize, kDefaultFeaturePictureSize);
                shownPicture.name = QStringLiteral("the built-in picture");
            }
        }
        if (*text == kNone) continue;
        checkPageValue(findings, file, line, key, *text, longest);
    }
    checkTextBlocks(findings, featureFile, name);
    // Waits for the end of the key loop: only then is the longest launch list known, and the
    // picture key may come before or after the list keys.
    if (shownPicture.window)
        checkLauncherWindow(findings, file, shownPicture.line, shownPicture.name,
                            *shownPicture.window, longest);
}

} // namespace

void checkCatalogue(CheckContext &c)
{
    for (int n = 0; n < c.spriteCount; ++n) {
        // A missing file is passed over only when the count was guessed from the files. With a
        // count from the control file, a gap goes on to AddFeature and its failure is reported as
        // an error.
        if (c.countUnknown && !DiscPath::fileExists(FeatureFile(n))) continue;
        try {
            c.catalogue.AddFeature(n);
        } catch (const QraxError &e) {
            c.findings.error(shown(FeatureFile(n)), 0,
                             QStringLiteral("feature %1's file is missing; start-up fails with "
                                            "\"%2\"")
                                 .arg(n)
                                 .arg(e.message()));
        }
    }
}

void checkPages(CheckContext &c)
{
    // Start-up is over here, so an error from this pass or the strip and music passes after it is
    // not taken as the place where start-up stops.
    c.findings.setInStartup(false);
    for (int n = 0; n < c.spriteCount; ++n) {
        const QString name = FeatureFile(n);
        ControlList featureFile{ControlList::Strict};
        if (!DiscPath::fileExists(name)) continue; // reported with the catalogue
        try {
            featureFile.LoadLines(name);
        } catch (const QraxError &) {
            continue;
        }
        checkKeyForms(c.findings, featureFile, name, FeatureFileKeys());
        // The title is read as the catalogue reads it: leniently.
        ControlList lenient{ControlList::Lenient};
        // Reuses the lines already loaded, so the two lists differ in how they read a value and
        // not in what they hold.
        lenient.setLines(featureFile.lines());
        // The returned title is dropped; the call is made for the findings it reports.
        value(c.findings, lenient, name, kFeatureTitle);
        checkPageKeys(c.findings, featureFile, name);

        bool listed = false;
        // Looks through the five sections for an entry that carries this feature's number. An
        // entry without a number compares unequal to every n, so it can't count as a listing.
        for (int k = 1; k <= 5; ++k)
            for (const QByteArray &entry : c.catalogue.section(k).lines())
                listed = listed || EntryFeatureNumber(entry) == n;
        if (!listed)
            c.findings.warning(shown(name), valueLine(featureFile, kFeatureTitle) - 1,
                               QStringLiteral("feature %1 is in no section of the tab strip: "
                                              "only its sprite leads to its page")
                                   .arg(n));
    }
}

void checkStrip(CheckContext &c)
{
    // The first argument has one digit for each section, "1" for open and "0" for closed. This
    // layout has all five open and is the tightest case; it is compared below with one where a
    // single section is open.
    const StripLayout all = LayOutTabStrip("11111", c.catalogue);
    for (int k = 1; k <= 5; ++k) {
        const ControlList &lines = c.catalogue.section(k);
        if (lines.LineCount() == 0) continue;
        QByteArray open = "00000";
        // Sections count from 1 and the digits from 0, so section 3 gives "00100".
        open[k - 1] = '1';
        // The best case: only this section open, the ones above it closed.
        const StripLayout alone = LayOutTabStrip(open, c.catalogue);
        int hiddenWhenAllOpen = 0;
        QString firstHidden;
        for (int j = 0; j < lines.LineCount(); ++j) {
            const QByteArray entry = lines.LineAt(j);
            const std::optional<int> n = EntryFeatureNumber(entry);
            // An entry without a readable feature number is reported against the file of feature
            // 0.
            const QString file = shown(FeatureFile(n.value_or(0)));
            // Being out of reach with only its own section open is the graver case and is tested
            // first, so an entry gets either its own warning or a place in the section's count,
            // never both.
            if (!alone.rows.lines().contains(entry)) {
                c.findings.warning(file, 0,
                                   QStringLiteral("the %1 entry %2 lies below the tab strip (its "
                                                  "line starts at y %3 of %4): it can never be "
                                                  "chosen there")
                                       .arg(fromCp1252(kSectionCaptions[k - 1]), q(entry.mid(3)))
                                       .arg(alone.lineTops[static_cast<size_t>(k - 1)][j])
                                       .arg(kStripHeight));
            } else if (!all.rows.lines().contains(entry)) {
                // The increment comes after the comparison, so the file is stored for the first
                // hidden entry alone. With three hidden entries the count ends at 3 and the note
                // below names the first one's file.
                if (hiddenWhenAllOpen++ == 0) firstHidden = file;
            }
        }
        if (hiddenWhenAllOpen > 0)
            c.findings.note(firstHidden, 0,
                            QStringLiteral("with every section open, %1 entries of %2 from here "
                                           "on lie below the tab strip; closing sections above "
                                           "them brings them back")
                                .arg(hiddenWhenAllOpen)
                                .arg(fromCp1252(kSectionCaptions[k - 1])));
    }
}
