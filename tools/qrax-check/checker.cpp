#include "checker.h"

#include "videosniff.h"

#include "data/bannerentries.h"
#include "data/discfiles.h"
#include "data/featurekeys.h"
#include "data/launchergeometry.h"
#include "data/launchlist.h"
#include "data/random.h"
#include "data/scenepictures.h"
#include "data/startlayout.h"
#include "data/striplayout.h"
#include "data/targets.h"
#include "platform/disc/discpath.h"
#include "platform/base/errors.h"
#include "platform/formats/bitmaps.h"
#include "platform/base/text.h"
#include "platform/formats/wavstream.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QHash>
#include <QImageReader>

namespace {

// The text blocks of a feature file; an action's begin key has a value that
// the page reads.
struct Block {
    const TextBlock &keys;
    bool action;
};
QList<Block> textBlocks()
{
    QList<Block> blocks{{kFeatureText, false}};
    for (const TextBlock &block : kActionTexts)
        blocks << Block{block, true};
    return blocks;
}

// A disc name as it is found on the disc (folders and file in their real
// letter case), or as named where nothing is found.
QString shown(const QString &name)
{
    return DiscPath::shownName(name);
}

// Disc text in quotes for a message, shortened when long.
QString q(const QByteArray &text)
{
    QString shownText = fromCp1252(text);
    if (shownText.size() > 60) shownText = shownText.left(57) + QStringLiteral("...");
    return QLatin1Char('"') + shownText + QLatin1Char('"');
}

QByteArray trimmedRight(const QByteArray &line)
{
    qsizetype end = line.size();
    while (end > 0 && (line[end - 1] == ' ' || line[end - 1] == '\t'))
        --end;
    return line.left(end);
}

// 1-based line of a key's value, or 1 (the line taken) when the key is missing.
int valueLine(const ControlList &list, const QByteArray &key)
{
    const int at = list.FindLine(key);
    return at >= 0 ? at + 2 : 1;
}

// Text that a disc author meant as a web address.
bool looksLikeAddress(const QByteArray &text)
{
    const QByteArray lower = text.toLower();
    return lower.contains("://") || lower.startsWith("www.") || lower.startsWith("mailto:") ||
           lower.startsWith("ftp.") || lower.startsWith("http:") || lower.startsWith("https:");
}

// The entries a banner slot can show with `count` entries (PickBannerEntry).
QList<int> pickableEntries(int count)
{
    QList<int> entries;
    for (int e = 1; e <= std::max(1, count - 1); ++e)
        entries << e;
    return entries;
}

} // namespace

QString Finding::text() const
{
    static const char *const names[] = {"note", "warning", "error"};
    QString where = file;
    if (line > 0) where += QLatin1Char(':') + QString::number(line);
    return where + QStringLiteral(": ") + QLatin1String(names[severity]) + QStringLiteral(": ") +
           message;
}

bool DiscChecker::isDisc()
{
    for (const char *folder : {"Engine", "Database"})
        if (DiscPath::folderExists(QLatin1String(folder))) return true;
    return false;
}

int DiscChecker::count(Finding::Severity severity) const
{
    return static_cast<int>(
        std::count_if(m_findings.begin(), m_findings.end(),
                      [&](const Finding &f) { return f.severity == severity; }));
}

void DiscChecker::report(Finding::Severity severity, const QString &file, int line,
                         const QString &message)
{
    Finding finding{file, line, severity, message};
    if (severity == Finding::Error && m_inStartup && !m_startupStop) m_startupStop = finding;
    m_findings << finding;
}

void DiscChecker::error(const QString &file, int line, const QString &message)
{
    report(Finding::Error, file, line, message);
}

void DiscChecker::warning(const QString &file, int line, const QString &message)
{
    report(Finding::Warning, file, line, message);
}

void DiscChecker::note(const QString &file, int line, const QString &message)
{
    report(Finding::Note, file, line, message);
}

bool DiscChecker::load(ControlList &list, const QString &name)
{
    try {
        list.LoadLines(name);
        return true;
    } catch (const QraxError &e) {
        // On a folder disc, a FIFO, device or socket is there but unreadable.
        const bool there = DiscPath::stat(name).has_value() ||
                           (!DiscPath::onImage() && QFileInfo::exists(DiscPath::resolve(name)));
        error(shown(name), 0,
              QStringLiteral("%1; the front-end fails with \"%2\"")
                  .arg(there ? QStringLiteral("not a readable file") : QStringLiteral("missing"),
                       e.message()));
        return false;
    }
}

