// SPDX-License-Identifier: GPL-2.0-or-later
// A disc's drive: the disc server (qrax-discfs) mounting images made here
// (Rock Ridge + Joliet ISO, the same as MODE1/2352 BIN/CUE) and a folder
// disc through FUSE, started and asked through RunOnDiscDrive as the front-end
// does. Everything is read through the mount; the server's life is followed
// from the outside (the mount table, its socket, its process). The commands
// are shell lines that write their process id to a file of the test and
// wait, so that the test ends each when it wants.
#include "common/files.h"
#include "platform/desktop/discdrive.h"
#include "platform/disc/discdriveprotocol.h"

#include <QtTest>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The longest time a single wait may take, in milliseconds. QTest::qWaitFor() returns as soon as
// its condition holds, so only a failing wait costs the full ten seconds.
constexpr int kWaitMs = 10000;

// Repeatable noise from a linear congruential generator: the same size and seed give the same
// bytes, so a wrong offset or a mixed-up sector shows in a comparison.
QByteArray patterned(int size, int seed)
{
    QByteArray bytes(size, '\0');
    quint32 x = quint32(seed) * 2654435761u + 1;
    for (int i = 0; i < size; ++i) {
        x = x * 1103515245u + 12345u;
        // Bits 23 to 30 of the state become the byte, because the low bits of such a generator
        // repeat after short periods.
        bytes[i] = char(x >> 23);
    }
    return bytes;
}

// A file that cannot be opened gives a text instead of empty bytes, so it cannot pass for an empty
// file in a comparison. The callers that parse the result cope with it: as a number the text is 0,
// and its 12 bytes are no whole 2048-byte sector.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// BCD minutes, seconds and frames of a sector, 150 frames (2 s) in.
QByteArray address(qint64 lba)
{
    // There are 75 frames to a second and 4500 to a minute. Sector 0 is frame 150 and gives 00 02
    // 00; sector 4350 is frame 4500 and gives 01 00 00.
    const qint64 frames = lba + 150;
    // One decimal digit goes into each half of the byte, so 59 becomes 0x59. This holds for values
    // up to 99.
    const auto bcd = [](qint64 n) { return char(((n / 10) << 4) | (n % 10)); };
    return QByteArray() + bcd(frames / 4500) + bcd(frames / 75 % 60) + bcd(frames % 75);
}

// The ISO's sectors as raw MODE1/2352 ones (EDC and ECC left zero, as the
// reader does not check them) and a cue sheet naming them.
bool writeBinCue(const QString &iso, const QString &bin, const QString &cue)
{
    const QByteArray image = readFile(iso);
    // A partial last sector would shift or shorten the raw image, so only whole sectors of 2048
    // bytes are taken.
    if (image.isEmpty() || image.size() % 2048) return false;
    // The 12 bytes that open a raw sector: a zero, ten 0xff and a zero.
    const QByteArray sync = QByteArray(1, '\0') + QByteArray(10, '\xff') + QByteArray(1, '\0');
    QByteArray raw;
    raw.reserve(image.size() / 2048 * 2352);
    // Each raw sector is 12 bytes of sync, 3 of address, 1 of mode, 2048 of data and 288 left
    // zero, which makes 2352. A change to one part must keep that sum, or the sectors after the
    // first are read from the wrong place.
    for (qint64 lba = 0; lba < image.size() / 2048; ++lba)
        raw += sync + address(lba) + '\1' + image.mid(lba * 2048, 2048) + QByteArray(288, '\0');
    // The cue sheet names the BIN without its folder, so the two files have to lie side by side.
    return writeFile(bin, raw) &&
           writeFile(cue, "FILE \"" + QFileInfo(bin).fileName().toUtf8() +
                              "\" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n");
}

// True while the folder is a mount point, from the mount table.
bool mounted(const QString &folder)
{
    QFile table(QStringLiteral("/proc/self/mounts"));
    if (!table.open(QIODevice::ReadOnly)) return false;
    const QByteArray wanted = QFile::encodeName(folder);
    // The second field of a line is the mount point. The empty piece after the last line break has
    // no such field; value(1) then gives empty bytes instead of failing.
    for (const QByteArray &line : table.readAll().split('\n'))
        if (line.split(' ').value(1) == wanted) return true;
    return false;
}

// The n-th field of /proc/PID/stat after the command's name (3: the state).
qint64 statField(qint64 pid, int n)
{
    // Gives -1 when the process has no stat file any more. The tests ask for field 4 (the parent),
    // 6 (the session) and 22 (the start time, in clock ticks since boot).
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return -1;
    const QByteArray line = stat.readAll();
    // The command's name stands in parentheses and may itself hold spaces or a ")", so the split
    // starts two characters after the last ")". Field 3 is then at index 0, and field 22 at index
    // 19.
    return line.mid(line.lastIndexOf(')') + 2).split(' ').value(n - 3).toLongLong();
}

// What a process id file written by a command holds, once it is written.
qint64 waitForPid(const QString &file)
{
    // The shell creates the file before it writes to it, so a missing and an empty file both count
    // as "not yet" and the polling goes on. After kWaitMs the result is 0, which track() ignores
    // and killProcess() reports as a failure.
    qint64 pid = 0;
    const bool written = QTest::qWaitFor(
        [&] {
            pid = readFile(file).trimmed().toLongLong();
            return pid > 0;
        },
        kWaitMs);
    return written ? pid : 0;
}

