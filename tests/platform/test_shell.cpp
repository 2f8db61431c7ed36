/*
 * Checks what happens when a file of the disc is run from the shell: it goes to the desktop's
 * opener, to DOSBox, to Wine, or starts as a program of this machine, and a failure becomes a
 * message to the reporter. Most tests put a disc in place, call `runFile` on a
 * `DesktopShellRecorder` and compare what it recorded as started, opened, served or asked with
 * what the table row expects. The last test runs the real `DesktopShell` against a script that
 * takes the place of `xdg-open`. Tests that use a Wine prefix or a C: folder point `XDG_DATA_HOME`
 * at a temporary folder before the shell runs, so that both are made there.
 */
#include "common/desktopshellrecorder.h"
#include "common/recordingreporter.h"
#include "common/testutil.h"
#include "platform/desktop/discdrive.h"
#include "platform/desktop/runners.h"
#include "platform/desktop/wineprefix.h"
#include "platform/disc/discpath.h"

#include <QtEndian>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QtTest>
#include <functional>

namespace {

// A stand-in for xdg-open first on PATH: records its arguments (their count,
// then each on a line) and exits with the given status.
class OpenerOnPath {
public:
    // A negative exit code means that no opener is installed, so no script is written and PATH
    // leads to an empty folder. The old PATH is taken in the initialiser, before the body
    // overwrites it.
    explicit OpenerOnPath(int exitCode) : m_oldPath(qgetenv("PATH"))
    {
        if (exitCode >= 0) {
            const QString script = m_bin.path() + QStringLiteral("/xdg-open");
            QFile f(script);
            if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(script));
            // printf reuses its format for each argument, so a call with the one argument X logs
            // the lines "1" and "X". The count on the first line shows whether the argument was
            // split on its way here. The exit status becomes the opener's verdict.
            f.write("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$QRAX_OPENER_LOG\"\nexit " +
                    QByteArray::number(exitCode) + "\n");
            // Closing writes out the buffered bytes. It also has to come before the script is
            // started, as Linux refuses to execute a file that is still open for writing.
            f.close();
            f.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
        }
        // Nothing else on PATH: without the script there is no opener at all.
        qputenv("PATH", QFile::encodeName(m_bin.path()));
        qputenv("QRAX_OPENER_LOG", QFile::encodeName(log()));
    }
    ~OpenerOnPath()
    {
        // The environment belongs to the whole process, so PATH is put back here. This body runs
        // before `m_bin` is destroyed and its folder removed.
        qputenv("PATH", m_oldPath);
        qunsetenv("QRAX_OPENER_LOG");
    }
    QString log() const { return m_bin.path() + QStringLiteral("/log"); }
    QStringList calls() const
    {
        // No log means that the script never ran, which gives an empty list. Skipping empty parts
        // drops the piece after the last newline; an empty argument would be dropped as well, but
        // the count in the first line would still include it.
        QFile f(log());
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    QTemporaryDir m_bin;
    QByteArray m_oldPath;
};

// Counts the processes that are children of the application object, at any depth. This works as a
// sign of the opener's end as long as the shell parents its processes there and deletes them when
// they finish.
int openersRunning()
{
    return int(QCoreApplication::instance()->findChildren<QProcess *>().size());
}

} // namespace

class TestShell : public QObject {
    Q_OBJECT
private slots:
    void reportsWhatTheOpenerCouldNotOpen_data();
    void reportsWhatTheOpenerCouldNotOpen();
    void programsStartInTheirRunner_data();
    void programsStartInTheirRunner();
    void dosBoxRefusesPathsItCannotTakeWhole_data();
    void dosBoxRefusesPathsItCannotTakeWhole();
    void windowsProgramsMakeThePrefixOnce();
    void windowsProgramsOfAnImageRunOnItServedAsAFolder_data();
    void windowsProgramsOfAnImageRunOnItServedAsAFolder();
    void driveDIsRepointedWhole();
    void driveDStaysWhileAnotherDiscsProgramRuns();
    void aMountedCdGivesItsLabel();
    void aProgramThatCannotRunIsOneBox_data();
    void aProgramThatCannotRunIsOneBox();
    void readsTheOpenersExitStatusLater_data();
    void readsTheOpenersExitStatusLater();
};