std::optional<QByteArray> DiscChecker::value(const ControlList &list, const QString &name,
                                             const QByteArray &key)
{
    const QString file = shown(name);
    const int at = list.FindLine(key);
    if (at < 0 && list.LineCount() > 0)
        warning(file, 1,
                QStringLiteral("no %1 line: the front-end takes line 1 (%2) as its value")
                    .arg(q(key), q(list.LineAt(0))));
    try {
        const QByteArray text = list.ValueOf(key);
        if (at >= 0 && at + 1 >= list.LineCount())
            warning(file, at + 1,
                    QStringLiteral("%1 is the last line: its value is empty").arg(q(key)));
        return text;
    } catch (const QraxError &e) {
        if (at >= 0)
            error(file, at + 1,
                  QStringLiteral("%1 is the last line: reading its value fails with \"%2\"")
                      .arg(q(key), e.message()));
        else
            error(file, 0,
                  QStringLiteral("the file is empty: reading %1 fails with \"%2\"")
                      .arg(q(key), e.message()));
        return std::nullopt;
    }
}

void DiscChecker::checkKeyForms(const ControlList &list, const QString &name,
                                const QList<QByteArray> &keys)
{
    const QString file = shown(name);
    QHash<QByteArray, int> first;
    const QList<QByteArray> &lines = list.lines();
    for (int i = 0; i < lines.size(); ++i) {
        const QByteArray &line = lines[i];
        if (!line.startsWith('*') && !line.startsWith(' ')) continue;
        bool matched = false;
        for (const QByteArray &key : keys) {
            if (!equalsIgnoreCase(line, key)) continue;
            matched = true;
            const auto seen = first.constFind(key);
            if (seen == first.constEnd()) {
                first.insert(key, i);
            } else if (lines[*seen] == line) {
                warning(file, i + 1,
                        QStringLiteral("%1 repeats line %2; the front-end reads only the first")
                            .arg(q(line))
                            .arg(*seen + 1));
            } else {
                warning(file, i + 1,
                        QStringLiteral("%1 differs only in letter case from %2 on line %3; the "
                                       "front-end reads only the first")
                            .arg(q(line), q(lines[*seen]))
                            .arg(*seen + 1));
            }
            break;
        }
        if (matched) continue;
        const QByteArray bare = trimmedRight(line).trimmed();
        if (bare == line) continue;
        for (const QByteArray &key : keys) {
            if (equalsIgnoreCase(bare, key)) {
                warning(file, i + 1,
                        QStringLiteral("%1 has white space around it, so it is not the key %2")
                            .arg(q(line), q(key)));
                break;
            }
        }
    }
}

std::optional<QSize> DiscChecker::picture(const QString &name, bool startup)
{
    try {
        return LoadBitmap(name).size();
    } catch (const QraxError &e) {
        const bool there = DiscPath::fileExists(name);
        error(shown(name), 0,
              QStringLiteral("%1; %2 \"%3\"")
                  .arg(there ? QStringLiteral("not a picture the front-end can read")
                             : QStringLiteral("missing"),
                       startup ? QStringLiteral("start-up fails with")
                               : QStringLiteral("opening the page fails with"),
                       e.message()));
        return std::nullopt;
    }
}

void DiscChecker::checkTarget(const QString &file, int line, const QByteArray &target)
{
    switch (OpenTargetKind(target)) {
    case TargetKind::Nothing:
        warning(file, line, QStringLiteral("the target is empty: a click on it does nothing"));
        return;
    case TargetKind::Address: return;
    case TargetKind::DiscProgram: break;
    }
    if (looksLikeAddress(target)) {
        warning(file, line,
                QStringLiteral("target %1 looks like a web address but runs as \"Exes/%2\": only "
                               "\"h\" + three letters + \"://\" and \"ftp:/\", in lower case, "
                               "open as addresses")
                    .arg(q(target), fromCp1252(target)));
    } else if (!DiscPath::fileExists(DiscProgramFile(target))) {
        warning(file, line,
                QStringLiteral("target %1 names no file under Exes/: a click on it opens nothing")
                    .arg(q(target)));
    }
}

