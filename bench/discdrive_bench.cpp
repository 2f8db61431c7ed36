// SPDX-License-Identifier: GPL-2.0-or-later
// discdrive_bench [--runs N]: the disc server (qrax-discfs) against the
// files it serves, measured in one run on an ISO made here (xorriso, Rock
// Ridge and Joliet) holding a 64 MB file and a folder of 10 000 entries:
//   read     the 64 MB file through the mount, with the image file in the
//            page cache and the mount's own pages dropped before each run,
//            against the same bytes read straight from the image file;
//            also read again through the mount with its pages kept, and
//            the file the image was made of read from the page cache
//            (what a file on this machine's disk reads at)
//   list     the folder through the mount (readdir and lstat of every
//            entry, as ls -l does), first on a fresh mount and again on the
//            same mount, against the same folder unpacked on disk
// Each figure is the median of N runs, in ms, on one line each:
//   read: mount M ms, mount again A ms, image I ms, disk file F ms
//   list: mount first F ms, mount again A ms, disk D ms
#include "common/files.h"
#include "measure.h"
#include "platform/desktop/discdrive.h"
#include "platform/disc/discfilesystem.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {
constexpr qint64 kBigFile = qint64(64) << 20;
constexpr int kEntries = 10000;
constexpr size_t kChunk = size_t(1) << 20;

double nowMs()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "discdrive_bench: %s\n", what);
    std::exit(1);
}

// Reads count bytes from offset with pread in 1 MB pieces; the bytes read.
qint64 readRange(int fd, qint64 offset, qint64 count)
{
    static std::vector<char> buffer(kChunk);
    qint64 done = 0;
    while (done < count) {
        const ssize_t got =
            pread(fd, buffer.data(), size_t(std::min<qint64>(qint64(kChunk), count - done)),
                  offset + done);
        if (got <= 0) break;
        done += got;
    }
    return done;
}