void TestShell::reportsWhatTheOpenerCouldNotOpen_data()
{
    QTest::addColumn<QString>("file");     // written on the disc ("" for none)
    QTest::addColumn<QByteArray>("bytes"); // what it holds
    QTest::addColumn<bool>("executable");  // with the execute bit set
    QTest::addColumn<QString>("target");   // runFile name, or an address
    QTest::addColumn<bool>("opened");      // what the opener reports
    QTest::addColumn<QString>("message");  // %1: the absolute path of `file`

    // The `%1` stays in the text until the test fills it in, as the disc's folder is known only
    // when the row runs.
    const QString nothing = QStringLiteral("No program on this desktop can open \"%1\".");
    const QByteArray text("Read me first\r\n");
    QTest::newRow("document opened")
        << "Exes/ReadMe.txt" << text << false << "Exes/readme.txt" << true << QString();
    QTest::newRow("document") << "Exes/ReadMe.txt" << text << false << "Exes/readme.txt" << false
                              << nothing;
    // An execute bit alone does not make a program: the bytes are plain text, so the file still
    // goes to the opener.
    QTest::newRow("document with a run bit")
        << "Exes/ReadMe.txt" << text << true << "Exes/readme.txt" << false << nothing;
    // The bytes outweigh the name here. Without an MZ header, an .EXE with its execute bit set is
    // treated as a document.
    QTest::newRow("text named like a Windows program")
        << "Exes/DEMO/SETUP.EXE" << text << true << "exes/demo/setup.exe" << false << nothing;
    // The counterpart of "program of this machine" in the runner table: the same script bytes, but
    // without the execute bit the file goes to the opener instead of being started.
    QTest::newRow("script without a run bit") << "Exes/install.sh" << QByteArray("#!/bin/sh\n")
                                              << false << "Exes/INSTALL.SH" << false << nothing;
    QTest::newRow("exe inside a name")
        << "Exes/setup.exe.txt" << text << false << "Exes/setup.exe.txt" << false << nothing;
    // An empty target tells the test not to write the file and to ask for `file` itself. The
    // opener is still called for it, and the failure is what leads to the "not on the disc"
    // message.
    QTest::newRow("missing file") << "Exes/nothere.exe" << QByteArray() << false << "" << false
                                  << QStringLiteral("The file \"%1\" is not on the disc.");
}

void TestShell::reportsWhatTheOpenerCouldNotOpen()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, executable);
    QFETCH(QString, target);
    QFETCH(bool, opened);
    QFETCH(QString, message);
    FixtureDisc disc;
    RecordingReporter reporter;
    DesktopShellRecorder shell;
    if (!target.isEmpty()) {
        disc.write(file, bytes);
        if (executable)
            QFile::setPermissions(disc.path() + QLatin1Char('/') + file,
                                  QFile::ReadOwner | QFile::ExeOwner);
    } else {
        target = file;
    }
    // The expected path carries the name as it was written on the disc, while `target` may differ
    // in case: "Exes/readme.txt" has to be found as "Exes/ReadMe.txt". It is built from the
    // current directory, which the test expects to be the fixture disc.
    const QString path = QDir::current().absoluteFilePath(file);

    shell.runFile(target);
    // One argument for the opener, a file URL; nothing reported before it ends.
    QVERIFY(shell.started.isEmpty());
    QCOMPARE(shell.opened, QStringList{QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)});
    QCOMPARE(reporter.messages, QStringList());
    // The recorder keeps the callback that waits for the opener's result. Calling it with `opened`
    // plays the end of the opener, and only then may a message appear. The comparison of
    // `shell.opened` above has already shown that there was one call.
    shell.pending.takeFirst()(opened);
    QCOMPARE(reporter.messages, message.isEmpty() ? QStringList() : QStringList{message.arg(path)});
}

namespace {
// Builds a DOS header of 128 bytes. With a new header, the four bytes at 0x3c hold its offset,
// 0x80, which is the first byte after the DOS part; without one that field stays 0 and the file is
// a plain DOS program. A literal such as "LE\0\0" ends at its first zero byte when it becomes a
// QByteArray, so two bytes arrive, and the 32 zero bytes of padding supply the rest.
QByteArray mzHeader(const QByteArray &newHeader)
{
    QByteArray bytes(0x80, '\0');
    bytes[0] = 'M';
    bytes[1] = 'Z';
    if (newHeader.isEmpty()) return bytes;
    qToLittleEndian<quint32>(0x80, bytes.data() + 0x3c);
    return bytes + newHeader + QByteArray(32, '\0');
}

QByteArray windowsProgram(quint16 machine)
{
    // The length is given so that the zero bytes are kept: four bytes of signature and two for the
    // machine. Machine 0x14c is stored at offset 4 as the bytes 4c 01. The finished file has 128 +
    // 6 + 32 = 166 bytes.
    QByteArray pe("PE\0\0\0\0", 6);
    qToLittleEndian<quint16>(machine, pe.data() + 4);
    return mzHeader(pe);
}

// A Wine installed in a folder of its own: bin/wine, and with `with32` the
// 32-bit loader where Debian puts it (lib/wine/wine).
class FakeWine {
public:
    explicit FakeWine(bool with32)
    {
        write(QStringLiteral("/bin/wine"));
        if (with32) write(QStringLiteral("/lib/wine/wine"));
    }
    QString path() const { return m_dir.path() + QStringLiteral("/bin/wine"); }

private:
    void write(const QString &name)
    {
        // Opening a file does not make its folders, so bin or lib/wine is made first.
        QDir().mkpath(QFileInfo(m_dir.path() + name).absolutePath());
        QFile f(m_dir.path() + name);
        if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(f.fileName()));
        f.write("#!/bin/sh\n");
        // The execute bit makes the file pass as an installed program for a lookup that checks for
        // one.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QTemporaryDir m_dir;
};
} // namespace