void DiscChecker::checkLaunchList(const QString &file, int line, const QByteArray &key,
                                  const QByteArray &text)
{
    const QList<LaunchItem> items = SplitLaunchItems(text);
    if (items.isEmpty()) {
        warning(file, line,
                QStringLiteral("%1 is an empty launch list: the launcher opens with no buttons")
                    .arg(q(key)));
        return;
    }
    // Unquoted items with only white space between them: a name or target
    // with spaces that the list cuts into several items.
    for (int i = 0; i < items.size();) {
        int j = i;
        while (j + 1 < items.size() && !items[j].quoted && !items[j].commaAfter &&
               !items[j + 1].quoted)
            ++j;
        if (j > i) {
            QStringList pieces;
            for (int k = i; k <= j; ++k)
                pieces << q(items[k].text);
            warning(file, line,
                    QStringLiteral("%1: the unquoted text %2 is cut at white space into the "
                                   "items %3; write a name with spaces between double quotes")
                        .arg(q(key),
                             q(QByteArrayList([&] {
                                   QByteArrayList words;
                                   for (int k = i; k <= j; ++k)
                                       words << items[k].text;
                                   return words;
                               }())
                                   .join(' ')),
                             pieces.join(QStringLiteral(", "))));
        }
        i = j + 1;
    }

    ControlList names{ControlList::Strict}, targets{ControlList::Strict};
    QList<QByteArray> texts;
    for (const LaunchItem &item : items)
        texts << item.text;
    SplitNamesAndTargets(texts, names, targets);
    if (items.size() % 2 != 0) {
        // The last button reads a target that is not there.
        try {
            targets.LineAt(names.LineCount() - 1);
        } catch (const QraxError &e) {
            error(file, line,
                  QStringLiteral("%1 has an odd number of items (%2): the last name %3 has no "
                                 "target, and its button fails with \"%4\"")
                      .arg(q(key))
                      .arg(items.size())
                      .arg(q(items.last().text), e.message()));
        }
    }
    if (names.LineCount() > LauncherGeometry::kButtons)
        warning(file, line,
                QStringLiteral("%1 has %2 names: the launcher shows ten buttons, so %3 and the "
                               "names after it cannot be launched")
                    .arg(q(key))
                    .arg(names.LineCount())
                    .arg(q(names.LineAt(LauncherGeometry::kButtons))));
    // Each button's caption is cut at the button's right edge.
    const QFontMetrics caption(LauncherGeometry::CaptionFont());
    for (int k = 0; k < std::min(names.LineCount(), LauncherGeometry::kButtons); ++k) {
        const int width = caption.horizontalAdvance(fromCp1252(names.LineAt(k)));
        if (width > LauncherGeometry::kCaptionRoom)
            warning(file, line,
                    QStringLiteral("%1: the name %2 is %3 px wide in the launcher's caption font "
                                   "(DejaVu Sans, bold, %4 px), and a button has room for %5 px: "
                                   "its caption is cut")
                        .arg(q(key), q(names.LineAt(k)))
                        .arg(width)
                        .arg(LauncherGeometry::kCaptionPixels)
                        .arg(LauncherGeometry::kCaptionRoom));
    }
    if (m_launchList.names < names.LineCount())
        m_launchList = {key, line, static_cast<int>(names.LineCount())};
    for (const QByteArray &target : targets.lines())
        checkTarget(file, line, target);
}

void DiscChecker::checkLauncherWindow(const QString &file, int line, const QString &picture,
                                      QSize window)
{
    const int names = m_launchList.names;
    const int cut = LauncherGeometry::FirstCutButton(names, window);
    if (cut == 0) return;
    const QSize need = LauncherGeometry::ButtonsNeed(names);
    const int buttons = std::min(names, LauncherGeometry::kButtons);
    warning(file, line,
            QStringLiteral("%1 is %2x%3 and the launcher window takes its size: button %4 of %5 "
                           "(line %6) is cut; %7 %8x%9%10")
                .arg(picture)
                .arg(window.width())
                .arg(window.height())
                .arg(cut)
                .arg(q(m_launchList.key))
                .arg(m_launchList.line)
                .arg(buttons == 1 ? QStringLiteral("its button needs")
                                  : QStringLiteral("its %1 buttons need").arg(buttons))
                .arg(need.width())
                .arg(need.height())
                .arg(buttons >= LauncherGeometry::kScrollBarFrom
                         ? QStringLiteral(", the scroll bar included")
                         : QString()));
}