// Every file and folder below a folder: "name/" for folders, "name size
// mode" for files, sorted.
QStringList treeOf(const QString &top, bool withModes)
{
    // lstat() is used so that a symbolic link is listed as itself and not as its target. Folders
    // come without a size, since that depends on the file system and would differ between the
    // source and the mount.
    QStringList out;
    QDirIterator it(top, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Cuts the top folder and the slash after it, so the top must be given without a trailing
        // slash. Trees below different tops can then be compared.
        const QString name = path.mid(top.size() + 1);
        struct stat st;
        if (lstat(QFile::encodeName(path).constData(), &st) != 0) {
            // An entry that is listed but cannot be asked about stays in the result, so the
            // comparison fails with its name in view.
            out << name + QStringLiteral(" (no stat)");
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            out << name + QLatin1Char('/') +
                       (withModes ? QString::number(st.st_mode & 07777, 8) : QString());
            continue;
        }
        // Without modes the third part is empty but the space before it stays: a file of 6 bytes
        // reads "Readme.txt 6 ". Entries added by hand have to end the same way.
        out << QStringLiteral("%1 %2 %3")
                   .arg(name)
                   .arg(st.st_size)
                   .arg(withModes ? QString::number(st.st_mode & 07777, 8) : QString());
    }
    // QDirIterator promises no order, and two file systems seldom agree on one.
    out.sort();
    return out;
}
} // namespace

// Qt Test runs the private slots in the order declared: initTestCase() once for the images, then
// the tests, with cleanup() after each data row. Rows share the images and the work folder, but no
// process or mount is meant to last from one to the next.
class TestDiscDrive : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void servesTheDiscsFilesAndLabel_data();
    void servesTheDiscsFilesAndLabel();
    void nothingIsWrittenThroughTheMount();
    void aFolderDiscsLinksLeadNowhereElse();
    void aDiscsOwnLabelFileIsServed();
    void endsOnceTheWaitAndEveryCommandHaveEnded_data();
    void endsOnceTheWaitAndEveryCommandHaveEnded();
    void aKilledServersMountIsTakenOver();
    void aCommandThatCannotStartIsReported_data();
    void aCommandThatCannotStartIsReported();
    void damagedFramesAreRefused_data();
    void damagedFramesAreRefused();
    void framesCarryEveryField();

private:
    // A command holding the drive: it writes its process id to the file
    // and sleeps until it is killed; with pwdFile, also where it started.
    DiscDriveCommand holder(const QString &pidFile, const QString &folder = QString(),
                            const QString &pwdFile = QString()) const;
    // Asks for the command through RunOnDiscDrive() and tracks the server named in the result, so
    // that cleanup() ends it even when the test stops early.
    DiscDriveRun run(const DiscDriveDisc &disc, const DiscDriveCommand &command);
    void killProcess(qint64 pid);
    DiscDriveDisc isoDisc() const { return {m_iso, {}, QStringLiteral("iso-disc"), {}}; }
    // Waits until the server has ended whole: process, mount and socket.
    bool serverEnded(const DiscDriveRun &run, const DiscDrivePlace &place);
    // No sanitizer report in the server's log.
    void checkLog(const DiscDrivePlace &place);
    // The server's log as events: "started PID", "ended PID", "wait PID"
    // and "returned" (the wait command's end).
    static QStringList serverEvents(const DiscDrivePlace &place);

    // Holds the source, the images, the runtime folder and the process id files. It is removed
    // with the test object, which needs the mounts below it gone first.
    QTemporaryDir m_work;
    QString m_source; // the folder the images are made of
    QString m_iso;
    QString m_cue;
    // The contents of big.dat and copy.dat, kept to compare with what the mount gives.
    QByteArray m_big;
    // Every process the test has had started, with its start time (so that
    // an id taken again by another process is left alone): ended in cleanup().
    QList<QPair<qint64, qint64>> m_started;
    // To be called while the process still runs, since its start time is read here. Ids of 0 or
    // less are ignored, so the result of waitForPid() can be passed on unchecked.
    void track(qint64 pid)
    {
        if (pid > 0) m_started.append({pid, statField(pid, 22)});
    }
};

void TestDiscDrive::initTestCase()
{
    // Built with the test: its absence is a failure, not a reason to skip.
    QVERIFY(!DiscServerProgram().isEmpty());
    const QString unavailable = DiscDriveUnavailable();
    // A skip in initTestCase() skips every test of the class, with the reason given as the
    // message.
    if (!unavailable.isEmpty()) QSKIP(qPrintable(unavailable));
    QVERIFY(m_work.isValid());
    // Set in this process, so the servers and commands started later inherit it. The sockets and
    // mounts of the test then keep apart from those of the user's session, and cleanup() finds its
    // mounts below the work folder.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_work.path() + QStringLiteral("/runtime")));
    QVERIFY(QDir().mkpath(m_work.path() + QStringLiteral("/runtime")));
    m_source = m_work.path() + QStringLiteral("/source");
    // Past several of the reader's 16-sector runs, and not a whole sector.
    m_big = patterned(200 * 1024 + 77, 1);
    QVERIFY(writeFile(m_source + QStringLiteral("/Readme.txt"), "hello\n"));
    QVERIFY(writeFile(m_source + QStringLiteral("/Exes/Game/big.dat"), m_big));
    // One file under two names, so that the image gets two entries with the same contents; both
    // are read back later.
    QVERIFY(
        ::link(QFile::encodeName(m_source + QStringLiteral("/Exes/Game/big.dat")).constData(),
               QFile::encodeName(m_source + QStringLiteral("/Exes/Game/copy.dat")).constData()) ==
        0);
    // 18 bytes with mode 0755. On the mount the write bit has to be gone and the run bits kept, so
    // the test looks for "18 555".
    QVERIFY(writeFile(m_source + QStringLiteral("/Exes/Game/start.sh"), "#!/bin/sh\necho go\n"));
    QVERIFY(QFile::setPermissions(m_source + QStringLiteral("/Exes/Game/start.sh"),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                      QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                      QFile::ExeOther));
    // Spaces and mixed case in the names, two folders down, and 3000 bytes, so that the file ends
    // 952 bytes into its second sector.
    QVERIFY(writeFile(m_source + QStringLiteral("/A Folder With Spaces/Nested/Deep Name.Txt"),
                      patterned(3000, 2)));
    // A file without a single byte of data has to be listed and opened like the others.
    QVERIFY(writeFile(m_source + QStringLiteral("/Empty.txt"), ""));
    m_iso = m_work.path() + QStringLiteral("/disc.iso");
    QProcess xorriso;
    // -R adds the Rock Ridge names and modes, -J the Joliet names, and -V the volume label that
    // the first row of servesTheDiscsFilesAndLabel_data() expects back.
    xorriso.start(QStringLiteral("xorriso"),
                  {"-as", "mkisofs", "-R", "-J", "-V", "DRIVETEST", "-o", m_iso, m_source});
    QVERIFY(xorriso.waitForFinished(60000) && xorriso.exitCode() == 0);
    m_cue = m_work.path() + QStringLiteral("/raw/Disc.cue");
    // Needs the finished ISO, whose sectors it copies.
    QVERIFY(writeBinCue(m_iso, m_work.path() + QStringLiteral("/raw/disc.bin"), m_cue));
}