void TestShell::programsStartInTheirRunner_data()
{
    QTest::addColumn<QString>("file"); // on the disc
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("runner"); // "dosbox", "wine" or "" for the file itself
    // %1 the disc, %2 its C: folder, %3 the file, %4 the C: folders' folder, %5 the disc's
    // label, %6 the file's folder
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("workingDirectory");

    // The commands shared by the DOS rows, in the order DOSBox runs them. Both mounts come before
    // "config -securemode", because secure mode forbids mounting from then on. The list ends with
    // an open "-c", so the first string a row adds, its "cd", becomes that option's command.
    const QStringList dos{"-noautoexec",
                          "-c",
                          "mount c \"%2\"",
                          "-c",
                          "mount d \"%1\" -t cdrom -label %5",
                          "-c",
                          "config -securemode",
                          "-c",
                          "d:",
                          "-c"};
    QTest::newRow("DOS program in a folder")
        << "Exes/Demo/DEMO.EXE" << mzHeader({}) << "dosbox"
        << dos + QStringList{"cd \\EXES\\DEMO", "-c", "DEMO.EXE", "-c", "exit"} << "%4";
    // An extender's file has a new header too, but an LE one does not make it a Windows program:
    // it still goes to DOSBox. The folder and file names are handed over in upper case.
    QTest::newRow("DOS extender") << "Exes/Doom/doom.exe" << mzHeader("LE\0\0") << "dosbox"
                                  << dos + QStringList{"cd \\EXES\\DOOM", "-c", "DOOM.EXE", "-c",
                                                       "exit"}
                                  << "%4";
    QTest::newRow("DOS batch file, called so that DOSBox ends after it")
        << "Exes/go.bat" << QByteArray("@echo off\r\n") << "dosbox"
        << dos + QStringList{"cd \\EXES", "-c", "call GO.BAT", "-c", "exit"} << "%4";
    QTest::newRow("64-bit Windows program")
        << "Exes/Win/Setup.exe" << windowsProgram(0x8664) << "wine"
        << QStringList{"D:\\Exes\\Win\\Setup.exe"} << "%6";
    // "wine32" stands for the same runner as "wine", but with the 32-bit loader installed beside
    // it. This row and the 16-bit one need that loader; the 64-bit row passes without it.
    QTest::newRow("32-bit Windows program")
        << "Exes/Win/SETUP.EXE" << windowsProgram(0x14c) << "wine32"
        << QStringList{"D:\\Exes\\Win\\SETUP.EXE"} << "%6";
    QTest::newRow("16-bit Windows program") << "Exes/WINDEMO.EXE" << mzHeader("NE\5\0") << "wine32"
                                            << QStringList{"D:\\Exes\\WINDEMO.EXE"} << "%6";
    // Neither DOSBox nor Wine is used: the file itself is the program, started without arguments
    // and with no working directory set.
    QTest::newRow("program of this machine")
        << "Exes/run.sh" << QByteArray("#!/bin/sh\n") << "" << QStringList{} << "";
}

void TestShell::programsStartInTheirRunner()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, runner);
    QFETCH(QStringList, arguments);
    QFETCH(QString, workingDirectory);
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    FixtureDisc disc;
    disc.write(file, bytes);
    const QString path = QDir::current().absoluteFilePath(file);
    // Every row gets the execute bit, so the choice between DOSBox, Wine and a direct start cannot
    // come from that bit.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner);
    RecordingReporter reporter;
    DesktopShellRecorder shell;
    shell.runners.insert(QStringLiteral("dosbox"), QStringLiteral("/where/dosbox"));
    FakeWine wine(runner == QLatin1String("wine32"));
    shell.runners.insert(QStringLiteral("wine"), wine.path());

    // Asked for in lower case, while the expected arguments keep the disc's own spelling for Wine
    // ("D:\Exes\Win\Setup.exe"). The name therefore has to be matched without regard to case and
    // then replaced by the real one.
    shell.runFile(file.toLower());
    // Refusals are reported from the event loop, so it has to turn once before an empty message
    // list proves anything.
    QCoreApplication::processEvents();
    QCOMPARE(reporter.messages, QStringList());
    QCOMPARE(shell.started.size(), 1);
    const QString top = QDir::current().absolutePath();
    const QString cDrive = DosDriveFolder({}, top);
    QString label = QFileInfo(top).fileName().toUpper();
    // Works out the expected CD label on its own: the folder's name in upper case, without
    // characters other than A-Z, 0-9 and the underscore, cut to the 11 characters of a DOS volume
    // label. A folder "qrax-test.Ab12" becomes "QRAXTESTAB12" and then "QRAXTESTAB1".
    label = label.remove(QRegularExpression(QStringLiteral("[^A-Z0-9_]"))).left(11);
    const QStringList values{
        top, cDrive, path, DosDrivesRoot(), label, QFileInfo(path).absolutePath()};
    // Replaces %1 to %6 by the entries of `values`, where %1 is index 0. The order of that list
    // therefore has to match the numbering described at the "arguments" column.
    const auto fill = [&](QString text) {
        for (int i = 0; i < values.size(); ++i)
            text.replace(QLatin1Char('%') + QString::number(i + 1), values[i]);
        return text;
    };
    const QString program = runner.isEmpty()                    ? path
                            : runner == QLatin1String("dosbox") ? QStringLiteral("/where/dosbox")
                                                                : wine.path();
    QCOMPARE(shell.started[0].program, program);
    QStringList expected;
    for (const QString &argument : arguments)
        expected << fill(argument);
    QCOMPARE(shell.started[0].arguments, expected);
    QCOMPARE(shell.started[0].workingDirectory, fill(workingDirectory));
    // The C: drive is made for DOS programs, and only for them.
    QCOMPARE(QFileInfo(cDrive).isDir(), runner == QLatin1String("dosbox"));
    QVERIFY(cDrive.startsWith(data.path() + QStringLiteral("/qrax/dos/")));
    // Windows programs run in the front-end's own prefix, D: the disc.
    const QString prefix = data.path() + QStringLiteral("/qrax/wine");
    const bool windows = runner.startsWith(QLatin1String("wine"));
    // The prefix is passed in the environment for Wine alone; DOSBox and the machine's own
    // programs get no additions. For those, D: of the prefix also has to read as empty, which
    // shows that the prefix was left alone.
    QCOMPARE(shell.started[0].environment,
             windows ? QStringList{QStringLiteral("WINEPREFIX=") + prefix} : QStringList());
    QCOMPARE(DriveDFolder(prefix), windows ? top : QString());
    qunsetenv("XDG_DATA_HOME");
}