void DiscChecker::checkVideo(const QString &file, int line, const QByteArray &video)
{
    const QString name = VideoFile(video);
    const std::unique_ptr<QIODevice> bytes = DiscPath::open(name);
    if (!bytes) {
        warning(file, line,
                QStringLiteral("video %1 is missing: the video does not play").arg(shown(name)));
        return;
    }
    const VideoSniff sniff = SniffVideo(*bytes);
    if (sniff.container.isEmpty()) {
        warning(file, line,
                QStringLiteral("video %1 is not in a container the media layer opens (AVI, Ogg, "
                               "Matroska/WebM, MP4/QuickTime, MPEG program stream): the "
                               "front-end shows an error instead")
                    .arg(shown(name)));
        return;
    }
    for (const QString &codec : sniff.unknownCodecs)
        warning(file, line,
                QStringLiteral("video %1 (%2) uses codec %3, for which no decoder is known: it "
                               "may not play")
                    .arg(shown(name), sniff.container, codec));
    const QString plugins = GStreamerPluginFolder();
    if (plugins.isEmpty()) return;
    for (const QString &plugin : sniff.plugins)
        if (!QFileInfo::exists(plugins + QLatin1Char('/') + plugin))
            warning(file, line,
                    QStringLiteral("video %1 (%2: %3) needs the GStreamer plugin %4, which is not "
                                   "installed here: the front-end shows an error instead")
                        .arg(shown(name), sniff.container, sniff.codecs.join(QStringLiteral(", ")),
                             plugin));
}

void DiscChecker::checkTextBlocks(const ControlList &fbox, const QString &name)
{
    const QString file = shown(name);
    for (const Block &block : textBlocks()) {
        const QByteArray begin = block.keys.beginKey, end = block.keys.endKey;
        const int b = fbox.FindLine(begin);
        const int e = fbox.FindLine(end);
        if (b >= 0 && e >= 0 && e < b)
            warning(file, e + 1,
                    QStringLiteral("%1 stands before %2 (line %3): the text block is empty")
                        .arg(q(end), q(begin))
                        .arg(b + 1));
        else if (b < 0 && e >= 0)
            warning(file, e + 1,
                    QStringLiteral("no %1 line: the text block runs from line 1 of the file")
                        .arg(q(begin)));
        else if (b >= 0 && e < 0)
            warning(file, b + 1, QStringLiteral("no %1 line: the text block is empty").arg(q(end)));
        if (block.action && b >= 0) {
            try {
                fbox.ValueOf(begin);
            } catch (const QraxError &x) {
                error(file, b + 1,
                      QStringLiteral("%1 is the last line: showing its text fails with \"%2\"")
                          .arg(q(begin), x.message()));
            }
        }
    }
}

void DiscChecker::checkSettings()
{
    const QString name = QLatin1String(kDefaultSettingsFile);
    if (SettingsFile() != name)
        note(SettingsFile(), 0,
             QStringLiteral("on this machine the front-end reads its settings here instead of "
                            "the disc's %1; the checker checks the disc's file")
                 .arg(shown(name)));
    ControlList cfig{ControlList::Strict};
    if (!load(cfig, name)) return;
    const QList<QByteArray> keys = {kCdMusic, kUseGrid};
    checkKeyForms(cfig, name, keys);
    for (const QByteArray &key : keys) {
        const std::optional<QByteArray> text = value(cfig, name, key);
        if (text && *text != "yes" && equalsIgnoreCase(text->trimmed(), "yes"))
            warning(shown(name), valueLine(cfig, key),
                    QStringLiteral("%1 is %2, which is not \"yes\": the %3 is off")
                        .arg(q(key), q(*text),
                             key == kCdMusic ? QStringLiteral("music") : QStringLiteral("grid")));
    }
    bool musicOff = false;
    try {
        m_settings.LoadSettingsFrom(name, musicOff);
    } catch (const QraxError &) {
        // Reported with its line by the checks of the two files.
    }
}

