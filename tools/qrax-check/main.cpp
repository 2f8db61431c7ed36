// SPDX-License-Identifier: GPL-2.0-or-later
// qrax-check [--list] [DISC]: checks a disc folder or image for what would make the
// front-end stop with an error or do what its author did not mean.
#include "checker.h"

#include "data/discfiles.h"
#include "platform/base/qtmessages.h"
#include "platform/disc/discpath.h"

#include <QGuiApplication>
#include <QTextStream>

namespace {

const char kUsage[] =
    "Usage: qrax-check [OPTION]... [DISC]\n"
    "Check a QRAX disc the way the front-end reads it, and report each problem\n"
    "as FILE:LINE: SEVERITY: MESSAGE, then a summary. DISC is a folder (the\n"
    "working directory when not given) or a disc image (.iso, .cue, or a .bin\n"
    "with no cue sheet), read in place. Nothing is written and nothing is run.\n"
    "\n"
    "      --list     also print the section catalogue, the kind of each program\n"
    "                 the targets run (DOS, Windows, ...), and the start layout\n"
    "                 (sprite positions and banner picks)\n"
    "      --help     display this help and exit\n"
    "      --version  output version information and exit\n"
    "\n"
    "Errors are what makes the front-end show an error box or stop loading;\n"
    "warnings are what makes it run other than the disc's author meant.\n"
    "\n"
    "Exit status:\n"
    " 0  no errors (warnings may have been reported)\n"
    " 1  errors were reported\n"
    " 2  DISC is not a disc folder or a readable disc image, or the command line\n"
    "    is wrong\n";

// Adds a plain "s" for every number but 1, so 0 gives "0 errors" and 1 gives "1 error". It suits
// only words with a regular plural.
QString plural(int n, const char *word)
{
    return QStringLiteral("%1 %2%3").arg(n).arg(QLatin1String(word)).arg(n == 1 ? "" : "s");
}

} // namespace

int main(int argc, char **argv)
{
    // Launch captions are measured in the launcher's font, which takes a GUI
    // application. The checker opens no window: it needs no display, and a
    // platform chosen for the desktop's programs must not stop it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Like the platform variable above, this has to come before the application object, whose
    // constructor loads the platform plugin.
    QuietRuntimeFolderMessage();
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    bool list = false;
    bool optionsEnd = false;
    QString disc;
    // Asks Qt for the arguments instead of reading argv, so options that QGuiApplication handles
    // itself are already taken out. The first item is the program name and is skipped.
    const QStringList args = QCoreApplication::arguments().mid(1);
    for (const QString &arg : args) {
        // Arguments are handled from left to right and the first that ends the run decides:
        // "--help" before an unknown option prints the help and returns 0, after it the run has
        // already ended with 2.
        if (!optionsEnd && arg == QLatin1String("--help")) {
            out << kUsage;
            return 0;
        }
        if (!optionsEnd && arg == QLatin1String("--version")) {
            out << "qrax-check (QRAX: The Disc) " << QRAX_VERSION << "\n";
            return 0;
        }
        if (!optionsEnd && arg == QLatin1String("--list")) {
            list = true;
        } else if (!optionsEnd && arg == QLatin1String("--")) {
            // From here on each argument is an operand, which lets a disc folder have a name that
            // starts with a dash.
            optionsEnd = true;
        } else if (!optionsEnd && arg.startsWith(QLatin1Char('-')) && arg.size() > 1) {
            // A single "-" is too short to count as an option and falls through to the operand
            // cases.
            err << "qrax-check: unrecognized option '" << arg << "'\n"
                << "Try 'qrax-check --help' for more information.\n";
            return 2;
        } else if (disc.isEmpty()) {
            disc = arg;
        } else {
            err << "qrax-check: extra operand '" << arg << "'\n"
                << "Try 'qrax-check --help' for more information.\n";
            return 2;
        }
    }
    if (disc.isEmpty()) disc = QStringLiteral(".");

    // An empty result means the disc was taken; otherwise it is the reason to print. This must
    // come before the IsDiscOfThisKind test, which takes no argument and looks at the disc chosen
    // here.
    const QString unusable = DiscPath::useDisc(disc);
    if (!unusable.isEmpty()) {
        err << "qrax-check: " << unusable << "\n";
        return 2;
    }
    if (!IsDiscOfThisKind()) {
        err << "qrax-check: " << disc << ": not a disc (no Engine or Database folder)\n";
        return 2;
    }

    DiscChecker checker;
    checker.run();
    // The listing is built from what the run left in the checker, so it can't be asked for
    // earlier. It is printed ahead of the findings, which keeps the summary as the last line.
    if (list)
        for (const QString &line : checker.listing())
            out << line << "\n";
    for (const Finding &finding : checker.findings())
        out << finding.text() << "\n";
    const int errors = checker.count(Finding::Error);
    out << disc << ": " << plural(errors, "error") << ", "
        << plural(checker.count(Finding::Warning), "warning") << "\n";
    // Only errors change the exit status. A disc with no errors and 4 warnings ends with "0
    // errors, 4 warnings" and status 0; notes are printed but appear in neither count.
    return errors > 0 ? 1 : 0;
}