void TestShell::dosBoxRefusesPathsItCannotTakeWhole_data()
{
    QTest::addColumn<QString>("folder"); // the disc folder, or empty
    QTest::addColumn<QString>("image");  // the disc image, or empty
    QTest::addColumn<QString>("cDrive");
    QTest::addColumn<QString>("refused"); // the path named in the box; empty: handed over
    // A space is accepted, since the mount line puts the path between double quotes.
    QTest::newRow("plain paths") << "/media/cd rom"
                                 << ""
                                 << "/home/u/c"
                                 << "";
    QTest::newRow("a double quote in the folder") << "/media/a\"b"
                                                  << ""
                                                  << "/home/u/c"
                                                  << "/media/a\"b";
    // A single percent sign is enough for a refusal, even though it cannot form a "%...%" pair by
    // itself.
    QTest::newRow("a % in the folder") << "/media/100%"
                                       << ""
                                       << "/home/u/c"
                                       << "/media/100%";
    QTest::newRow("a % in the image") << ""
                                      << "/discs/%PATH%.iso"
                                      << "/home/u/c"
                                      << "/discs/%PATH%.iso";
    QTest::newRow("a % in C:") << "/media/cd"
                               << ""
                               << "/home/%u/c"
                               << "/home/%u/c";
    QTest::newRow("a control character") << "/media/a\tb"
                                         << ""
                                         << "/home/u/c"
                                         << "/media/a\tb";
}

// DOSBox takes its mount lines as they stand: a path it would end early or
// expand (a "%...%" is a variable to it) is refused with one box instead.
void TestShell::dosBoxRefusesPathsItCannotTakeWhole()
{
    QFETCH(QString, folder);
    QFETCH(QString, image);
    QFETCH(QString, cDrive);
    QFETCH(QString, refused);
    // The call is built directly instead of through `runFile`, so the paths in the table need not
    // exist. Folder and image are alternatives: each row fills one of them and leaves the other
    // empty.
    const RunnerCall call =
        DosBoxCall({folder, QStringLiteral("CD"), image}, {"EXES", "DEMO.EXE"}, cDrive);
    if (refused.isEmpty()) {
        QCOMPARE(call.refusal, QString());
        // The path has to appear in the mount line unchanged, between its quotes.
        QVERIFY(call.arguments.contains(QStringLiteral("mount c \"%1\"").arg(cDrive)));
    } else {
        QCOMPARE(call.refusal,
                 QStringLiteral("The program cannot be handed to DOSBox: the path \"%1\" cannot "
                                "be quoted.")
                     .arg(refused));
    }
}