void DiscChecker::checkControlFile()
{
    const QString name = QLatin1String(kControlFile);
    const QString file = shown(name);
    ControlList ctr{ControlList::Strict};
    if (!load(ctr, name)) {
        countFeatureFiles(file);
        return;
    }
    checkKeyForms(ctr, name, ControlFileKeys());

    bool counted = false;
    if (const std::optional<QByteArray> text = value(ctr, name, kSpriteCount)) {
        const int line = valueLine(ctr, kSpriteCount);
        try {
            const qint32 count = StrToInt(*text);
            m_spriteCount = FeatureCountOf(ctr);
            counted = true;
            if (count < 0 || count > kMaxFeatures)
                error(file, line,
                      QStringLiteral("\"*spritecount\" is %1, outside 0 ... %2: the front-end "
                                     "shows %3 features")
                          .arg(count)
                          .arg(kMaxFeatures)
                          .arg(m_spriteCount));
        } catch (const QraxError &e) {
            error(file, line, QStringLiteral("\"*spritecount\": %1").arg(e.message()));
        }
    }
    if (!counted) countFeatureFiles(file);
    for (const char *key : {kXMethod, kYMethod, kBgYMethod}) {
        const std::optional<QByteArray> text = value(ctr, name, key);
        if (!text || *text == "-1") continue;
        try {
            StrToInt(*text);
        } catch (const QraxError &e) {
            error(file, valueLine(ctr, key),
                  QStringLiteral("\"%1\": %2").arg(QLatin1String(key), e.message()));
        }
    }
    const auto keyRule = [&](const QByteArray &key, const QString &what) {
        const std::optional<QByteArray> text = value(ctr, name, key);
        if (text && *text != "opaque" && !NamedColour(*text))
            warning(file, valueLine(ctr, key),
                    QStringLiteral("%1 is %2, neither \"opaque\" nor one of the eighteen colour "
                                   "names: %3 keyed black")
                        .arg(q(key), q(*text), what));
    };
    for (int n = 0; n < m_spriteCount; ++n)
        keyRule(XprKey(n), QStringLiteral("feature %1's pictures are").arg(n));
    for (int n = 0; n < 3; ++n)
        keyRule(BgXprKey(n), QStringLiteral("background sprite %1 is").arg(n));
}

void DiscChecker::countFeatureFiles(const QString &controlFile)
{
    m_countUnknown = true;
    m_spriteCount = 0;
    for (int n = 0; n < kMaxFeatures; ++n)
        if (DiscPath::fileExists(FeatureFile(n))) m_spriteCount = n + 1;
    note(controlFile, 0,
         QStringLiteral("the feature count cannot be read: the checker goes on with the feature "
                        "files on the disc (%1)")
             .arg(m_spriteCount));
}

void DiscChecker::checkCatalogue()
{
    for (int n = 0; n < m_spriteCount; ++n) {
        if (m_countUnknown && !DiscPath::fileExists(FeatureFile(n))) continue;
        try {
            m_catalogue.AddFeature(n);
        } catch (const QraxError &e) {
            error(shown(FeatureFile(n)), 0,
                  QStringLiteral("feature %1's file is missing; start-up fails with \"%2\"")
                      .arg(n)
                      .arg(e.message()));
        }
    }
}

void DiscChecker::checkScenePictures()
{
    const auto tooWide = [&](const QString &name, const std::optional<QSize> &size) {
        if (size && size->width() > -kPageSlideOutEnd)
            warning(shown(name), 0,
                    QStringLiteral("%1 px wide: the page slides out only %2 px, so the page never "
                                   "leaves the view and no other page can open")
                        .arg(size->width())
                        .arg(-kPageSlideOutEnd + 1));
    };
    // Each file once, in the order the start-up loads them.
    QHash<QString, std::optional<QSize>> sizes;
    for (const QString &name : ScenePictureFiles(m_spriteCount, m_settings.UseGrid))
        if (!sizes.contains(name)) sizes.insert(name, picture(name, true));
    for (int n = 0; n < m_spriteCount; ++n)
        m_normalSizes[static_cast<size_t>(n)] = sizes.value(SpritePictureFile(n)).value_or(QSize());
    for (int n = 0; n < 3; ++n)
        m_bgSizes[static_cast<size_t>(n)] = sizes.value(BackgroundSpriteFile(n)).value_or(QSize());
    for (int e = 0; e < kPagePictureCount; ++e)
        if (PagePictureSlidesOut(e))
            tooWide(QLatin1String(kPagePictureFiles[e]),
                    sizes.value(QLatin1String(kPagePictureFiles[e])));
    for (int n = 0; n < m_spriteCount; ++n)
        tooWide(TitleBannerFile(n), sizes.value(TitleBannerFile(n)));
}

void DiscChecker::checkBanners()
{
    for (int k = 1; k <= 3; ++k) {
        const QString name = BannerFile(k);
        ControlList &list = m_bannerLists[static_cast<size_t>(k)];
        m_inStartup = true;
        if (!load(list, name)) continue;
        const int count = HighestBannerEntry(list, 0);
        m_bannerCounts[static_cast<size_t>(k)] = count;
        checkBannerKeyLines(list, shown(name));
        // Which entry the slot shows depends on the random sequence.
        m_inStartup = false;
        checkBannerEntries(list, shown(name), count);
    }
    m_inStartup = true;
}

