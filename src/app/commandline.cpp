#include "app/commandline.h"

#include "app/version.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

CommandLine ParseCommandLine(const QStringList &arguments)
{
    CommandLine result;
    bool optionsEnded = false;
    bool haveDisc = false;
    for (const QString &arg : arguments) {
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
        // A lone "-" is a folder name like any other.
        if (!optionsEnded && arg.size() > 1 && arg.startsWith(QLatin1Char('-'))) {
            result.action = CommandLine::Action::Usage;
            result.error = arg.startsWith(QLatin1String("--"))
                               ? QStringLiteral("unrecognized option '%1'").arg(arg)
                               : QStringLiteral("invalid option -- '%1'").arg(arg.mid(1, 1));
            return result;
        }
        if (haveDisc) {
            result.action = CommandLine::Action::Usage;
            result.error = QStringLiteral("extra operand '%1'").arg(arg);
            return result;
        }
        result.disc = arg;
        haveDisc = true;
    }
    if (haveDisc && result.disc.isEmpty()) {
        result.action = CommandLine::Action::Usage;
        result.error = QStringLiteral("the disc folder name is empty");
    }
    return result;
}

QString HelpText()
{
    return QStringLiteral("Usage: qrax [DISC]\n"
                          "Start the QRAX cover-disc front-end on the disc in the folder DISC\n"
                          "(a mounted disc or an unpacked image; default: the working directory).\n"
                          "\n"
                          "      --help     display this help and exit\n"
                          "      --version  output version information and exit\n"
                          "\n"
                          "Settings are read from the first of $XDG_CONFIG_HOME/qrax/qrax.tmp\n"
                          "(default ~/.config/qrax/qrax.tmp), /etc/qrax/qrax.tmp and the disc's\n"
                          "Engine/Control/Default.txt. Nothing is ever written.\n"
                          "\n"
                          "Exit status: 0 when the program ends, 2 for a bad command line or a\n"
                          "DISC that is not a folder that can be entered.\n");
}

QString VersionText()
{
    return QStringLiteral("qrax (QRAX: The Disc) " QRAX_VERSION "\n");
}

QString EnterDisc(const QString &disc)
{
    const QByteArray path = QFile::encodeName(disc);
    struct stat info {};
    int error = 0;
    if (::stat(path.constData(), &info) != 0)
        error = errno;
    else if (!S_ISDIR(info.st_mode))
        error = ENOTDIR;
    else if (::chdir(path.constData()) != 0)
        error = errno;
    if (error == 0) return {};
    return QStringLiteral("cannot use '%1' as the disc folder: %2")
        .arg(disc, QString::fromLocal8Bit(std::strerror(error)));
}