// The prefix is made by the first Windows program, in steps; a step that
// fails is one box with what Wine said last, nothing runs, and the next
// press makes it again. Once made it is taken as it is.
void TestShell::windowsProgramsMakeThePrefixOnce()
{
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    FixtureDisc disc;
    disc.write(QStringLiteral("Exes/SETUP.EXE"), windowsProgram(0x8664));
    RecordingReporter reporter;
    DesktopShellRecorder shell;
    FakeWine wine(false);
    shell.runners.insert(QStringLiteral("wine"), wine.path());
    const QString prefix = data.path() + QStringLiteral("/qrax/wine");
    // The order matters: the first step makes the prefix, the second writes a registry value into
    // it that declares D: a CD-ROM, and the last two shut Wine down and wait for its server to
    // end, so that the prefix is at rest before a program uses it.
    const QStringList steps{"wine wineboot --init",
                            "wine reg add HKLM\\Software\\Wine\\Drives /v d: /t REG_SZ /d cdrom /f",
                            "wine wineboot --shutdown", "wineserver -w"};
    for (const WineStep &step : WinePrefixSteps(prefix)) {
        QVERIFY(step.environment.contains(QStringLiteral("WINEPREFIX=") + prefix));
        // The empty override disables mscoree and mshtml, which keeps Wine from stopping to ask
        // whether to install Mono and Gecko while it makes the prefix.
        QVERIFY(step.environment.contains(QStringLiteral("WINEDLLOVERRIDES=mscoree,mshtml=")));
    }

    shell.wineStepsSucceed = false;
    // Nine lines of text and then blank ones. The box is expected to drop the blank end and keep
    // the last eight lines, so "1" is cut and the quote runs from "2" to the error.
    shell.wineOutput = "1\n2\n3\n4\n5\n6\n7\n8\nerr: cannot open display\n\n";
    shell.runFile(QStringLiteral("Exes/SETUP.EXE"));
    QCoreApplication::processEvents();
    QCOMPARE(shell.wineSteps, QStringList{steps[0]});
    QVERIFY(shell.started.isEmpty());
    QCOMPARE(reporter.messages.size(), 1);
    QVERIFY2(reporter.messages[0].endsWith(
                 QStringLiteral("It said:\n2\n3\n4\n5\n6\n7\n8\nerr: cannot open display.")),
             qPrintable(reporter.messages[0]));
    // A failed attempt must not leave the prefix marked as ready, or the next press would skip the
    // steps and use a half-made one.
    QVERIFY(!WinePrefixReady(prefix));

    shell.wineStepsSucceed = true;
    shell.wineSteps.clear();
    shell.runFile(QStringLiteral("Exes/SETUP.EXE"));
    // A second press before the event loop turns. The steps may still run just once, yet both
    // programs have to start.
    shell.runFile(QStringLiteral("Exes/SETUP.EXE"));
    QCoreApplication::processEvents();
    QCOMPARE(shell.wineSteps, steps);
    QCOMPARE(shell.started.size(), 2);
    QVERIFY(WinePrefixReady(prefix));
    // The one message is still the failure from the first attempt; the successful runs add none.
    QCOMPARE(reporter.messages.size(), 1);
    qunsetenv("XDG_DATA_HOME");
}

void TestShell::windowsProgramsOfAnImageRunOnItServedAsAFolder_data()
{
    QTest::addColumn<bool>("fuse");
    QTest::newRow("served through FUSE") << true;
    QTest::newRow("no FUSE: from the copy") << false;
}

// On an image, D: is the image served as a folder and the program starts
// there in its own folder, the server waiting for Wine's programs to end;
// where the image cannot be served, it runs from its copy as before.
void TestShell::windowsProgramsOfAnImageRunOnItServedAsAFolder()
{
    QFETCH(bool, fuse);
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(data.path() + QStringLiteral("/cache")));
    QTemporaryDir folder;
    {
        QDir().mkpath(folder.path() + QStringLiteral("/top/Exes/Win"));
        // The inner scope closes this file at its end, which writes its bytes out before xorriso
        // reads the folder.
        QFile program(folder.path() + QStringLiteral("/top/Exes/Win/Setup.exe"));
        QVERIFY(program.open(QIODevice::WriteOnly));
        program.write(windowsProgram(0x8664));
    }
    const QString iso = folder.path() + QStringLiteral("/demo.iso");
    // Rock Ridge and Joliet names (-R, -J) keep the mixed case of "Exes/Win/Setup.exe", which the
    // expected paths rely on. If xorriso cannot be started, `execute` returns a negative value and
    // the test fails here.
    QCOMPARE(QProcess::execute(QStringLiteral("xorriso"),
                               {"-as", "mkisofs", "-quiet", "-R", "-J", "-V", "DEMO", "-o", iso,
                                folder.path() + QStringLiteral("/top")}),
             0);
    QCOMPARE(DiscPath::useDisc(iso), QString());
    RecordingReporter reporter;
    DesktopShellRecorder shell;
    FakeWine wine(false);
    shell.runners.insert(QStringLiteral("wine"), wine.path());
    const QString prefix = data.path() + QStringLiteral("/qrax/wine");
    QVERIFY(QDir().mkpath(prefix));
    // Marked as ready beforehand, so the run goes straight to the disc and makes no prefix.
    QVERIFY(MarkWinePrefixReady(prefix));
    // The recorder starts out refusing to serve an image. Clearing the reason lets it accept, and
    // leaving it in place plays a machine without FUSE.
    if (fuse) shell.servingRefusal.clear();

    shell.runFile(QStringLiteral("exes/win/setup.exe"));
    QCoreApplication::processEvents();
    QCOMPARE(reporter.messages, QStringList());
    QCOMPARE(shell.questions, QStringList{"demo.iso: Exes/Win/Setup.exe"});
    if (fuse) {
        QVERIFY(shell.started.isEmpty());
        QCOMPARE(shell.served.size(), 1);
        const DesktopShellRecorder::Served &run = shell.served[0];
        QCOMPARE(run.image, iso);
        QCOMPARE(run.program, wine.path());
        QCOMPARE(run.arguments, QStringList{"D:\\Exes\\Win\\Setup.exe"});
        // The working folder is given relative to the top of the image, not as a path of this
        // machine.
        QCOMPARE(run.workingFolder, QStringLiteral("Exes/Win"));
        QCOMPARE(run.wait, (QStringList{"wineserver", "-w"}));
        DiscDriveDisc drive;
        drive.image = iso;
        drive.imageId = DiscPath::disc().imageId();
        // D: has to point to the place where this image gets mounted. That place is worked out
        // from the image's path and id, so both are filled in as the shell would have them.
        QCOMPARE(DriveDFolder(prefix), DiscDrivePlaceOf(drive).mount);
        // A server that cannot start the program is one box, with its reason.
        shell.servedError = QStringLiteral("The disc server did not answer.");
        shell.runFile(QStringLiteral("exes/win/setup.exe"));
        QCOMPARE(reporter.messages, QStringList{shell.servedError});
    } else {
        QVERIFY(shell.served.isEmpty());
        QCOMPARE(shell.started.size(), 1);
        // From the copy, Wine gets a path of this machine instead of a D: name. `value(0)` gives
        // an empty string if there are no arguments, so the checks below fail instead of reading
        // past the end of the list.
        const QString copy = shell.started[0].arguments.value(0);
        QVERIFY2(copy.startsWith(data.path() + QStringLiteral("/cache/qrax/")), qPrintable(copy));
        QVERIFY(copy.endsWith(QStringLiteral("/Exes/Win/Setup.exe")));
        QCOMPARE(shell.started[0].environment, QStringList{QStringLiteral("WINEPREFIX=") + prefix});
    }
    // The disc set by `useDisc` is shared by the whole process and would otherwise outlast this
    // test and its image.
    DiscPath::setDisc(nullptr);
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("XDG_CACHE_HOME");
}