void DiscChecker::checkBannerKeyLines(const ControlList &list, const QString &file)
{
    // Key lines the count does not see, and repeated ones.
    QHash<qint64, int> first;
    for (int i = 0; i < list.LineCount(); ++i) {
        const QByteArray line = list.LineAt(i);
        const QByteArray bare = trimmedRight(line).trimmed();
        if (bare.size() < 2 || bare[0] != '*') continue;
        bool digits = true;
        for (qsizetype c = 1; c < bare.size(); ++c)
            digits = digits && bare[c] >= '0' && bare[c] <= '9';
        if (!digits) continue;
        const qint64 n = bare.mid(1).toLongLong();
        if (bare != line) {
            warning(
                file, i + 1,
                QStringLiteral("%1 has white space around it: it is no entry key").arg(q(line)));
        } else if (bare[1] == '0' && bare.size() > 2) {
            warning(file, i + 1,
                    QStringLiteral("%1 has a leading zero: it is no entry key (write %2)")
                        .arg(q(line), q(BannerEntryKey(static_cast<int>(n)))));
        } else if (n > list.LineCount()) {
            warning(file, i + 1,
                    QStringLiteral("entry %1 is not counted: the front-end counts entries only "
                                   "up to the file's line count (%2)")
                        .arg(n)
                        .arg(list.LineCount()));
        } else if (first.contains(n)) {
            warning(file, i + 1,
                    QStringLiteral("%1 repeats line %2; the front-end reads only the first")
                        .arg(q(line))
                        .arg(first[n] + 1));
        } else {
            first.insert(n, i);
        }
    }
}

void DiscChecker::checkBannerEntries(const ControlList &list, const QString &file, int count)
{
    // Every entry the slot can show must be whole; which one it shows
    // depends on the random sequence.
    QList<std::pair<QByteArray, QByteArray>> shownEntries;
    for (int e : pickableEntries(count)) {
        const QByteArray key = BannerEntryKey(e);
        const int at = list.FindLine(key);
        if (at < 0)
            warning(file, 1,
                    QStringLiteral("no %1 line: when entry %2 is picked the slot takes line 1 "
                                   "as its picture and line 2 as its target")
                        .arg(q(key))
                        .arg(e));
        const int keyLine = at >= 0 ? at + 1 : 0;
        QByteArray gif, target;
        try {
            const BannerEntry entry = ReadBannerEntry(list, e);
            gif = entry.picture;
            target = entry.target;
        } catch (const QraxError &x) {
            error(file, keyLine,
                  QStringLiteral("entry %1 lacks its %2 line: when it is picked, start-up "
                                 "fails with \"%3\"")
                      .arg(e)
                      .arg(at + 1 >= list.LineCount() ? QStringLiteral("picture")
                                                      : QStringLiteral("target"),
                           x.message()));
            continue;
        }
        shownEntries << std::make_pair(gif, target);
        const std::unique_ptr<QIODevice> picture = DiscPath::open(fromCp1252(gif));
        if (!picture)
            warning(
                file, at + 2,
                QStringLiteral("banner picture %1 is missing: the slot stays empty").arg(q(gif)));
        else if (!QImageReader(picture.get()).canRead())
            warning(file, at + 2,
                    QStringLiteral("banner picture %1 cannot be read: the slot stays empty")
                        .arg(q(gif)));
        checkTarget(file, at + 3, target);
    }
    if (count >= 2) {
        const int at = list.FindLine(BannerEntryKey(count));
        const auto last = std::make_pair(list.LineAt(at + 1 < list.LineCount() ? at + 1 : 0),
                                         list.LineAt(at + 2 < list.LineCount() ? at + 2 : 0));
        if (!shownEntries.contains(last))
            warning(file, at + 1,
                    QStringLiteral("entry %1 is never shown: with %1 entries the front-end "
                                   "picks one of entries 1 ... %2; add another entry after "
                                   "it, or repeat a shown one as the last")
                        .arg(count)
                        .arg(count - 1));
    }
}

