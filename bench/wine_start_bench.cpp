// SPDX-License-Identifier: GPL-2.0-or-later
// wine_start_bench MARK.EXE [runs]: the time from a launch button's press to
// the first instruction of a Windows program (the marker program, which
// writes its file first thing), with the prefix made and no Wine server
// running, from a folder disc and from an ISO served as a folder, against a
// bare `wine MARK.EXE` started in a local folder of the same prefix; the
// three taken in turns, medians printed with the ratios. Needs Wine, xorriso
// and FUSE.
#include "measure.h"
#include "platform/desktop/discdrive.h"
#include "platform/desktop/shell.h"
#include "platform/desktop/wineprefix.h"
#include "platform/disc/discpath.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>

namespace {
// The real desktop shell, which says yes to an image's question.
class TrustingShell : public DesktopShell {
protected:
    bool askToRun(const QString &, const QString &) override { return true; }
};

// True only when the program starts, ends by itself within ten minutes and exits with code 0; a
// crash, a timeout or a missing program all give false.
bool run(const QString &program, const QStringList &arguments, const QStringList &environment)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Entries are "NAME=value" laid over the inherited environment. Only the first "=" splits, so
    // "A=b=c" sets A to "b=c".
    for (const QString &entry : environment)
        env.insert(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start();
    return process.waitForFinished(600000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// Milliseconds until the file exists, the event loop running meanwhile.
double waitForFile(const QString &file, const QElapsedTimer &clock)
{
    // Only the file's existence counts, not its content. Each round gives events up to 1 ms and
    // sleeps 0.2 ms, which keeps the polling error small beside a program start. The clock is the
    // caller's, so time spent before this call is included.
    while (!QFile::exists(file)) {
        if (clock.elapsed() > 120000) {
            std::fprintf(stderr, "the Windows program did not run\n");
            std::exit(1);
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        QThread::usleep(200);
    }
    return clock.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    // Must be set before the QApplication is constructed, which picks its platform plugin then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: wine_start_bench MARK.EXE [runs]\n");
        return 2;
    }
    const QString marker = QString::fromLocal8Bit(argv[1]);
    // atoi gives 0 for text that is no number, and max lifts that to 1, so each median has at
    // least one value.
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 5;
    const QString wine = QStandardPaths::findExecutable(QStringLiteral("wine"));
    const QString wineserver = QStandardPaths::findExecutable(QStringLiteral("wineserver"));
    if (wine.isEmpty() || wineserver.isEmpty() || !DiscDriveUnavailable().isEmpty()) {
        std::fprintf(stderr, "needs wine, wineserver and FUSE\n");
        return 2;
    }
    QTemporaryDir work;
    // Set before the prefix folder is asked for and before any child starts, since children
    // inherit these values. The data and runtime folders then lie in the temporary folder instead
    // of the user's own.
    qputenv("XDG_DATA_HOME", QFile::encodeName(work.path() + QStringLiteral("/data")));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(work.path() + QStringLiteral("/run")));
    qputenv("WINEDEBUG", "-all");
    QDir().mkpath(work.path() + QStringLiteral("/run"));
    // The XDG base directory rules want the runtime folder open to its owner alone.
    QFile::setPermissions(work.path() + QStringLiteral("/run"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString prefix = WinePrefixFolder();
    QDir().mkpath(prefix);
    // The steps run in the order given and the first failure ends the program, so the prefix is
    // marked ready only after all of them succeeded.
    for (const WineStep &step : WinePrefixSteps(prefix))
        if (!run(step.runner == QLatin1String("wine") ? wine : wineserver, step.arguments,
                 step.environment)) {
            std::fprintf(stderr, "the prefix could not be made\n");
            return 1;
        }
    MarkWinePrefixReady(prefix);

    // The disc: a folder holding the program; its ISO; a local folder.
    const QString top = work.path() + QStringLiteral("/disc");
    QDir().mkpath(top + QStringLiteral("/Exes/WIN"));
    QFile::copy(marker, top + QStringLiteral("/Exes/WIN/MARK.EXE"));
    const QString iso = work.path() + QStringLiteral("/disc.iso");
    // The image is made from the same folder that serves as the folder disc, so both hold the
    // program under the same path. execute returns a negative number when xorriso cannot be
    // started, so that ends here too.
    if (QProcess::execute(QStringLiteral("xorriso"), {"-as", "mkisofs", "-quiet", "-R", "-J", "-V",
                                                      "BENCH", "-o", iso, top}) != 0)
        return 1;
    const QString local = work.path() + QStringLiteral("/local");
    QDir().mkpath(local);
    QFile::copy(marker, local + QStringLiteral("/MARK.EXE"));
    const QString mark = work.path() + QStringLiteral("/mark.txt");
    // Wine shows the root folder as drive Z:, so /tmp/a/mark.txt is handed over as
    // Z:\tmp\a\mark.txt. The replace works on a copy because `mark` keeps the Unix path for the
    // polling and the removal.
    qputenv("QRAX_MARK",
            QFile::encodeName(QStringLiteral("Z:") + QString(mark).replace('/', '\\')));
    const QStringList environment = WineEnvironment(prefix);

    // Brings every turn to the same cold start. The server is told to end and waited for before
    // the mark is removed, so a program still running cannot write it again; a leftover mark would
    // end the next wait at once. Results are ignored because there may be no server to stop.
    const auto settle = [&] {
        run(wineserver, {QStringLiteral("-k")}, environment);
        run(wineserver, {QStringLiteral("-w")}, environment);
        QFile::remove(mark);
        // An image's server ends once Wine has.
        QElapsedTimer wait;
        wait.start();
        // value(0) gives an empty string if the folder vanishes between the two listings, where an
        // index would be out of range. After 30 seconds the wait is given up.
        while (QDir(DiscDrivesRoot()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size() &&
               QFile::exists(
                   DiscDrivesRoot() + QStringLiteral("/") +
                   QDir(DiscDrivesRoot()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).value(0) +
                   QStringLiteral("/control")) &&
               wait.elapsed() < 30000)
            QThread::msleep(20);
    };
    std::vector<double> bare, folder, image;
    TrustingShell shell;
    // One start of each kind per round, so slow drift of the machine falls on all three alike.
    for (int i = 0; i < runs; ++i) {
        settle();
        QElapsedTimer clock;
        clock.start();
        QProcess bareWine;
        bareWine.setProgram(wine);
        bareWine.setArguments({QStringLiteral("MARK.EXE")});
        bareWine.setWorkingDirectory(local);
        // Taken after the qputenv calls above, so it already carries QRAX_MARK and WINEDEBUG; only
        // the prefix has to be added.
        QProcessEnvironment withPrefix = QProcessEnvironment::systemEnvironment();
        withPrefix.insert(QStringLiteral("WINEPREFIX"), prefix);
        bareWine.setProcessEnvironment(withPrefix);
        // Detached, so the QProcess object going out of scope at the end of the round does not
        // kill Wine.
        bareWine.startDetached();
        bare.push_back(waitForFile(mark, clock));

        settle();
        // The disc is chosen before the clock starts: the time covers runFile and what follows,
        // not the change of disc.
        DiscPath::useDisc(top);
        clock.start();
        shell.runFile(QStringLiteral("Exes/WIN/MARK.EXE"));
        folder.push_back(waitForFile(mark, clock));

        settle();
        DiscPath::useDisc(iso);
        clock.start();
        shell.runFile(QStringLiteral("Exes/WIN/MARK.EXE"));
        image.push_back(waitForFile(mark, clock));
        DiscPath::useDisc(top);
    }
    // Ends the last server before the temporary folder with its prefix is deleted on return.
    settle();
    // Both ratios share this median: 600 ms against a bare 400 ms prints 1.50. The target is only
    // printed and does not change the exit status.
    const double reference = median(bare);
    std::printf("%-34s %10.1f ms  | %-32s %9.1f ms  | ratio %5.2f (target 1.5)\n",
                "Windows program, folder disc", median(folder), "bare wine start, local folder",
                reference, median(folder) / reference);
    std::printf("%-34s %10.1f ms  | %-32s %9.1f ms  | ratio %5.2f (target 1.5)\n",
                "Windows program, ISO served", median(image), "bare wine start, local folder",
                reference, median(image) / reference);
    return 0;
}