// D: is replaced whole, and a device link of D: (which Wine would read the
// drive from) goes.
void TestShell::driveDIsRepointedWhole()
{
    QTemporaryDir prefix;
    QVERIFY(QDir().mkpath(prefix.path() + QStringLiteral("/dosdevices")));
    QVERIFY(QFile::link(QStringLiteral("/dev/null"),
                        prefix.path() + QStringLiteral("/dosdevices/d::")));
    QCOMPARE(SetDriveD(prefix.path(), QStringLiteral("/first/disc")), QString());
    // Setting D: a second time has to replace the link that the first call made. Neither folder
    // exists, so the target is not required to be there.
    QCOMPARE(SetDriveD(prefix.path(), QStringLiteral("/second disc")), QString());
    QCOMPARE(DriveDFolder(prefix.path()), QStringLiteral("/second disc"));
    // `QDir::System` is needed because "d:" is now a link to a missing folder, and Qt lists broken
    // links only with that flag.
    QCOMPARE(QDir(prefix.path() + QStringLiteral("/dosdevices"))
                 .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"d:"});
}

// Wine's server of a prefix, as Wine finds it: a socket listening in
// /tmp/.wine-<uid>/server-<device>-<inode of the prefix>/.
class WineServerStandIn {
public:
    explicit WineServerStandIn(const QString &prefix)
    {
        // The folder's name comes from the device and inode of the prefix, both in hexadecimal, so
        // the prefix has to exist already. User 1000 with device 0x801 and inode 0x1a2b gives
        // /tmp/.wine-1000/server-801-1a2b.
        struct stat st {};
        if (::stat(QFile::encodeName(prefix).constData(), &st) != 0) qFatal("no prefix");
        m_folder = QStringLiteral("/tmp/.wine-%1/server-%2-%3")
                       .arg(::getuid())
                       .arg(qulonglong(st.st_dev), 0, 16)
                       .arg(qulonglong(st.st_ino), 0, 16);
        QDir().mkpath(m_folder);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(m_folder + QStringLiteral("/socket"));
        // The address was zeroed, so the path stays terminated after the copy. Even with the
        // largest ids it has 69 characters, which fits the 108 bytes Linux has for it.
        memcpy(address.sun_path, path.constData(), size_t(path.size()));
        m_fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        // Listening is enough to look alive: the kernel completes a connection from the queue, so
        // nothing here has to accept one.
        if (::bind(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
            ::listen(m_fd, 4) != 0)
            qFatal("cannot listen on %s", path.constData());
    }
    ~WineServerStandIn()
    {
        ::close(m_fd);
        // Closing a Unix socket leaves its file behind, and a later bind to the same path would
        // fail on it.
        QDir(m_folder).removeRecursively();
    }

private:
    QString m_folder;
    int m_fd = -1;
};

// While a program of another disc runs in the prefix (its Wine server
// answers), D: is left as it is and one box says why; the disc's own
// programs, and any once the server has gone, run.
void TestShell::driveDStaysWhileAnotherDiscsProgramRuns()
{
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    FixtureDisc disc;
    disc.write(QStringLiteral("Exes/SETUP.EXE"), windowsProgram(0x8664));
    const QString top = QDir::current().absolutePath();
    const QString prefix = WinePrefixFolder();
    QVERIFY(QDir().mkpath(prefix));
    QVERIFY(MarkWinePrefixReady(prefix));
    RecordingReporter reporter;
    DesktopShellRecorder shell;
    FakeWine wine(false);
    shell.runners.insert(QStringLiteral("wine"), wine.path());
    {
        const WineServerStandIn server(prefix);
        // `SetDriveD` succeeds although the server is listening, so the refusal tested next comes
        // from `runFile` and not from the link itself.
        QCOMPARE(SetDriveD(prefix, QStringLiteral("/another/disc")), QString());
        shell.runFile(QStringLiteral("Exes/SETUP.EXE"));
        QTRY_COMPARE(reporter.messages.size(), 1);
        QCOMPARE(reporter.messages[0],
                 QStringLiteral("A Windows program of another disc is still running. "
                                "\"SETUP.EXE\" can run once it has ended."));
        QVERIFY(shell.started.isEmpty());
        QCOMPARE(DriveDFolder(prefix), QStringLiteral("/another/disc"));

        // The server still answers, but D: now leads to this disc, so the program counts as one of
        // its own and may start beside the others.
        QCOMPARE(SetDriveD(prefix, top), QString());
        shell.runFile(QStringLiteral("Exes/SETUP.EXE"));
        QCOMPARE(shell.started.size(), 1);
    }
    // The server ended with the scope above. D: names another disc again, but with nobody using it
    // the run may point it back to this one.
    QCOMPARE(SetDriveD(prefix, QStringLiteral("/another/disc")), QString());
    shell.runFile(QStringLiteral("Exes/SETUP.EXE"));
    QCOMPARE(shell.started.size(), 2);
    QCOMPARE(DriveDFolder(prefix), top);
    QCOMPARE(reporter.messages.size(), 1);
    qunsetenv("XDG_DATA_HOME");
}

// A folder disc that is the top of a mounted CD has the CD's label, read
// from the device the mount table names (here an ISO file stands for it);
// any other folder has none.
void TestShell::aMountedCdGivesItsLabel()
{
    QTemporaryDir folder;
    const QString top = folder.path() + QStringLiteral("/my cd");
    QVERIFY(QDir().mkpath(top));
    const QString iso = folder.path() + QStringLiteral("/device");
    QCOMPARE(QProcess::execute(QStringLiteral("xorriso"),
                               {"-as", "mkisofs", "-quiet", "-V", "GAMES_99", "-o", iso, top}),
             0);
    // The mount table writes a space in a path as \040, so the label is found only if the reader
    // undoes that escape.
    const QByteArray escaped = QFile::encodeName(top).replace(" ", "\\040");
    const QByteArray line =
        "36 25 11:0 / " + escaped + " ro,nosuid - iso9660 " + QFile::encodeName(iso) + " ro\n";
    // The root mount comes first and has to be passed over: the line that counts is the one whose
    // mount point is this folder.
    QCOMPARE(MountedCdLabel(top, "1 0 8:1 / / rw - ext4 /dev/sda1 rw\n" + line),
             QStringLiteral("GAMES_99"));
    // Three ways to get no label: a file system other than iso9660, a folder that merely contains
    // the mount point, and a device that cannot be read.
    QCOMPARE(MountedCdLabel(top, QByteArray(line).replace("iso9660", "ext4")), QString());
    QCOMPARE(MountedCdLabel(folder.path(), line), QString());
    QCOMPARE(MountedCdLabel(top, QByteArray(line).replace(QFile::encodeName(iso), "/nonexistent")),
             QString());
}

void TestShell::aProgramThatCannotRunIsOneBox_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("installed"); // "dosbox", "wine", "wine32" or ""
    QTest::addColumn<QString>("message");