// readdir and lstat of every entry; the entries seen.
int listFolder(const QString &folder)
{
    DIR *dir = opendir(QFile::encodeName(folder).constData());
    if (!dir) return -1;
    int seen = 0;
    struct stat st;
    while (dirent *e = readdir(dir))
        if (fstatat(dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) ++seen;
    closedir(dir);
    return seen;
}

// A drive held by a command that waits until it is killed.
class Drive {
public:
    Drive(const QString &image, const QString &pidFile) : m_pidFile(pidFile)
    {
        QFile::remove(pidFile);
        const DiscDriveRun run = RunOnDiscDrive(
            {image, {}, QStringLiteral("bench"), {}},
            {QStringLiteral("sh"),
             {QStringLiteral("-c"), QStringLiteral("echo $$ > '%1'; exec sleep 600").arg(pidFile)},
             {},
             QProcessEnvironment::systemEnvironment().toStringList(),
             {}});
        if (!run.error.isEmpty()) fail(qPrintable(run.error));
        m_mount = run.mount;
        m_server = run.serverPid;
        while ((m_holder = readFile().trimmed().toLongLong()) <= 0)
            QThread::msleep(1);
    }
    ~Drive()
    {
        kill(pid_t(m_holder), SIGKILL);
        while (!processGone(m_server))
            QThread::msleep(1);
    }
    QString mount() const { return m_mount; }

private:
    QByteArray readFile() const
    {
        QFile f(m_pidFile);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString m_pidFile;
    QString m_mount;
    qint64 m_server = 0;
    qint64 m_holder = 0;
};
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int runs = 7;
    const QStringList args = app.arguments();
    const int at = int(args.indexOf(QStringLiteral("--runs")));
    if (at > 0 && at + 1 < args.size()) runs = std::max(1, args[at + 1].toInt());
    const QString unavailable = DiscDriveUnavailable();
    if (!unavailable.isEmpty()) fail(qPrintable(unavailable));

    QTemporaryDir work;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(work.path() + QStringLiteral("/runtime")));
    QDir().mkpath(work.path() + QStringLiteral("/runtime"));
    const QString source = work.path() + QStringLiteral("/source");
    QByteArray big(kBigFile, '\0');
    for (qint64 i = 0; i < kBigFile; i += 8) {
        const quint64 v = quint64(i) * 0x9E3779B97F4A7C15ull;
        std::memcpy(big.data() + i, &v, 8);
    }
    if (!writeFile(source + QStringLiteral("/big.dat"), big)) fail("cannot write the big file");
    big.clear();
    for (int n = 0; n < kEntries; ++n)
        if (!writeFile(source +
                           QStringLiteral("/many/entry-%1.txt").arg(n, 5, 10, QLatin1Char('0')),
                       QByteArray::number(n)))
            fail("cannot write the folder");
    const QString image = work.path() + QStringLiteral("/bench.iso");
    if (QProcess::execute(QStringLiteral("xorriso"),
                          {"-as", "mkisofs", "-quiet", "-R", "-J", "-o", image, source}) != 0)
        fail("xorriso failed");

    // Where big.dat lies in the image, from its data key: its size, then
    // each extent's sector and length.
    DiscImageOpen opened = OpenDiscImage(image);
    if (!opened.disc) fail(qPrintable(opened.refusal));
    const std::optional<DiscEntry> entry = opened.disc->stat(QStringLiteral("big.dat"));
    if (!entry) fail("no big.dat on the image");
    QDataStream key(entry->dataKey);
    qint64 size = 0;
    quint32 lba = 0, bytes = 0;
    key >> size >> lba >> bytes;
    if (bytes != kBigFile) fail("big.dat is not one extent");
    const qint64 offset = qint64(lba) * 2048;

    const int imageFd = open(QFile::encodeName(image).constData(), O_RDONLY);
    readRange(imageFd, 0, QFileInfo(image).size()); // into the page cache

    const int sourceFd = open(QFile::encodeName(source + "/big.dat").constData(), O_RDONLY);
    readRange(sourceFd, 0, kBigFile);
    std::vector<double> direct, mounted, again, onDisk, firstList, againList, diskList;
    const QString pidFile = work.path() + QStringLiteral("/holder.pid");
    {
        Drive drive(image, pidFile);
        const int fd = open(QFile::encodeName(drive.mount() + "/big.dat").constData(), O_RDONLY);
        if (fd < 0) fail("big.dat cannot be opened through the mount");
        for (int r = 0; r < runs; ++r) {
            double t = nowMs();
            if (readRange(imageFd, offset, kBigFile) != kBigFile) fail("short read of the image");
            direct.push_back(nowMs() - t);
            posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
            t = nowMs();
            if (readRange(fd, 0, kBigFile) != kBigFile) fail("short read through the mount");
            mounted.push_back(nowMs() - t);
            t = nowMs();
            readRange(fd, 0, kBigFile);
            again.push_back(nowMs() - t);
            t = nowMs();
            readRange(sourceFd, 0, kBigFile);
            onDisk.push_back(nowMs() - t);
        }
        close(fd);
    }
    for (int r = 0; r < runs; ++r) {
        Drive drive(image, pidFile);
        double t = nowMs();
        if (listFolder(drive.mount() + "/many") != kEntries + 2) fail("listing through the mount");
        firstList.push_back(nowMs() - t);
        t = nowMs();
        listFolder(drive.mount() + "/many");
        againList.push_back(nowMs() - t);
        t = nowMs();
        if (listFolder(source + "/many") != kEntries + 2) fail("listing on disk");
        diskList.push_back(nowMs() - t);
    }
    close(imageFd);
    close(sourceFd);
    std::printf("read: mount %.2f ms, mount again %.2f ms, image %.2f ms, disk file %.2f ms\n",
                median(mounted), median(again), median(direct), median(onDisk));
    std::printf("list: mount first %.2f ms, mount again %.2f ms, disk %.2f ms\n", median(firstList),
                median(againList), median(diskList));
    return 0;
}
