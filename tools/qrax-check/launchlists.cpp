// What a page's buttons open: targets, launch lists, and the launcher window
// that shows a list's buttons.
#include "passes.h"

#include "data/controllist.h"
#include "data/launchergeometry.h"
#include "data/launchlist.h"
#include "data/targets.h"
#include "platform/base/errors.h"
#include "platform/base/text.h"
#include "platform/disc/discpath.h"
#include "platform/formats/programkind.h"

#include <QFontMetrics>
#include <QStringList>

namespace {

// Text that a disc author meant as a web address.
bool looksLikeAddress(const QByteArray &text)
{
    const QByteArray lower = text.toLower();
    return lower.contains("://") || lower.startsWith("www.") || lower.startsWith("mailto:") ||
           lower.startsWith("ftp.") || lower.startsWith("http:") || lower.startsWith("https:");
}

// Unquoted items with only white space between them: a name or target with
// spaces that the list cuts into several items.
void checkCutItems(Findings &findings, const QString &file, int line, const QByteArray &key,
                   const QList<LaunchItem> &items)
{
    // Each pass handles one run of items, from i to j, that the author may have meant as a single
    // text. The unquoted text My Game gives the items My and Game, so i is 0, j ends at 1 and one
    // warning names both.
    for (int i = 0; i < items.size();) {
        int j = i;
        // Two neighbours join only if neither is quoted and no comma stands between them. A quote
        // or a comma shows that the cut was meant, so it ends the run.
        while (j + 1 < items.size() && !items[j].quoted && !items[j].commaAfter &&
               !items[j + 1].quoted)
            ++j;
        if (j > i) {
            QStringList pieces;
            QByteArrayList words;
            for (int k = i; k <= j; ++k) {
                pieces << q(items[k].text);
                words << items[k].text;
            }
            // The words are joined with one space each, so the quoted text can differ from the
            // file where the author used several spaces or tabs.
            findings.warning(
                file, line,
                QStringLiteral("%1: the unquoted text %2 is cut at white space into "
                               "the items %3; write a name with spaces between "
                               "double quotes")
                    .arg(q(key), q(words.join(' ')), pieces.join(QStringLiteral(", "))));
        }
        // A run of one item leaves j at i, so this still moves on by one and the loop ends.
        i = j + 1;
    }
}

// The launcher's buttons: a last name without a target, names past the tenth,
// captions wider than a button.
void checkButtons(Findings &findings, const QString &file, int line, const QByteArray &key,
                  const QList<LaunchItem> &items, const ControlList &names,
                  const ControlList &targets)
{
    // Items are split into names and targets, so an odd count leaves one name over: three items
    // give two names and one target. The caller has already returned on an empty list, which keeps
    // the last name and its index valid here.
    if (items.size() % 2 != 0) {
        // The last button reads a target that is not there.
        try {
            // The value read is dropped; the call is made for the error it raises. The index is
            // that of the last name, one past the last target, and the message of that error is
            // what the finding quotes. It needs a strict list, which raises on a read past its
            // end.
            targets.LineAt(names.LineCount() - 1);
        } catch (const QraxError &e) {
            findings.error(file, line,
                           QStringLiteral("%1 has an odd number of items (%2): the last name %3 "
                                          "has no target, and its button fails with \"%4\"")
                               .arg(q(key))
                               .arg(items.size())
                               .arg(q(items.last().text), e.message()));
        }
    }
    // Lines of a list count from 0, so index kButtons is the first name that gets no button. The
    // comparison guarantees that this name exists when the message reads it.
    if (names.LineCount() > LauncherGeometry::kButtons)
        findings.warning(file, line,
                         QStringLiteral("%1 has %2 names: the launcher shows ten buttons, so %3 "
                                        "and the names after it cannot be launched")
                             .arg(q(key))
                             .arg(names.LineCount())
                             .arg(q(names.LineAt(LauncherGeometry::kButtons))));
    // Each button's caption is cut at the button's right edge.
    const QFontMetrics caption(LauncherGeometry::CaptionFont());
    // Names past the last button have no caption to cut, so they are not measured; the warning
    // above covers them.
    for (int k = 0; k < std::min(names.LineCount(), LauncherGeometry::kButtons); ++k) {
        // The bytes are decoded from code page 1252 before measuring, since the width depends on
        // the characters drawn. Font metrics need a running GUI application.
        const int width = caption.horizontalAdvance(fromCp1252(names.LineAt(k)));
        // A caption exactly as wide as the room still fits and is not reported.
        if (width > LauncherGeometry::kCaptionRoom)
            findings.warning(file, line,
                             QStringLiteral("%1: the name %2 is %3 px wide in the launcher's "
                                            "caption font (DejaVu Sans, bold, %4 px), and a "
                                            "button has room for %5 px: its caption is cut")
                                 .arg(q(key), q(names.LineAt(k)))
                                 .arg(width)
                                 .arg(LauncherGeometry::kCaptionPixels)
                                 .arg(LauncherGeometry::kCaptionRoom));
    }
}

} // namespace