void TestDiscDrive::cleanup()
{
    // All are signalled before any is waited for, so that the waits overlap. The start time must
    // still match the one track() noted; otherwise the id now belongs to some other process.
    for (const auto &[pid, since] : std::as_const(m_started))
        if (!processGone(pid) && statField(pid, 22) == since) kill(pid_t(pid), SIGKILL);
    for (const auto &[pid, since] : std::as_const(m_started))
        if (!QTest::qWaitFor([pid = pid] { return processGone(pid); }, kWaitMs))
            qWarning("process %lld goes on", pid);
    m_started.clear();
    // A killed server's mount stays: lazily unmounted, so that the folder
    // can go.
    QFile table(QStringLiteral("/proc/self/mounts"));
    if (table.open(QIODevice::ReadOnly))
        for (const QByteArray &line : table.readAll().split('\n')) {
            // Comes after the kills, as a server ended by SIGKILL cannot unmount for itself. Only
            // mount points below the work folder are touched, never other mounts of the machine.
            const QString point = QFile::decodeName(line.split(' ').value(1));
            if (point.startsWith(m_work.path()))
                QProcess::execute(QStringLiteral("fusermount3"), {"-u", "-z", point});
        }
}

DiscDriveCommand TestDiscDrive::holder(const QString &pidFile, const QString &folder,
                                       const QString &pwdFile) const
{
    // The "exec" in the last part of the line makes sleep take over the shell's process id, so the
    // id written here is that of the command itself and killing it leaves no child behind.
    QString line = QStringLiteral("echo $$ > '%1'; ").arg(pidFile);
    // Written ahead of the process id: once waitForPid() returns, the folder's file is complete
    // too.
    if (!pwdFile.isEmpty()) line = QStringLiteral("pwd > '%1'; ").arg(pwdFile) + line;
    // In order: program, arguments, folder on the disc, environment as NAME=value entries, and a
    // wait command, which is empty here.
    return {QStringLiteral("sh"),
            {QStringLiteral("-c"), line + QStringLiteral("exec sleep 600")},
            folder,
            QProcessEnvironment::systemEnvironment().toStringList(),
            {}};
}

DiscDriveRun TestDiscDrive::run(const DiscDriveDisc &disc, const DiscDriveCommand &command)
{
    const DiscDriveRun result = RunOnDiscDrive(disc, command);
    track(result.serverPid);
    return result;
}

void TestDiscDrive::killProcess(qint64 pid)
{
    // kill() with 0 would signal the test's own process group, and with -1 every process it may
    // signal, so a failed waitForPid() has to stop here. A failed check leaves only this helper;
    // the calling test runs on, already marked as failed.
    QVERIFY(pid > 0);
    QCOMPARE(kill(pid_t(pid), SIGKILL), 0);
    QVERIFY(QTest::qWaitFor([pid] { return processGone(pid); }, kWaitMs));
}

bool TestDiscDrive::serverEnded(const DiscDriveRun &run, const DiscDrivePlace &place)
{
    // The three signs must hold in the same poll, but the server may reach them in whatever order
    // it likes.
    return QTest::qWaitFor(
        [&] {
            return processGone(run.serverPid) && !mounted(place.mount) &&
                   !QFile::exists(place.control);
        },
        kWaitMs);
}

void TestDiscDrive::checkLog(const DiscDrivePlace &place)
{
    const QByteArray log = readFile(place.log);
    // Address and similar reports carry "Sanitizer" in their name, while those on undefined
    // behaviour say "runtime error". The whole log becomes the failure message.
    QVERIFY2(!log.contains("Sanitizer") && !log.contains("runtime error"), log.constData());
}