    // Wine is installed here and does not help: the message depends on the runner that this
    // program needs.
    QTest::newRow("DOS program, no DOSBox")
        << "Exes/DEMO/DEMO.EXE" << mzHeader({}) << "wine32"
        << "\"DEMO.EXE\" is a DOS program. It runs in DOSBox: install the package dosbox.";
    QTest::newRow("Windows program, no Wine")
        << "Exes/setup.exe" << windowsProgram(0x8664) << "dosbox"
        << "\"setup.exe\" is a Windows program. It runs in Wine: install the package wine.";
    QTest::newRow("32-bit Windows program, no Wine")
        << "Exes/SETUP.EXE" << windowsProgram(0x14c) << ""
        << "\"SETUP.EXE\" is a 32-bit Windows program. It runs in Wine: install the packages "
           "wine and wine32:i386 (after dpkg --add-architecture i386).";
    QTest::newRow("32-bit Windows program, 64-bit Wine only")
        << "Exes/SETUP.EXE" << windowsProgram(0x14c) << "wine"
        << "\"SETUP.EXE\" is a 32-bit Windows program, and the Wine installed here runs 64-bit "
           "programs only: install the package wine32:i386 (after dpkg --add-architecture "
           "i386).";
    QTest::newRow("16-bit Windows program, 64-bit Wine only")
        << "Exes/W.EXE" << mzHeader("NE\5\0") << "wine"
        << "\"W.EXE\" is a 16-bit Windows program, and the Wine installed here runs 64-bit "
           "programs only: install the package wine32:i386 (after dpkg --add-architecture "
           "i386).";
    // "Long Demo" has a space and nine characters, where DOS allows eight. A folder on the way is
    // enough for the refusal, though the file's own name is fine.
    QTest::newRow("DOS program in a folder DOS cannot name")
        << "Exes/Long Demo/DEMO.EXE" << mzHeader({}) << "dosbox"
        << "The program cannot be handed to DOSBox: \"Long Demo\" is not a name DOS can hold.";
    // Out of the disc and back in (%F: the disc's folder): a real file, and
    // still no name of the disc.
    QTest::newRow("name that leads out of the disc")
        << "Exes/../../%F/Exes/run.sh" << QByteArray("#!/bin/sh\n") << "dosbox"
        << "The file \"Exes/../../%F/Exes/run.sh\" is not on the disc.";
    QTest::newRow("DOS program whose name is a second command")
        << "Exes/a&b.com" << QByteArray("\xcd\x20") << "dosbox"
        << "The program cannot be handed to DOSBox: \"a&b.com\" is not a name DOS can hold.";
}

