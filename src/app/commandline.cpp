/*
 * Turns the arguments into a CommandLine value, supplies the help and version texts, and passes a
 * chosen disc on to DiscPath. Parsing prints nothing, never exits and does not look at the disc:
 * the outcome is the action in the result, with an error line when that is Usage. Whether the disc
 * can be used shows only when its name is given to EnterDisc.
 */
#include "app/commandline.h"

#include "app/version.h"
#include "platform/disc/discpath.h"
#include "platform/present/screenscale.h"

// One pass from left to right, where the first argument that settles the matter returns at once:
// "--help --bogus" gives Help, "--bogus --help" gives Usage. Options read before that keep their
// values in the result.
CommandLine ParseCommandLine(const QStringList &arguments)
{
    CommandLine result;
    // Once set, every later argument is a disc name, even one that looks like an option: "--
    // --shelf" names a disc "--shelf", and a second "--" is a name too.
    bool optionsEnded = false;
    // Kept apart from result.disc because an empty argument and no argument leave the same empty
    // string, yet the first is an error and the second means the working directory.
    bool haveDisc = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &arg = arguments[i];
        if (!optionsEnded && arg == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        if (!optionsEnded && arg == QLatin1String("--help")) {
            result.action = CommandLine::Action::Help;
            return result;
        }
        if (!optionsEnded && arg == QLatin1String("--version")) {
            result.action = CommandLine::Action::Version;
            return result;
        }
        if (!optionsEnded &&
            (arg == QLatin1String("--scale") || arg.startsWith(QLatin1String("--scale=")))) {
            // Only the "--scale=" form can hold an "=" here, as the other form matched exactly.
            const bool joined = arg.contains(QLatin1Char('='));
            if (!joined && i + 1 >= arguments.size()) {
                result.action = CommandLine::Action::Usage;
                result.error = QStringLiteral("option '--scale' requires an argument");
                return result;
            }
            // The increment uses up the value, so the loop does not read it again as a disc.
            // Whatever follows is taken: "--scale --help" complains of the scale '--help'. In the
            // joined form all after the first "=" counts, so "--scale=2=3" is refused for '2=3'.
            const QString value = joined ? arg.section(QLatin1Char('='), 1) : arguments[++i];
            bool ok = false;
            const int scale = value.toInt(&ok);
            // toInt skips white space around a number, so the comparison with the trimmed text is
            // what refuses " 2".
            if (!ok || scale < kMinScale || scale > kMaxScale || value.trimmed() != value) {
                result.action = CommandLine::Action::Usage;
                result.error = QStringLiteral("invalid scale '%1': a whole number from %2 to %3")
                                   .arg(value)
                                   .arg(kMinScale)
                                   .arg(kMaxScale);
                result.hint = false;
                return result;
            }
            // A later --scale replaces an earlier one.
            result.scale = scale;
            continue;
        }
        if (!optionsEnded && arg == QLatin1String("--fullscreen")) {
            result.fullScreen = true;
            continue;
        }
        if (!optionsEnded && arg == QLatin1String("--shelf")) {
            result.shelf = true;
            continue;
        }
        // A lone "-" is a folder name like any other.
        if (!optionsEnded && arg.size() > 1 && arg.startsWith(QLatin1Char('-'))) {
            // Options match in full, so "--full" and "--shelf=1" end here as well. A long option
            // is quoted whole, a short one by its first letter: "-xyz" is reported as 'x'.
            result.action = CommandLine::Action::Usage;
            result.error = arg.startsWith(QLatin1String("--"))
                               ? QStringLiteral("unrecognized option '%1'").arg(arg)
                               : QStringLiteral("invalid option -- '%1'").arg(arg.mid(1, 1));
            return result;
        }
        // Tests the flag and not the name, so a second operand is refused even after an empty
        // first one.
        if (haveDisc) {
            result.action = CommandLine::Action::Usage;
            result.error = QStringLiteral("extra operand '%1'").arg(arg);
            return result;
        }
        result.disc = arg;
        haveDisc = true;
    }
    // Checked after the loop because --shelf may stand before or after the disc. An empty name is
    // reported first, even when --shelf is given too.
    if (haveDisc && result.disc.isEmpty()) {
        result.action = CommandLine::Action::Usage;
        result.error = QStringLiteral("the disc folder name is empty");
    } else if (haveDisc && result.shelf) {
        result.action = CommandLine::Action::Usage;
        result.error = QStringLiteral("'--shelf' takes no disc: '%1'").arg(result.disc);
    }
    return result;
}

// The scale range is written out as 1 to 4 here, while the parser takes it from kMinScale and
// kMaxScale; a change to those needs this text changed too.
QString HelpText()
{
    return QStringLiteral("Usage: qrax [--scale N] [--fullscreen] [--shelf | DISC]\n"
                          "Start the QRAX cover-disc front-end on the disc DISC: a folder (a\n"
                          "mounted or unpacked disc; default: the working directory) or a disc\n"
                          "image (.iso, .cue, or a .bin with no cue sheet), read in place.\n"
                          "A folder that is no disc but holds discs (images or disc folders, two\n"
                          "levels down at most) opens the shelf: every disc by its cover.\n"
                          "\n"
                          "      --scale N     open the windows N times their size (N from 1\n"
                          "                    to 4); by default the largest whole number at\n"
                          "                    which the main window fits within 80% of the\n"
                          "                    screen, or what QT_SCALE_FACTOR asks for\n"
                          "      --fullscreen  fill the screen with the main window, in its\n"
                          "                    middle on black, by default at the largest\n"
                          "                    whole number that fits; F11 or Alt+Enter\n"
                          "                    switches between full screen and the window\n"
                          "      --shelf       open the shelf of the discs opened before, most\n"
                          "                    recent first, and the sample disc\n"
                          "      --help        display this help and exit\n"
                          "      --version     output version information and exit\n"
                          "\n"
                          "Settings are read from the first of $XDG_CONFIG_HOME/qrax/qrax.tmp\n"
                          "(default ~/.config/qrax/qrax.tmp), /etc/qrax/qrax.tmp and the disc's\n"
                          "Engine/Control/Default.txt. Nothing is ever written.\n"
                          "\n"
                          "Programs on an image are copied to $XDG_CACHE_HOME/qrax (default\n"
                          "~/.cache/qrax) before they run. The shelf keeps the covers in\n"
                          "$XDG_CACHE_HOME/thumbnails and the discs it opened in\n"
                          "$XDG_STATE_HOME/qrax/recent (default ~/.local/state/qrax/recent).\n"
                          "\n"
                          "Exit status: 0 when the program ends, 2 for a bad command line, a\n"
                          "folder that cannot be entered or an image that cannot be read.\n");
}

// QRAX_VERSION has to be a string literal, since it is joined to its neighbours at compile time.
QString VersionText()
{
    return QStringLiteral("qrax (QRAX: The Disc) " QRAX_VERSION "\n");
}

// The message of useDisc is passed on unchanged, so success is tested with isEmpty().
QString EnterDisc(const QString &disc)
{
    return DiscPath::useDisc(disc);
}