QStringList TestDiscDrive::serverEvents(const DiscDrivePlace &place)
{
    // Each line matches one of four forms, and just that form's group is set: "qrax-discfs:
    // process 412 ended" gives "ended 412". The greedy ".*" before "(process" lets a command with
    // parentheses of its own still yield the last number. Other log lines are skipped, so the
    // server may write more without upsetting the tests.
    static const QRegularExpression event(
        QStringLiteral("^qrax-discfs: (?:started .* \\(process (\\d+)\\)|process (\\d+) ended|"
                       "waiting with .* \\(process (\\d+)\\)|(the wait command returned))"));
    QStringList events;
    for (const QString &line : QString::fromLocal8Bit(readFile(place.log)).split('\n')) {
        const QRegularExpressionMatch m = event.match(line);
        if (!m.hasMatch()) continue;
        if (m.hasCaptured(1)) events << QStringLiteral("started ") + m.captured(1);
        if (m.hasCaptured(2)) events << QStringLiteral("ended ") + m.captured(2);
        if (m.hasCaptured(3)) events << QStringLiteral("wait ") + m.captured(3);
        if (m.hasCaptured(4)) events << QStringLiteral("returned");
    }
    return events;
}

void TestDiscDrive::servesTheDiscsFilesAndLabel_data()
{
    QTest::addColumn<QString>("image");
    QTest::addColumn<bool>("isFolder");
    QTest::addColumn<QString>("label");    // given to the server
    QTest::addColumn<QString>("expected"); // .windows-label's text
    // With no label given, an ISO shows its volume label and a folder disc its folder's name; the
    // middle row shows a given label.
    QTest::newRow("Rock Ridge ISO, its volume label") << "iso" << false << ""
                                                      << "DRIVETEST\n";
    QTest::newRow("BIN/CUE, a label given") << "cue" << false << "Demo Disc 3"
                                            << "Demo Disc 3\n";
    QTest::newRow("folder disc, its folder's name") << "" << true << ""
                                                    << "source\n";
}