void TestShell::aProgramThatCannotRunIsOneBox()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, installed);
    QFETCH(QString, message);
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    FixtureDisc disc;
    const QString folder = QFileInfo(disc.path()).fileName();
    // The fixture's folder name is known only now, so it is filled into both the request and the
    // expected message. With a folder "d1", "Exes/../../d1/Exes/run.sh" climbs to the disc's
    // parent and comes back down to d1/Exes/run.sh.
    file.replace(QStringLiteral("%F"), folder);
    message.replace(QStringLiteral("%F"), folder);
    disc.write(file, bytes);
    // With the execute bit set, the script would start as a program of this machine if the
    // roundabout name were accepted.
    if (file.contains(QLatin1String("..")))
        QFile::setPermissions(disc.path() + QStringLiteral("/Exes/run.sh"),
                              QFile::ReadOwner | QFile::ExeOwner);
    RecordingReporter reporter;
    DesktopShellRecorder shell;
    FakeWine wine(installed == QLatin1String("wine32"));
    if (installed == QLatin1String("dosbox"))
        shell.runners.insert(installed, QStringLiteral("/where/dosbox"));
    else if (!installed.isEmpty())
        shell.runners.insert(QStringLiteral("wine"), wine.path());

    shell.runFile(file);
    // Reported from the event loop, not from inside the press.
    QCOMPARE(reporter.messages, QStringList());
    QTRY_COMPARE(reporter.messages, QStringList{message});
    QVERIFY(shell.started.isEmpty());
    QVERIFY(shell.opened.isEmpty());
    // Nothing was made for a program that did not run.
    QCOMPARE(QDir(data.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    qunsetenv("XDG_DATA_HOME");
}

void TestShell::readsTheOpenersExitStatusLater_data()
{
    QTest::addColumn<int>("exitCode"); // -1: no opener on PATH
    QTest::addColumn<bool>("address"); // an address, else a document on the disc
    QTest::addColumn<bool>("reported");
    // The number is the script's exit status. Zero alone counts as opened; each other status, and
    // a missing opener, has to be reported.
    QTest::newRow("opened") << 0 << false << false;
    QTest::newRow("file missing") << 2 << false << true;
    QTest::newRow("no handler") << 3 << false << true;
    QTest::newRow("handler failed") << 4 << false << true;
    QTest::newRow("no opener installed") << -1 << false << true;
    QTest::newRow("address opened") << 0 << true << false;
    QTest::newRow("address with no handler") << 3 << true << true;
    QTest::newRow("address, no opener installed") << -1 << true << true;
}

void TestShell::readsTheOpenersExitStatusLater()
{
    QFETCH(int, exitCode);
    QFETCH(bool, address);
    QFETCH(bool, reported);
    FixtureDisc disc;
    // The name holds spaces, an ampersand and a `$(...)`, which a shell would split or expand if
    // the name passed through one on its way to the opener.
    disc.write("Exes/Read Me & $(x).txt", "text");
    RecordingReporter reporter;
    // Declared before the shell so that PATH is already changed when the shell looks for an
    // opener, and is put back only after the shell is destroyed.
    OpenerOnPath opener(exitCode);
    DesktopShell shell;

    const QString addressText = QStringLiteral("http://www.example.example/a b?c=1&d=$(e);f");
    const QString path =
        QDir::current().absoluteFilePath(QStringLiteral("Exes/Read Me & $(x).txt"));
    // An address is expected to reach the opener exactly as it was given, while a file arrives as
    // a fully encoded file URL.
    const QString argument =
        address ? addressText : QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
    if (address)
        shell.openAddress(addressText);
    else
        shell.runFile(QStringLiteral("exes/read me & $(x).txt"));
    // The handler that asked returns before anything is known.
    QCOMPARE(reporter.messages, QStringList());

    // Runs the event loop until the opener's process has gone, for at most 20 seconds. Both the
    // log and the messages are complete only after that.
    QTRY_COMPARE_WITH_TIMEOUT(openersRunning(), 0, 20000);
    if (exitCode >= 0) QCOMPARE(opener.calls(), (QStringList{"1", argument}));
    const QString message = address ? DesktopShell::unopenedAddressMessage(addressText)
                                    : DesktopShell::unopenedFileMessage(path);
    QCOMPARE(reporter.messages, reported ? QStringList{message} : QStringList());
}

QTEST_MAIN(TestShell)
#include "test_shell.moc"
