// The start layout: where start-up places the sprites and which banner
// entries it picks, drawn from the same random sequence; and the --list
// text of it, of the catalogue and of the programs the targets run.
#include "passes.h"

#include "data/bannerentries.h"
#include "data/discfiles.h"
#include "data/featurekeys.h"
#include "data/random.h"
#include "data/startlayout.h"
#include "data/striplayout.h"
#include "platform/base/errors.h"
#include "platform/base/text.h"

void placeStartLayout(CheckContext &c, StartLayoutSeen &layout)
{
    // A start-up that has already stopped places nothing. The layout keeps its empty state, and
    // listing prints the stop in its place.
    if (c.findings.startupStop()) return;
    ControlList ctr{ControlList::Strict};
    ctr.LoadLines(QLatin1String(kControlFile));
    const QByteArray xmethod = ctr.ValueOf(kXMethod);
    const QByteArray ymethod = ctr.ValueOf(kYMethod);
    const QByteArray bgymethod = ctr.ValueOf(kBgYMethod);

    // The draws start where the program's do, at its start.
    const auto sizeOf = [](const auto &sizes) {
        // Holds a reference to the size array in the context, not a copy. An index past its end
        // gives an invalid QSize: the background array has 3 entries, so index 3 does.
        return [&sizes](int i) {
            return i < static_cast<int>(sizes.size()) ? sizes[static_cast<size_t>(i)] : QSize();
        };
    };
    const StartLayoutInput input{c.spriteCount,         xmethod,          ymethod, bgymethod,
                                 sizeOf(c.normalSizes), sizeOf(c.bgSizes)};
    // Start-up stops at the first picked entry that cannot be read.
    struct Stopped {};
    // MakeStartLayout calls back into these two steps. The first hands it the entry counts
    // gathered by the banner pass and ignores the sprite positions; the second receives the picks
    // and reads the chosen entries. Slots run from 1 to 3, so element 0 of each banner array is
    // not used.
    const StartLayoutSteps steps{
        [&c](const QList<QPoint> &) { return c.bannerCounts; },
        [&c, &layout](const BannerSlots &counts, const BannerSlots &picks) {
            c.bannerCounts = counts;
            layout.bannerPicks = picks;
            for (int k = 1; k <= 3; ++k) {
                const auto slot = static_cast<size_t>(k);
                try {
                    const BannerEntry picked = ReadBannerEntry(c.bannerLists[slot], picks[slot]);
                    layout.bannerPictures[slot] = picked.picture;
                    layout.bannerTargets[slot] = picked.target;
                } catch (const QraxError &e) {
                    const int at = c.bannerLists[slot].FindLine(BannerEntryKey(picks[slot]));
                    c.findings.stopStartup(
                        Finding{shown(BannerFile(k)), at + 1, Finding::Error,
                                QStringLiteral("entry %1 is picked and fails with \"%2\"")
                                    .arg(picks[slot])
                                    .arg(e.message())});
                    // Unwinds through MakeStartLayout to the catch below, so later slots are not
                    // read and no sprite positions are stored. The picks and the slots read before
                    // this one stay in the layout.
                    throw Stopped{};
                }
            }
        }};
    RandomSequence random;
    try {
        const StartLayout made = MakeStartLayout(input, steps, random);
        // Reached only when every picked entry could be read.
        layout.sprites = made.sprites;
        layout.bgSprites = made.bgSprites;
    } catch (const Stopped &) {
    }
}

QStringList listing(const CheckContext &c, const StartLayoutSeen &layout)
{
    QStringList out;
    out << QStringLiteral("Catalogue:");
    for (int k = 1; k <= 5; ++k) {
        const ControlList &lines = c.catalogue.section(k);
        out << QStringLiteral("  %1 (%2)")
                   .arg(fromCp1252(kSectionCaptions[k - 1]))
                   .arg(lines.LineCount());
        for (const QByteArray &line : lines.lines())
            out << QStringLiteral("    ") + fromCp1252(line);
    }
    out << QStringLiteral("Programs:");
    // The map is sorted by its keys, so the programs come out in name order and not in the order
    // the checks met them.
    const QMap<QString, QString> &programs = c.findings.programs();
    for (auto it = programs.begin(); it != programs.end(); ++it)
        out << QStringLiteral("  %1: %2").arg(it.key(), it.value());
    out << QStringLiteral("Start layout:");
    // This return also guards the loop below: after a stop the layout may hold no sprites, and
    // indexing it by feature number would run past its end.
    if (c.findings.startupStop()) {
        out << QStringLiteral("  none: start-up stops at ") + c.findings.startupStop()->text();
        return out;
    }
    for (int n = 0; n < c.spriteCount; ++n)
        out << QStringLiteral("  sprite %1: %2,%3")
                   .arg(n)
                   .arg(layout.sprites[n].x())
                   .arg(layout.sprites[n].y());
    for (int k = 1; k <= 3; ++k) {
        const auto slot = static_cast<size_t>(k);
        // The two disc texts go in through one call, which fills both places at once. In separate
        // calls, a "%5" inside the picture name would be taken for the place of the target.
        out << QStringLiteral("  banner %1: entry %2 of %3: %4 -> %5")
                   .arg(k)
                   .arg(layout.bannerPicks[slot])
                   .arg(c.bannerCounts[slot])
                   .arg(fromCp1252(layout.bannerPictures[slot]),
                        fromCp1252(layout.bannerTargets[slot]));
    }
    // The background positions are optional in the layout, so the lines appear only when it holds
    // them.
    if (layout.bgSprites)
        for (int n = 0; n < 3; ++n)
            out << QStringLiteral("  background sprite %1: %2,%3")
                       .arg(n)
                       .arg((*layout.bgSprites)[static_cast<size_t>(n)].x())
                       .arg((*layout.bgSprites)[static_cast<size_t>(n)].y());
    return out;
}