void TestDiscDrive::servesTheDiscsFilesAndLabel()
{
    QFETCH(QString, image);
    QFETCH(bool, isFolder);
    QFETCH(QString, label);
    QFETCH(QString, expected);
    // The third field differs from row to row ("disc-iso", "disc-cue", "disc-"), and neither image
    // nor folder is set unless the row asks for it.
    const DiscDriveDisc disc{image == QLatin1String("iso")   ? m_iso
                             : image == QLatin1String("cue") ? m_cue
                                                             : QString(),
                             isFolder ? m_source : QString(), QStringLiteral("disc-") + image,
                             label};
    const DiscDrivePlace place = DiscDrivePlaceOf(disc);
    const QString pidFile = m_work.path() + QStringLiteral("/holder.pid");
    const QString pwdFile = m_work.path() + QStringLiteral("/holder.pwd");
    // The previous row left its file behind, and waitForPid() would take the dead process's id
    // from it at once.
    QFile::remove(pidFile);
    // The folder in another letter case and with "\": a disc name.
    const DiscDriveRun started = run(disc, holder(pidFile, QStringLiteral("exes\\GAME"), pwdFile));
    QVERIFY2(started.error.isEmpty(), qPrintable(started.error));
    // The place can be worked out before a server runs, and the server has to mount at just that
    // place.
    QCOMPARE(started.mount, place.mount);
    const qint64 holderPid = waitForPid(pidFile);
    track(holderPid);
    // Asked for as "exes\GAME", started in "Exes/Game": the request is matched without regard to
    // case and the command sees the disc's own spelling.
    QCOMPARE(readFile(pwdFile).trimmed(), QFile::encodeName(place.mount + "/Exes/Game"));

    // The server outlives the front-end: a session of its own, not our child.
    QCOMPARE(statField(started.serverPid, 6), started.serverPid);
    QVERIFY(statField(started.serverPid, 4) != getpid());

    // Names, sizes, folders, run bits (0555) and the rest read-only (0444).
    QStringList expectedTree = treeOf(m_source, false);
    // The label file is the one entry the source does not have. "DRIVETEST" and its line break
    // make 10 bytes, hence ".windows-label 10 " with the space that treeOf() leaves for the
    // missing mode.
    expectedTree << QStringLiteral(".windows-label %1 ").arg(expected.toUtf8().size());
    expectedTree.sort();
    QCOMPARE(treeOf(place.mount, false), expectedTree);
    const QStringList modes = treeOf(place.mount, true);
    QVERIFY(modes.contains(QStringLiteral("Exes/Game/start.sh 18 555")));
    QVERIFY(modes.contains(QStringLiteral("Exes/Game/big.dat %1 444").arg(m_big.size())));
    QVERIFY(modes.contains(QStringLiteral("A Folder With Spaces/Nested/555")));
    struct stat st;
    QCOMPARE(stat(QFile::encodeName(place.mount + "/Readme.txt").constData(), &st), 0);
    // The files belong to the user who runs the test, whatever owner the image records.
    QCOMPARE(st.st_uid, getuid());

    QDirIterator files(m_source, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    // Goes by the source and not by the mount, so a file missing from the disc fails as
    // unreadable. The name keeps its leading slash here, unlike in treeOf().
    while (files.hasNext()) {
        const QString path = files.next();
        const QString name = path.mid(m_source.size());
        QVERIFY2(readFile(place.mount + name) == readFile(path), qPrintable(name));
    }
    // Both names of the shared bytes, read at random across sector runs.
    for (const char *name : {"/Exes/Game/big.dat", "/Exes/Game/copy.dat"}) {
        QFile file(place.mount + QLatin1String(name));
        // Unbuffered, so that each read goes to the mount at the offset asked for and is not
        // answered from QFile's own buffer.
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
        // In turn: a read cut off by the end after 5000 bytes; one across the first run's border
        // at 32768; one from the last byte of the first sector; one a byte past the fourth run;
        // and the last byte alone. mid() stops at the end just as read() does, so the short ones
        // compare too.
        for (qint64 at : {qint64(m_big.size() - 5000), qint64(32768 - 100), qint64(2047),
                          qint64(65536 * 2 + 1), qint64(m_big.size() - 1)}) {
            QVERIFY(file.seek(at));
            QCOMPARE(file.read(6000), m_big.mid(at, 6000));
        }
        // Mapped, the last page shows the file and zeros after it, never the
        // image's bytes that follow the file.
        const size_t page = size_t(sysconf(_SC_PAGESIZE));
        // Rounded up to whole pages. With pages of 4096 bytes, 204877 bytes need 51 pages or
        // 208896 bytes, which leaves 4019 that must be zero.
        const size_t length = (size_t(m_big.size()) + page - 1) / page * page;
        void *mapped = mmap(nullptr, length, PROT_READ, MAP_PRIVATE, file.handle(), 0);
        QVERIFY(mapped != MAP_FAILED);
        // A copy of its own, because the mapping is gone before the comparisons run.
        const QByteArray seen(static_cast<const char *>(mapped), qsizetype(length));
        munmap(mapped, length);
        QCOMPARE(seen.left(m_big.size()), m_big);
        QCOMPARE(seen.mid(m_big.size()), QByteArray(qsizetype(length) - m_big.size(), '\0'));
    }
    QCOMPARE(readFile(place.mount + "/.windows-label"), expected.toUtf8());

    // The only command ends and there was no wait command, so nothing holds the drive any more.
    // This has to follow the last read through the mount.
    killProcess(holderPid);
    QVERIFY(serverEnded(started, place));
    checkLog(place);
}

void TestDiscDrive::nothingIsWrittenThroughTheMount()
{
    const QString pidFile = m_work.path() + QStringLiteral("/holder.pid");
    QFile::remove(pidFile);
    const DiscDriveRun started = run(isoDisc(), holder(pidFile));
    QVERIFY2(started.error.isEmpty(), qPrintable(started.error));
    // The holder keeps the drive mounted through all the attempts; cleanup() ends it and the
    // server.
    track(waitForPid(pidFile));
    const QByteArray top = QFile::encodeName(started.mount);
    const QByteArray file = top + "/Readme.txt";
    const QByteArray folder = top + "/Exes";
    // Calls that would change the disc, each in a lambda so that it runs in the loop below, with
    // errno cleared just before. They return a descriptor, 0 or -1, as the system call does.
    const struct {
        const char *what;
        std::function<int()> call;
    } writes[] = {
        {"open for writing", [&] { return ::open(file.constData(), O_WRONLY); }},
        {"open for reading and writing", [&] { return ::open(file.constData(), O_RDWR); }},
        {"open to truncate", [&] { return ::open(file.constData(), O_RDONLY | O_TRUNC); }},
        {"create",
         [&] { return ::open((top + "/new.txt").constData(), O_WRONLY | O_CREAT, 0644); }},
        {"make a folder", [&] { return mkdir((folder + "/New").constData(), 0755); }},
        {"remove a file", [&] { return unlink(file.constData()); }},
        {"remove a folder",
         [&] { return rmdir((top + "/A Folder With Spaces/Nested").constData()); }},
        {"rename", [&] { return rename(file.constData(), (folder + "/Readme.txt").constData()); }},
        {"hard link", [&] { return link(file.constData(), (top + "/again.txt").constData()); }},
        {"symbolic link", [&] { return symlink("/etc", (top + "/etc").constData()); }},
        {"change the mode", [&] { return chmod(file.constData(), 0777); }},
        {"truncate", [&] { return truncate(file.constData(), 0); }},
        {"change the times", [&] { return utimes(file.constData(), nullptr); }},
    };
    for (const auto &write : writes) {
        errno = 0;
        const int result = write.call();
        // An open that wrongly succeeds leaves a descriptor, and an open file would keep the mount
        // busy. A 0 from mkdir() and the like needs no closing, yet fails the next check as well.
        if (result > 0) ::close(result);
        QVERIFY2(result < 0, write.what);
        // Which of the three comes depends on the call and on what refuses it. Other errors do not
        // count: ENOTEMPTY for the folder "Nested", for one, would mean that the removal was
        // considered at all.
        QVERIFY2(errno == EROFS || errno == EACCES || errno == EPERM,
                 qPrintable(QStringLiteral("%1: %2").arg(write.what, strerror(errno))));
    }
    QCOMPARE(readFile(started.mount + "/Readme.txt"), QByteArray("hello\n"));
}

void TestDiscDrive::aFolderDiscsLinksLeadNowhereElse()
{
    const QString folder = m_work.path() + QStringLiteral("/linked");
    QVERIFY(writeFile(folder + QStringLiteral("/Data/own.txt"), "own\n"));
    QVERIFY(writeFile(m_work.path() + QStringLiteral("/secret.txt"), "secret\n"));
    QCOMPARE(symlink("../secret.txt", QFile::encodeName(folder + "/Data/out.txt").constData()), 0);
    // An absolute link to the machine's own root, which the mount must not lead to.
    QCOMPARE(symlink("/", QFile::encodeName(folder + "/Root").constData()), 0);
    // A link whose target lies within the folder, as the counterpart: it has to go on working.
    QCOMPARE(symlink("Data/own.txt", QFile::encodeName(folder + "/in.txt").constData()), 0);
    const QString pidFile = m_work.path() + QStringLiteral("/holder.pid");
    QFile::remove(pidFile);
    const DiscDriveRun started = run({{}, folder, {}, {}}, holder(pidFile));
    QVERIFY2(started.error.isEmpty(), qPrintable(started.error));
    track(waitForPid(pidFile));
    QCOMPARE(readFile(started.mount + "/in.txt"), QByteArray("own\n"));
    QVERIFY(!QFileInfo::exists(started.mount + "/Data/out.txt"));
    // exists() follows links and "/" is there on any machine, so a link passed through unchanged
    // would be found and fail this.
    QVERIFY(!QFileInfo::exists(started.mount + "/Root"));
    QCOMPARE(QDir(started.mount + "/Data").entryList(QDir::Files), QStringList{"own.txt"});
}

void TestDiscDrive::aDiscsOwnLabelFileIsServed()
{
    const QString folder = m_work.path() + QStringLiteral("/labelled");
    QVERIFY(writeFile(folder + QStringLiteral("/.windows-label"), "THE DISC'S OWN\n"));
    const QString pidFile = m_work.path() + QStringLiteral("/holder.pid");
    QFile::remove(pidFile);
    // A label is given as well, so the disc's own file and the server's compete for one name.
    const DiscDriveRun started = run({{}, folder, {}, QStringLiteral("Given")}, holder(pidFile));
    QVERIFY2(started.error.isEmpty(), qPrintable(started.error));
    track(waitForPid(pidFile));
    // The list must hold the name once; a second entry would mean that the server added its file
    // beside the disc's.
    QCOMPARE(QDir(started.mount).entryList(QDir::Files | QDir::Hidden),
             QStringList{".windows-label"});
    QCOMPARE(readFile(started.mount + "/.windows-label"), QByteArray("THE DISC'S OWN\n"));
}

void TestDiscDrive::endsOnceTheWaitAndEveryCommandHaveEnded_data()
{
    QTest::addColumn<bool>("duringWait"); // the second request comes while the wait runs
    QTest::newRow("second request while the first command runs") << false;
    QTest::newRow("second request while the wait command runs") << true;
}

// Follows the server through its life: it runs commands, starts the wait command once none is
// left, and ends when a wait returns with no command running. A command that is asked for during a
// wait keeps the drive, and a new wait follows it.
void TestDiscDrive::endsOnceTheWaitAndEveryCommandHaveEnded()
{
    QFETCH(bool, duringWait);
    const QString firstPid = m_work.path() + QStringLiteral("/first.pid");
    const QString secondPid = m_work.path() + QStringLiteral("/second.pid");
    const QString waitPids = m_work.path() + QStringLiteral("/wait.pids");
    // The wait file above all must go, since it is appended to and the previous row's lines would
    // be counted as waits.
    for (const QString &f : {firstPid, secondPid, waitPids})
        QFile::remove(f);
    // The wait command appends its process id: a line for each wait.
    DiscDriveCommand first = holder(firstPid);
    first.waitCommand = {QStringLiteral("sh"), QStringLiteral("-c"),
                         QStringLiteral("echo $$ >> '%1'; exec sleep 600").arg(waitPids)};
    const auto waits = [&] {
        QList<qint64> pids;
        // Read anew at each call, so the list grows as waits start. The ids stay in the file after
        // their processes have ended.
        for (const QByteArray &line : readFile(waitPids).split('\n'))
            if (line.toLongLong() > 0) pids << line.toLongLong();
        return pids;
    };
    const DiscDrivePlace place = DiscDrivePlaceOf(isoDisc());
    const DiscDriveRun started = run(isoDisc(), first);
    QVERIFY2(started.error.isEmpty(), qPrintable(started.error));
    const qint64 firstCommand = waitForPid(firstPid);
    track(firstCommand);
    qint64 secondCommand = 0;
    // A failed check in the lambda returns from the lambda only, so the callers ask
    // currentTestFailed() before they go on.
    const auto askSecond = [&] {
        const DiscDriveRun again = run(isoDisc(), holder(secondPid));
        QVERIFY2(again.error.isEmpty(), qPrintable(again.error));
        // The same process id shows that the request reached the running server and started no
        // second one.
        QCOMPARE(again.serverPid, started.serverPid);
        QCOMPARE(again.mount, place.mount);
        secondCommand = waitForPid(secondPid);
        track(secondCommand);
    };
    // What the server has seen so far, in its order.
    const auto events = [&] { return serverEvents(place); };
    // A killed process is gone before the server has noticed and logged it, hence the wait. Only
    // presence is checked here; the order is compared at the end.
    const auto seen = [&](const QString &event) {
        return QTest::qWaitFor([&] { return events().contains(event); }, kWaitMs);
    };

    if (!duringWait) {
        askSecond();
        if (QTest::currentTestFailed()) return;
        killProcess(firstCommand);
        // The second command is killed only after this end is in the log. Otherwise the two ends
        // could be logged in either order and the expected list would not hold.
        QVERIFY(seen(QStringLiteral("ended %1").arg(firstCommand)));
        QVERIFY(mounted(place.mount));
        killProcess(secondCommand);
        // One command ending while the other ran must not have started a wait, so there is exactly
        // one.
        QVERIFY(QTest::qWaitFor([&] { return waits().size() == 1; }, kWaitMs));
        track(waits()[0]);
    } else {
        killProcess(firstCommand);
        QVERIFY(QTest::qWaitFor([&] { return waits().size() == 1; }, kWaitMs));
        track(waits()[0]);
        // Asked for while the wait command still sleeps, so "started" has to come ahead of
        // "returned" in the log.
        askSecond();
        if (QTest::currentTestFailed()) return;
        // The wait returns while the second runs: the drive stays, and
        // waits again once the second has ended.
        killProcess(waits()[0]);
        QVERIFY(seen(QStringLiteral("returned")));
        QVERIFY(QFileInfo(place.mount + "/Readme.txt").isFile());
        killProcess(secondCommand);
        QVERIFY(QTest::qWaitFor([&] { return waits().size() == 2; }, kWaitMs));
        track(waits()[1]);
    }
    // A wait alone, without a command, holds the drive in both rows.
    QVERIFY(mounted(place.mount));
    QVERIFY(!processGone(started.serverPid));
    killProcess(waits().last());
    QVERIFY(serverEnded(started, place));

    // Taken after the server has ended, when its log is complete.
    const QString f = QString::number(firstCommand), s = QString::number(secondCommand);
    const QString w1 = QString::number(waits()[0]);
    const QStringList expected = duringWait
                                     ? QStringList{"started " + f,
                                                   "ended " + f,
                                                   "wait " + w1,
                                                   "started " + s,
                                                   "returned",
                                                   "ended " + s,
                                                   "wait " + QString::number(waits()[1]),
                                                   "returned"}
                                     : QStringList{"started " + f, "started " + s, "ended " + f,
                                                   "ended " + s,   "wait " + w1,   "returned"};
    // The whole list is compared, so an extra wait or a repeated event fails too. Both rows serve
    // the same disc from the same place, so this needs a log that starts anew with each server.
    QCOMPARE(events(), expected);
    checkLog(place);
}

void TestDiscDrive::aKilledServersMountIsTakenOver()
{
    const QString pidFile = m_work.path() + QStringLiteral("/holder.pid");
    QFile::remove(pidFile);
    const DiscDrivePlace place = DiscDrivePlaceOf(isoDisc());
    const DiscDriveRun first = run(isoDisc(), holder(pidFile));
    QVERIFY2(first.error.isEmpty(), qPrintable(first.error));
    track(waitForPid(pidFile));
    // SIGKILL cannot be caught, so the server has no chance to unmount or to remove its socket.
    // The first holder is another process and sleeps on until cleanup().
    killProcess(first.serverPid);
    // Dead: still in the mount table, its files unreachable, its socket left.
    QVERIFY(mounted(place.mount));
    QVERIFY(!QFileInfo(place.mount + "/Readme.txt").isFile());
    QVERIFY(QFileInfo::exists(place.control));

    // Otherwise waitForPid() would give the first holder's id, and killing that would not end the
    // second server.
    QFile::remove(pidFile);
    const DiscDriveRun second = run(isoDisc(), holder(pidFile));
    QVERIFY2(second.error.isEmpty(), qPrintable(second.error));
    QVERIFY(second.serverPid != first.serverPid);
    const qint64 holderPid = waitForPid(pidFile);
    track(holderPid);
    QCOMPARE(readFile(place.mount + "/Readme.txt"), QByteArray("hello\n"));
    // The server that took over has to end in the ordinary way, with the old mount and socket not
    // left behind.
    killProcess(holderPid);
    QVERIFY(serverEnded(second, place));
}

void TestDiscDrive::aCommandThatCannotStartIsReported_data()
{
    QTest::addColumn<bool>("serverRuns"); // a server already serves the disc
    QTest::addColumn<QString>("image");   // "": the ISO
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("folder");
    // The part of the request that the message must quote, so that the user can tell what was
    // wrong.
    QTest::addColumn<QString>("named"); // what the sentence names
    QTest::newRow("no such program, new server") << false << ""
                                                 << "/nowhere/game.exe"
                                                 << ""
                                                 << "/nowhere/game.exe";
    QTest::newRow("no such folder on the disc, new server") << false << ""
                                                            << "sh"
                                                            << "Exes/Nowhere"
                                                            << "Exes/Nowhere";
    // One ".." leads from "Exes" to the top of the disc and the second beyond it, which must be
    // refused and not resolved outside the mount.
    QTest::newRow("a folder above the top") << false << ""
                                            << "sh"
                                            << "Exes/../.."
                                            << "Exes/../..";
    // An existing text file of 6 bytes, so the failure comes from its contents and not from a
    // missing path.
    QTest::newRow("not a disc image") << false << "source/Readme.txt"
                                      << "sh"
                                      << ""
                                      << "Readme.txt";
    QTest::newRow("no such program, running server") << true << ""
                                                     << "/nowhere/game.exe"
                                                     << ""
                                                     << "/nowhere/game.exe";
    // The name is on the disc but is no folder, so it cannot be started in.
    QTest::newRow("a file for the folder, running server") << true << ""
                                                           << "sh"
                                                           << "Readme.txt"
                                                           << "Readme.txt";
}

void TestDiscDrive::aCommandThatCannotStartIsReported()
{
    QFETCH(bool, serverRuns);
    QFETCH(QString, image);
    QFETCH(QString, program);
    QFETCH(QString, folder);
    QFETCH(QString, named);
    DiscDriveDisc disc = isoDisc();
    if (!image.isEmpty()) disc = {m_work.path() + QLatin1Char('/') + image, {}, "bad", {}};
    const DiscDrivePlace place = DiscDrivePlaceOf(disc);
    const QString pidFile = m_work.path() + QStringLiteral("/holder.pid");
    QFile::remove(pidFile);
    DiscDriveRun server;
    if (serverRuns) {
        // Its holder sleeps on, so the failing request below meets a server with a command to look
        // after.
        server = run(disc, holder(pidFile));
        QVERIFY2(server.error.isEmpty(), qPrintable(server.error));
        track(waitForPid(pidFile));
    }
    DiscDriveCommand command = holder(pidFile, folder);
    // Only the program is replaced; the shell arguments stay and do not matter, since the start is
    // to fail.
    command.program = program;
    const DiscDriveRun failed = run(disc, command);
    // A failed run shows itself by an empty mount and an error that names the cause and ends as a
    // sentence.
    QVERIFY(failed.mount.isEmpty());
    QVERIFY2(failed.error.contains(named), qPrintable(failed.error));
    QVERIFY2(failed.error.endsWith(QLatin1Char('.')), qPrintable(failed.error));
    if (serverRuns) {
        // The server goes on serving its running command.
        QCOMPARE(readFile(place.mount + "/Readme.txt"), QByteArray("hello\n"));
        QVERIFY(!processGone(server.serverPid));
    } else {
        // A new server whose first command fails has nothing to hold it, so its mount and socket
        // must go by themselves.
        QVERIFY(QTest::qWaitFor(
            [&] { return !mounted(place.mount) && !QFile::exists(place.control); }, kWaitMs));
    }
}

void TestDiscDrive::damagedFramesAreRefused_data()
{
    QTest::addColumn<QByteArray>("frame");
    // A valid frame that the first rows damage in one place each: 4 bytes of magic, 4 of body
    // length (little-endian), then the body.
    const QByteArray good = EncodeDriveRequest({"Exes", {"wine", "game.exe"}, {"HOME=/home/u"}});
    // The frame is taken by value, so the good one stays whole for the next rows.
    const auto withLength = [](QByteArray frame, quint32 length) {
        qToLittleEndian(length, frame.data() + 4);
        return frame;
    };
    // The length in the header still promises the full body, so one byte less or one more no
    // longer agrees with it.
    QTest::newRow("cut short") << good.left(good.size() - 1);
    QTest::newRow("a byte too many") << good + 'x';
    // Only the first four bytes differ, so an answer cannot be taken for a request.
    QTest::newRow("an answer's magic") << QByteArray("QRXA") + good.mid(4);
    QTest::newRow("length past the limit") << withLength(good, quint32(kDriveFrameLimit));
    // The body: folder "Exes" (4 + 4 bytes), then the argument count.
    QByteArray count = good;
    // Offset 16: 8 bytes of header, 4 of the folder's length and the 4 letters of "Exes". The
    // count claims 2147483647 arguments where two follow, so it has to be held against the bytes
    // left before room is made for them.
    qToLittleEndian(quint32(0x7fffffff), count.data() + 8 + 8);
    QTest::newRow("argument count past the end") << count;
    QByteArray length = good;
    // The folder's length is the first thing in the body, at offset 8; 1000 reaches far past the
    // end of the frame.
    qToLittleEndian(quint32(1000), length.data() + 8);
    QTest::newRow("folder length past the end") << length;
    // From here on the frames are well formed and their lengths agree. The encoder takes such
    // requests as they are, so the refusal has to come from the decoder's look at the contents.
    QTest::newRow("no program") << EncodeDriveRequest({"", {}, {}});
    QTest::newRow("empty program") << EncodeDriveRequest({"", {""}, {}});
    // The size is given because a plain C string would stop at the NUL. Passed on to a program,
    // such an argument would be cut short there.
    QTest::newRow("NUL in an argument")
        << EncodeDriveRequest({"", {"sh", QByteArray("a\0b", 3)}, {}});
    QTest::newRow("NUL in the folder") << EncodeDriveRequest({QByteArray("a\0b", 3), {"sh"}, {}});
    QTest::newRow("variable without =") << EncodeDriveRequest({"", {"sh"}, {"HOME"}});
    // There is an "=", but no name before it: looking for the sign alone is not enough.
    QTest::newRow("variable with an empty name") << EncodeDriveRequest({"", {"sh"}, {"=x"}});
}

void TestDiscDrive::damagedFramesAreRefused()
{
    QFETCH(QByteArray, frame);
    QVERIFY(!DecodeDriveRequest(frame));
}

void TestDiscDrive::framesCarryEveryField()
{
    // Backslashes, an empty last argument and a variable with an empty value are all allowed and
    // must come back unchanged. Only the program itself may not be empty.
    const DriveRunRequest request{"Exes\\Game",
                                  {"/usr/bin/wine", "D:\\Exes\\Game\\setup.exe", ""},
                                  {"WINEPREFIX=/home/u/.wine", "EMPTY="}};
    const QByteArray frame = EncodeDriveRequest(request);
    // Five bytes hold the magic and one byte of the length. That is "read on" and not damage, as a
    // socket may deliver a frame in pieces.
    QCOMPARE(DriveRequestFrame(frame.left(5)), DriveFrame::Incomplete);
    QCOMPARE(DriveRequestFrame(frame), DriveFrame::Whole);
    const std::optional<DriveRunRequest> back = DecodeDriveRequest(frame);
    QVERIFY(back);
    QCOMPARE(back->folder, request.folder);
    QCOMPARE(back->arguments, request.arguments);
    QCOMPARE(back->environment, request.environment);
    // One answer for each outcome: a process id without a reason, and a reason without an id.
    // 4194303 is 2^22 - 1, the highest process id of 64-bit Linux, so a narrower field would show.
    for (const DriveRunAnswer &answer :
         {DriveRunAnswer{true, 4194303, {}}, DriveRunAnswer{false, 0, "no such file"}}) {
        const std::optional<DriveRunAnswer> read = DecodeDriveAnswer(EncodeDriveAnswer(answer));
        QVERIFY(read);
        QCOMPARE(read->started, answer.started);
        QCOMPARE(read->pid, answer.pid);
        QCOMPARE(read->reason, answer.reason);
    }
}

// Supplies main() with the application object that the event-driven waits need. The moc output is
// included below because the Q_OBJECT class is declared in this source and not in a header.
QTEST_MAIN(TestDiscDrive)
#include "test_discdrive.moc"
