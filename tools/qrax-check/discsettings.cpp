// The settings file and the control file of the views, as start-up reads
// them first.
#include "passes.h"
#include "reading.h"

#include "data/discfiles.h"
#include "data/featurekeys.h"
#include "data/scenepictures.h"
#include "data/startlayout.h"
#include "platform/base/errors.h"
#include "platform/base/text.h"
#include "platform/disc/discpath.h"

namespace {

// Where the control file gives no feature count: features 0 up to the last
// feature file on the disc are checked.
void countFeatureFiles(CheckContext &c, const QString &controlFile)
{
    // The count is the highest feature number found plus one, not the number of files. With only
    // the files of features 0 and 4 present it ends as 5, and countUnknown lets checkCatalogue
    // skip the gaps 1 to 3 instead of reporting them.
    c.countUnknown = true;
    c.spriteCount = 0;
    for (int n = 0; n < kMaxFeatures; ++n)
        if (DiscPath::fileExists(FeatureFile(n))) c.spriteCount = n + 1;
    c.findings.note(controlFile, 0,
                    QStringLiteral("the feature count cannot be read: the checker goes on with the "
                                   "feature files on the disc (%1)")
                        .arg(c.spriteCount));
}

// "*spritecount": a number the front-end clamps to the sprite table; false
// when it cannot be read at all.
bool checkSpriteCount(CheckContext &c, const ControlList &ctr, const QString &name)
{
    const std::optional<QByteArray> text = value(c.findings, ctr, name, kSpriteCount);
    if (!text) return false;
    const QString file = shown(name);
    const int line = valueLine(ctr, kSpriteCount);
    try {
        const qint32 count = StrToInt(*text);
        // StrToInt has already thrown for text that is no number, so the raw count is at hand for
        // the range test while the context gets the count the front-end would use. An out-of-range
        // number still returns true: it is reported, but countUnknown stays false and no files are
        // counted.
        c.spriteCount = FeatureCountOf(ctr);
        if (count < 0 || count > kMaxFeatures)
            c.findings.error(file, line,
                             QStringLiteral("\"*spritecount\" is %1, outside 0 ... %2: the "
                                            "front-end shows %3 features")
                                 .arg(count)
                                 .arg(kMaxFeatures)
                                 .arg(c.spriteCount));
        return true;
    } catch (const QraxError &e) {
        c.findings.error(file, line, QStringLiteral("\"*spritecount\": %1").arg(e.message()));
        return false;
    }
}

// The placement methods: "-1" or a number.
void checkMethods(Findings &findings, const ControlList &ctr, const QString &name)
{
    for (const char *key : {kXMethod, kYMethod, kBgYMethod}) {
        const std::optional<QByteArray> text = value(findings, ctr, name, key);
        // The random method is accepted before the number test. For other texts StrToInt is called
        // just for its exception, and the number itself is dropped.
        if (!text || RandomPlacement(*text)) continue;
        try {
            StrToInt(*text);
        } catch (const QraxError &e) {
            findings.error(shown(name), valueLine(ctr, key),
                           QStringLiteral("\"%1\": %2").arg(QLatin1String(key), e.message()));
        }
    }
}

// The key colours of the features' sprite pictures and the background
// sprites.
void checkKeyColours(CheckContext &c, const ControlList &ctr, const QString &name)
{
    // The last argument is the start of a clause that the message finishes, so it must carry its
    // own verb: "feature 3's pictures are" becomes "feature 3's pictures are keyed black".
    const auto keyRule = [&](const QByteArray &key, const QString &what) {
        const std::optional<QByteArray> text = value(c.findings, ctr, name, key);
        if (text && KeyFallsBackToBlack(*text))
            c.findings.warning(shown(name), valueLine(ctr, key),
                               QStringLiteral("%1 is %2, neither \"opaque\" nor one of the "
                                              "eighteen colour names: %3 keyed black")
                                   .arg(q(key), q(*text), what));
    };
    // Runs over the count in the context, so that count must be settled before this function is
    // called.
    for (int n = 0; n < c.spriteCount; ++n)
        keyRule(XprKey(n), QStringLiteral("feature %1's pictures are").arg(n));
    for (int n = 0; n < 3; ++n)
        keyRule(BgXprKey(n), QStringLiteral("background sprite %1 is").arg(n));
}

} // namespace

void checkSettings(CheckContext &c)
{
    const QString name = QLatin1String(kDefaultSettingsFile);
    // Only a note, because the checks below read the disc's own file whichever one this machine
    // would use.
    if (SettingsFile() != name)
        c.findings.note(SettingsFile(), 0,
                        QStringLiteral("on this machine the front-end reads its settings here "
                                       "instead of the disc's %1; the checker checks the disc's "
                                       "file")
                            .arg(shown(name)));
    ControlList settingsFile{ControlList::Strict};
    if (!load(c.findings, settingsFile, name)) return;
    const QList<QByteArray> keys = {kCdMusic, kUseGrid};
    checkKeyForms(c.findings, settingsFile, name, keys);
    for (const QByteArray &key : keys) {
        const std::optional<QByteArray> text = value(c.findings, settingsFile, name, key);
        // Catches a value that was meant as yes but is not taken as one: SwitchedOn refuses it,
        // yet it equals "yes" once outer spaces and letter case are ignored. A plain "no" gives no
        // warning, since it does what it says.
        if (text && !SwitchedOn(*text) && equalsIgnoreCase(text->trimmed(), "yes"))
            c.findings.warning(
                shown(name), valueLine(settingsFile, key),
                QStringLiteral("%1 is %2, which is not \"yes\": the %3 is off")
                    .arg(q(key), q(*text),
                         key == kCdMusic ? QStringLiteral("music") : QStringLiteral("grid")));
    }
    bool musicOff = false;
    try {
        // Fills the context's settings through the front-end's own loader, apart from the strict
        // list used for the checks above. When that list could not be loaded, the early return
        // leaves the settings at their defaults.
        c.settings.loadFrom(name, musicOff);
    } catch (const QraxError &) {
        // Reported with its line by the checks of the two files.
    }
}

void checkControlFile(CheckContext &c)
{
    const QString name = QLatin1String(kControlFile);
    ControlList ctr{ControlList::Strict};
    // Without a control file there are no methods or key colours to check, but the later passes
    // still need a feature count, so it is taken from the files before leaving.
    if (!load(c.findings, ctr, name)) {
        countFeatureFiles(c, shown(name));
        return;
    }
    checkKeyForms(c.findings, ctr, name, ControlFileKeys());
    // Comes before the key colours, which are checked once per counted feature. Either branch
    // leaves a usable count in the context.
    if (!checkSpriteCount(c, ctr, name)) countFeatureFiles(c, shown(name));
    checkMethods(c.findings, ctr, name);
    checkKeyColours(c, ctr, name);
}