void DiscChecker::placeStartLayout()
{
    if (m_startupStop) return;
    ControlList ctr{ControlList::Strict};
    ctr.LoadLines(QLatin1String(kControlFile));
    const QByteArray xmethod = ctr.ValueOf(kXMethod);
    const QByteArray ymethod = ctr.ValueOf(kYMethod);
    const QByteArray bgymethod = ctr.ValueOf(kBgYMethod);

    // The sequence of draws starts at the program's start: sprite row,
    // banner picks, background row.
    ResetRandomSeed();
    const auto sizeOf = [](const auto &sizes) {
        return [&sizes](int i) {
            return i < static_cast<int>(sizes.size()) ? sizes[static_cast<size_t>(i)] : QSize();
        };
    };
    m_sprites = PlaceSprites(m_spriteCount, xmethod, ymethod, sizeOf(m_normalSizes));
    for (int k = 1; k <= 3; ++k) {
        int count = m_bannerCounts[static_cast<size_t>(k)];
        const int entry = PickBannerEntry(count);
        const ControlList &list = m_bannerLists[static_cast<size_t>(k)];
        const int at = list.FindLine(BannerEntryKey(entry));
        m_bannerPicks[static_cast<size_t>(k)] = entry;
        m_bannerCounts[static_cast<size_t>(k)] = count;
        try {
            m_bannerPictures[static_cast<size_t>(k)] = list.LineAt(at + 1);
            m_bannerTargets[static_cast<size_t>(k)] = list.LineAt(at + 2);
        } catch (const QraxError &e) {
            m_startupStop = Finding{shown(BannerFile(k)), at + 1, Finding::Error,
                                    QStringLiteral("entry %1 is picked and fails with \"%2\"")
                                        .arg(entry)
                                        .arg(e.message())};
            return;
        }
    }
    m_bgSprites = PlaceBgSprites(bgymethod, sizeOf(m_bgSizes));
}

void DiscChecker::checkWindows()
{
    m_inStartup = false;
    picture(QLatin1String(kLauncherBackgroundFile), true);
    picture(QLatin1String(kCreditsPictureFile), true);
}

void DiscChecker::checkPages()
{
    m_inStartup = false;
    for (int n = 0; n < m_spriteCount; ++n) {
        const QString name = FeatureFile(n);
        const QString file = shown(name);
        ControlList fbox{ControlList::Strict};
        if (!DiscPath::fileExists(name)) continue; // reported with the catalogue
        try {
            fbox.LoadLines(name);
        } catch (const QraxError &) {
            continue;
        }
        checkKeyForms(fbox, name, FeatureFileKeys());

        ControlList vahe{ControlList::Lenient};
        vahe.setLines(fbox.lines());
        value(vahe, name, kFeatureTitle);

        // The launcher window takes the size of the picture the page shows;
        // none when the page does not open.
        std::optional<QSize> window;
        QString windowPicture;
        int pictureLine = 0;
        m_launchList = {};
        for (const PageKey &key : PageKeys()) {
            const std::optional<QByteArray> text = value(fbox, name, key.key);
            if (!text) continue;
            const int line = valueLine(fbox, key.key);
            if (key.value == PageValue::Picture) {
                // The page looks for the file whatever the name, "*NONE" too.
                const QString path = FeaturePictureFile(*text);
                pictureLine = line;
                if (DiscPath::fileExists(path)) {
                    window = picture(path, false);
                    windowPicture = QStringLiteral("feature picture ") + shown(path);
                } else {
                    window = QSize(kDefaultFeaturePictureSize, kDefaultFeaturePictureSize);
                    windowPicture = QStringLiteral("the built-in picture");
                }
            }
            if (*text == kNone) continue;
            switch (key.value) {
            case PageValue::Picture: {
                const QString path = FeaturePictureFile(*text);
                if (!DiscPath::fileExists(path))
                    warning(file, line,
                            QStringLiteral("feature picture %1 is missing: the page shows the "
                                           "built-in picture")
                                .arg(shown(path)));
                break;
            }
            case PageValue::Address: checkTarget(file, line, *text); break;
            case PageValue::LaunchList: checkLaunchList(file, line, key.key, *text); break;
            case PageValue::Video: checkVideo(file, line, *text); break;
            }
        }
        checkTextBlocks(fbox, name);
        if (window) checkLauncherWindow(file, pictureLine, windowPicture, *window);

        bool listed = false;
        for (int k = 1; k <= 5; ++k)
            for (const QByteArray &entry : m_catalogue.section(k).lines())
                listed = listed || EntryFeatureNumber(entry) == n;
        if (!listed)
            warning(file, valueLine(fbox, kFeatureTitle) - 1,
                    QStringLiteral("feature %1 is in no section of the tab strip: only its "
                                   "sprite leads to its page")
                        .arg(n));
    }
}