// Sorts the target with OpenTargetKind first, then looks on the disc only for what would run as a
// program. Each target gets at most one warning, and a program that is found goes to the findings
// for the --list text.
void checkTarget(Findings &findings, const QString &file, int line, const QByteArray &target)
{
    switch (OpenTargetKind(target)) {
    case TargetKind::Nothing:
        findings.warning(file, line,
                         QStringLiteral("the target is empty: a click on it does nothing"));
        return;
    // A real address needs nothing from the disc, so there is no more to check.
    case TargetKind::Address: return;
    case TargetKind::DiscProgram: break;
    }
    if (looksLikeAddress(target)) {
        findings.warning(file, line,
                         QStringLiteral("target %1 looks like a web address but runs as "
                                        "\"Exes/%2\": only \"h\" + three letters + \"://\" and "
                                        "\"ftp:/\", in lower case, open as addresses")
                             .arg(q(target), fromCp1252(target)));
    } else if (const auto program = DiscPath::open(DiscProgramFile(target))) {
        // The device opened in the condition is read here to tell the kind of program. The name
        // under which it is stored is the key that listing() prints.
        const QString name = shown(DiscProgramFile(target));
        findings.program(name, ProgramKindName(ProgramKindOf(*program, name)));
    } else {
        findings.warning(
            file, line,
            QStringLiteral("target %1 names no file under Exes/: a click on it opens nothing")
                .arg(q(target)));
    }
}

// Splits the text once, then checks it at three levels: the items as written, the buttons they
// make, and each target. A page's calls share one `longest`, which checkLauncherWindow reads after
// the last of them.
void checkLaunchList(Findings &findings, const QString &file, int line, const QByteArray &key,
                     const QByteArray &text, LaunchListSeen &longest)
{
    const QList<LaunchItem> items = SplitLaunchItems(text);
    if (items.isEmpty()) {
        findings.warning(
            file, line,
            QStringLiteral("%1 is an empty launch list: the launcher opens with no buttons")
                .arg(q(key)));
        // `longest` stays as it was, since a list without names cannot be the one that needs the
        // largest window.
        return;
    }
    // This check needs the quote and comma marks of the items, which are lost below when only
    // their texts are copied.
    checkCutItems(findings, file, line, key, items);
    // Both lists are strict because checkButtons relies on the error that a read past the end
    // raises.
    ControlList names{ControlList::Strict}, targets{ControlList::Strict};
    QList<QByteArray> texts;
    for (const LaunchItem &item : items)
        texts << item.text;
    SplitNamesAndTargets(texts, names, targets);
    checkButtons(findings, file, line, key, items, names, targets);
    // Only a longer list replaces the kept one, so the first of equals stays: with lists of 4, 6
    // and 6 names, the second is kept with its own key and line.
    if (longest.names < names.LineCount()) longest = {key, line, names.LineCount()};
    // Targets past the tenth button are checked as well, although the launcher shows no button for
    // them.
    for (const QByteArray &target : targets.lines())
        checkTarget(findings, file, line, target);
}

void checkLauncherWindow(Findings &findings, const QString &file, int line, const QString &picture,
                         QSize window, const LaunchListSeen &longest)
{
    const int names = longest.names;
    // Zero means that no button is cut; otherwise the result is the number of the first one that
    // is.
    const int cut = LauncherGeometry::FirstCutButton(names, window);
    if (cut == 0) return;
    const QSize need = LauncherGeometry::ButtonsNeed(names);
    // The message speaks of the buttons shown, not of the names: a list with more names than
    // kButtons still has kButtons buttons.
    const int buttons = std::min(names, LauncherGeometry::kButtons);
    findings.warning(file, line,
                     QStringLiteral("%1 is %2x%3 and the launcher window takes its size: button "
                                    "%4 of %5 (line %6) is cut; %7 %8x%9%10")
                         .arg(picture)
                         .arg(window.width())
                         .arg(window.height())
                         .arg(cut)
                         .arg(q(longest.key))
                         .arg(longest.line)
                         .arg(buttons == 1 ? QStringLiteral("its button needs")
                                           : QStringLiteral("its %1 buttons need").arg(buttons))
                         .arg(need.width())
                         .arg(need.height())
                         .arg(buttons >= LauncherGeometry::kScrollBarFrom
                                  ? QStringLiteral(", the scroll bar included")
                                  : QString()));
}