void DiscChecker::checkStrip()
{
    const StripLayout all = LayOutTabStrip("11111", m_catalogue);
    for (int k = 1; k <= 5; ++k) {
        const ControlList &lines = m_catalogue.section(k);
        if (lines.LineCount() == 0) continue;
        QByteArray open = "00000";
        open[k - 1] = '1';
        // The best case: only this section open, the ones above it closed.
        const StripLayout alone = LayOutTabStrip(open, m_catalogue);
        int hiddenWhenAllOpen = 0;
        QString firstHidden;
        for (int j = 0; j < lines.LineCount(); ++j) {
            const QByteArray entry = lines.LineAt(j);
            const std::optional<int> n = EntryFeatureNumber(entry);
            const QString file = shown(FeatureFile(n.value_or(0)));
            if (!alone.rows.lines().contains(entry)) {
                warning(file, 0,
                        QStringLiteral("the %1 entry %2 lies below the tab strip (its line starts "
                                       "at y %3 of %4): it can never be chosen there")
                            .arg(fromCp1252(kSectionCaptions[k - 1]), q(entry.mid(3)))
                            .arg(alone.lineTops[static_cast<size_t>(k - 1)][j])
                            .arg(kStripHeight));
            } else if (!all.rows.lines().contains(entry)) {
                if (hiddenWhenAllOpen++ == 0) firstHidden = file;
            }
        }
        if (hiddenWhenAllOpen > 0)
            note(firstHidden, 0,
                 QStringLiteral("with every section open, %1 entries of %2 from here on lie below "
                                "the tab strip; closing sections above them brings them back")
                     .arg(hiddenWhenAllOpen)
                     .arg(fromCp1252(kSectionCaptions[k - 1])));
    }
}

void DiscChecker::checkMusic()
{
    for (int track = 1; track <= 2; ++track) {
        const QString name = MusicFile(MusicTrackName(track));
        const QString effect = track == 1 ? QStringLiteral("no background music plays")
                                          : QStringLiteral("choosing track 2 plays nothing");
        const std::unique_ptr<QIODevice> wav = DiscPath::open(name);
        if (!wav) {
            warning(shown(name), 0, QStringLiteral("missing: %1").arg(effect));
            continue;
        }
        if (!ReadWavLayout(*wav))
            warning(shown(name), 0,
                    QStringLiteral("not a PCM WAV file the music player reads (8 or 16 bits, one "
                                   "or two channels): %1")
                        .arg(effect));
    }
}

void DiscChecker::run()
{
    DiscPath::clearCache();
    // Start-up, in the front-end's order.
    m_inStartup = true;
    checkSettings();
    checkControlFile();
    checkCatalogue();
    checkScenePictures();
    checkBanners();
    placeStartLayout();
    checkWindows();
    // What the pages, the strip and the music read later.
    checkPages();
    checkStrip();
    checkMusic();
}

QStringList DiscChecker::listing() const
{
    QStringList out;
    out << QStringLiteral("Catalogue:");
    for (int k = 1; k <= 5; ++k) {
        const ControlList &lines = m_catalogue.section(k);
        out << QStringLiteral("  %1 (%2)")
                   .arg(fromCp1252(kSectionCaptions[k - 1]))
                   .arg(lines.LineCount());
        for (const QByteArray &line : lines.lines())
            out << QStringLiteral("    ") + fromCp1252(line);
    }
    out << QStringLiteral("Start layout:");
    if (m_startupStop) {
        out << QStringLiteral("  none: start-up stops at ") + m_startupStop->text();
        return out;
    }
    for (int n = 0; n < m_spriteCount; ++n)
        out << QStringLiteral("  sprite %1: %2,%3")
                   .arg(n)
                   .arg(m_sprites[n].x())
                   .arg(m_sprites[n].y());
    for (int k = 1; k <= 3; ++k) {
        const auto slot = static_cast<size_t>(k);
        out << QStringLiteral("  banner %1: entry %2 of %3: %4 -> %5")
                   .arg(k)
                   .arg(m_bannerPicks[slot])
                   .arg(m_bannerCounts[slot])
                   .arg(fromCp1252(m_bannerPictures[slot]), fromCp1252(m_bannerTargets[slot]));
    }
    if (m_bgSprites)
        for (int n = 0; n < 3; ++n)
            out << QStringLiteral("  background sprite %1: %2,%3")
                       .arg(n)
                       .arg((*m_bgSprites)[static_cast<size_t>(n)].x())
                       .arg((*m_bgSprites)[static_cast<size_t>(n)].y());
    return out;
}
