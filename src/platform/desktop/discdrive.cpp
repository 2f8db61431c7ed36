// SPDX-License-Identifier: GPL-2.0-or-later
// Starting commands on a disc's drive: the control socket of a live disc
// server, or a new server.
#include "platform/desktop/discdrive.h"

#include "platform/base/xdgfolders.h"
#include "platform/desktop/discserverfolder.h"
#include "platform/disc/discdriveprotocol.h"
#include "platform/disc/discid.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {
QString systemError()
{
    return QString::fromLocal8Bit(strerror(errno));
}

// A sentence of the program's start for a reason the server gave.
QString notStarted(const QByteArray &reason)
{
    QString why = QString::fromLocal8Bit(reason).trimmed();
    while (why.endsWith(QLatin1Char('.')))
        why.chop(1);
    return QStringLiteral("The program cannot be started on the disc's drive: %1.").arg(why);
}

// A file descriptor closed when it goes.
class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return m_fd; }
    void reset(int fd = -1)
    {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd;
};

// The time left of a run's deadline, in ms (0 once it has passed).
class Deadline {
public:
    explicit Deadline(int ms) : m_ms(ms) { m_timer.start(); }
    int left() const { return int(std::max<qint64>(0, m_ms - m_timer.elapsed())); }

private:
    QElapsedTimer m_timer;
    int m_ms;
};

// Waits until fd is ready for events; false when the deadline passes.
bool waitFor(int fd, short events, const Deadline &deadline)
{
    for (;;) {
        pollfd p{fd, events, 0};
        const int got = poll(&p, 1, deadline.left());
        if (got > 0) return true;
        if (got == 0) return false;
        if (errno != EINTR) return false;
    }
}

// A folder of ours: made 0700 when missing; false when it cannot be made,
// or when it is a link or someone else's (another user's folder in /tmp).
bool privateFolder(const QString &path, QString *error)
{
    const QByteArray name = QFile::encodeName(path);
    if (mkdir(name.constData(), 0700) != 0 && errno != EEXIST) {
        *error = QStringLiteral("The folder %1 cannot be made (%2).").arg(path, systemError());
        return false;
    }
    struct stat st;
    if (lstat(name.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() ||
        (st.st_mode & 077)) {
        *error = QStringLiteral("The folder %1 is not private to this user.").arg(path);
        return false;
    }
    return true;
}

// True when the folder is a mount point, from the mount table (never from
// the folder itself, which a dead mount would fail and a hung one block).
bool isMounted(const QString &folder)
{
    QFile table(QStringLiteral("/proc/self/mountinfo"));
    if (!table.open(QIODevice::ReadOnly)) return false;
    const QByteArray wanted = QFile::encodeName(QDir::cleanPath(folder));
    for (const QByteArray &line : table.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 5) continue;
        // The mount point, with space, tab, newline and "\" written as octal.
        QByteArray point;
        const QByteArray &raw = fields[4];
        for (qsizetype i = 0; i < raw.size(); ++i) {
            if (raw[i] == '\\' && i + 3 < raw.size()) {
                bool ok = false;
                const int code = raw.mid(i + 1, 3).toInt(&ok, 8);
                if (ok) {
                    point += char(code);
                    i += 3;
                    continue;
                }
            }
            point += raw[i];
        }
        if (point == wanted) return true;
    }
    return false;
}

// Takes the drive's lock within the deadline.
bool lock(int fd, const Deadline &deadline)
{
    for (;;) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno != EWOULDBLOCK && errno != EINTR) return false;
        if (deadline.left() == 0) return false;
        QThread::msleep(10);
    }
}

enum class Asked { Started, Refused, NoServer, Silent };

// Hands the command to the server on the control socket, if one answers.
Asked ask(const DiscDrivePlace &place, const DiscDriveCommand &command, const Deadline &deadline,
          DiscDriveRun *run)
{
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(place.control);
    if (size_t(path.size()) >= sizeof address.sun_path) return Asked::NoServer;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    Fd socketFd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (socketFd.get() < 0) {
        run->error = QStringLiteral("The disc's drive cannot be asked (%1).").arg(systemError());
        return Asked::Refused;
    }
    if (connect(socketFd.get(), reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
        // A full backlog is a live server that is busy: its mount must stay.
        return errno == EAGAIN ? Asked::Silent : Asked::NoServer;
    ucred peer = {};
    socklen_t length = sizeof peer;
    getsockopt(socketFd.get(), SOL_SOCKET, SO_PEERCRED, &peer, &length);

    DriveRunRequest request;
    request.folder = QFile::encodeName(command.workingFolder);
    request.arguments.append(QFile::encodeName(command.program));
    for (const QString &argument : command.arguments)
        request.arguments.append(QFile::encodeName(argument));
    for (const QString &variable : command.environment)
        request.environment.append(QFile::encodeName(variable));
    const QByteArray frame = EncodeDriveRequest(request);
    qsizetype sent = 0;
    while (sent < frame.size()) {
        const ssize_t n = send(socketFd.get(), frame.constData() + sent,
                               size_t(frame.size() - sent), MSG_NOSIGNAL);
        if (n > 0) {
            sent += n;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN && waitFor(socketFd.get(), POLLOUT, deadline)) continue;
        return n < 0 && errno == EAGAIN ? Asked::Silent : Asked::NoServer;
    }
    QByteArray received;
    while (DriveAnswerFrame(received) == DriveFrame::Incomplete) {
        if (!waitFor(socketFd.get(), POLLIN, deadline)) return Asked::Silent;
        char chunk[4096];
        const ssize_t n = read(socketFd.get(), chunk, sizeof chunk);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        // A server that goes before it answers is taken for dead.
        if (n <= 0) return Asked::NoServer;
        received.append(chunk, n);
    }
    const std::optional<DriveRunAnswer> answer = DecodeDriveAnswer(received);
    if (!answer) {
        run->error = QStringLiteral("The disc's drive gave an answer that cannot be read.");
        return Asked::Refused;
    }
    if (!answer->started) {
        run->error = notStarted(answer->reason);
        return Asked::Refused;
    }
    run->mount = place.mount;
    run->serverPid = peer.pid;
    return Asked::Started;
}

// Unmounts a dead server's mount left on the folder.
bool clearMount(const QString &mount, const Deadline &deadline, QString *error)
{
    if (!isMounted(mount)) return true;
    QProcess unmount;
    unmount.start(QStringLiteral("fusermount3"), {"-u", "-z", "--", mount});
    if (!unmount.waitForFinished(std::max(deadline.left(), 1))) {
        unmount.kill();
        unmount.waitForFinished(1000);
    }
    if (!isMounted(mount)) return true;
    *error = QStringLiteral("The disc's drive at %1 is left from a server that has ended, and "
                            "cannot be unmounted: %2")
                 .arg(mount, QString::fromLocal8Bit(unmount.readAllStandardError().trimmed()));
    return false;
}

// The last line the server wrote to its log, for a failure it did not name.
QString lastLogLine(const QString &log)
{
    QFile file(log);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QList<QByteArray> lines = file.readAll().trimmed().split('\n');
    return QString::fromLocal8Bit(lines.last().trimmed());
}

// The server's command line: the disc, its places, the label, what to wait
// for and the command to run.
QList<QByteArray> serverArguments(const QString &server, const DiscDriveDisc &disc,
                                  const DiscDrivePlace &place, const DiscDriveCommand &command)
{
    QList<QByteArray> args{QFile::encodeName(server)};
    const auto add = [&args](const QStringList &list) {
        for (const QString &a : list)
            args.append(QFile::encodeName(a));
    };
    if (!disc.image.isEmpty())
        add({QStringLiteral("--image"), disc.image});
    else
        add({QStringLiteral("--folder"), disc.folder});
    add({QStringLiteral("--mount"), place.mount, QStringLiteral("--control"), place.control,
         QStringLiteral("--log"), place.log});
    if (!disc.label.isEmpty()) add({QStringLiteral("--label"), disc.label});
    if (!command.waitCommand.isEmpty()) {
        add({QStringLiteral("--wait")});
        add(command.waitCommand);
        add({QStringLiteral("--")});
    }
    add({QStringLiteral("--run"), command.workingFolder, QStringLiteral("--"), command.program});
    add(command.arguments);
    return args;
}

// Starts argv in a session of its own and not as a child of this program
// (it outlives it), reading from `in` and writing to `out` and `err`: its
// pid, or -1 with the sentence in *error.
pid_t startDetached(const std::vector<char *> &argv, const std::vector<char *> &envp, int in,
                    int out, int err, QString *error)
{
    int pid[2];
    if (pipe2(pid, O_CLOEXEC) != 0) {
        *error = QStringLiteral("The disc server cannot be started (%1).").arg(systemError());
        return -1;
    }
    Fd pidRead(pid[0]), pidWrite(pid[1]);

    // Between fork and exec only calls that are safe there: this program
    // has other threads.
    const pid_t child = fork();
    if (child == 0) {
        const pid_t grandchild = fork();
        if (grandchild == 0) {
            setsid();
            sigset_t none;
            sigemptyset(&none);
            sigprocmask(SIG_SETMASK, &none, nullptr);
            dup2(in, 0);
            dup2(out, 1);
            dup2(err, 2);
            if (close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) != 0)
                for (int fd = 3; fd < 1024; ++fd)
                    fcntl(fd, F_SETFD, FD_CLOEXEC);
            execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
        ssize_t ignored = write(pidWrite.get(), &grandchild, sizeof grandchild);
        (void)ignored;
        _exit(0);
    }
    if (child < 0) {
        *error = QStringLiteral("The disc server cannot be started (%1).").arg(systemError());
        return -1;
    }
    pidWrite.reset();
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    pid_t serverPid = -1;
    if (read(pidRead.get(), &serverPid, sizeof serverPid) != ssize_t(sizeof serverPid) ||
        serverPid <= 0) {
        *error = QStringLiteral("The disc server cannot be started.");
        return -1;
    }
    return serverPid;
}

// Waits for the server's word on `ready`: "ready" once the disc is mounted
// and the command started, or "error: " and why not; a server that ends
// without a word is named by the last line of its log.
DiscDriveRun serverWord(int ready, pid_t serverPid, const DiscDrivePlace &place,
                        const Deadline &deadline)
{
    DiscDriveRun run;
    QByteArray line;
    while (!line.contains('\n')) {
        if (!waitFor(ready, POLLIN, deadline)) {
            kill(serverPid, SIGTERM);
            run.error = QStringLiteral("The disc server did not get the disc ready in time "
                                       "(its log: %1).")
                            .arg(place.log);
            return run;
        }
        char chunk[1024];
        const ssize_t n = read(ready, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        line.append(chunk, n);
        if (line.size() > 16384) break;
    }
    line = line.left(line.indexOf('\n'));
    if (line == "ready") {
        run.mount = place.mount;
        run.serverPid = serverPid;
        return run;
    }
    if (line.startsWith("error: ")) {
        run.error = notStarted(line.mid(7));
        return run;
    }
    const QString said = lastLogLine(place.log);
    run.error =
        said.isEmpty()
            ? QStringLiteral("The disc server ended before the disc was ready.")
            : QStringLiteral("The disc server ended before the disc was ready: %1").arg(said);
    return run;
}

// Starts a server that runs the command and waits for its word.
DiscDriveRun startServer(const DiscDriveDisc &disc, const DiscDrivePlace &place,
                         const DiscDriveCommand &command, const Deadline &deadline)
{
    DiscDriveRun run;
    const QString server = DiscServerProgram();
    if (server.isEmpty()) {
        run.error = QStringLiteral("The disc server qrax-discfs is not installed.");
        return run;
    }
    const QList<QByteArray> args = serverArguments(server, disc, place, command);
    QList<QByteArray> environment;
    for (const QString &variable : command.environment)
        environment.append(QFile::encodeName(variable));
    const std::vector<char *> argv = ExecPointers(args);
    const std::vector<char *> envp = ExecPointers(environment);

    // The log takes what the server says before it is ready (the FUSE
    // library's own words); it is new for each server.
    Fd log(open(QFile::encodeName(place.log).constData(),
                O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0600));
    Fd null(open("/dev/null", O_RDWR | O_CLOEXEC));
    int ready[2];
    if (log.get() < 0 || null.get() < 0 || pipe2(ready, O_CLOEXEC) != 0) {
        run.error = QStringLiteral("The disc server cannot be started (%1).").arg(systemError());
        return run;
    }
    Fd readyRead(ready[0]), readyWrite(ready[1]);
    const pid_t serverPid =
        startDetached(argv, envp, null.get(), readyWrite.get(), log.get(), &run.error);
    if (serverPid < 0) return run;
    readyWrite.reset();
    return serverWord(readyRead.get(), serverPid, place, deadline);
}
} // namespace

QString DiscServerProgram()
{
    const QString program =
        QDir::cleanPath(QCoreApplication::applicationDirPath() +
                        QStringLiteral("/../" QRAX_DISC_SERVER_FOLDER "/qrax-discfs"));
    const QFileInfo info(program);
    return info.isFile() && info.isExecutable() ? program : QString();
}

QString DiscDriveUnavailable()
{
    if (DiscServerProgram().isEmpty())
        return QStringLiteral("The disc server qrax-discfs is not installed.");
    const int fd = open("/dev/fuse", O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return QStringLiteral("/dev/fuse cannot be opened (%1): FUSE is not available.")
            .arg(systemError());
    ::close(fd);
    if (QStandardPaths::findExecutable(QStringLiteral("fusermount3")).isEmpty())
        return QStringLiteral("fusermount3 is not installed (package fuse3).");
    return {};
}

QString DiscDrivesRoot()
{
    const QString runtime = xdgFolder(XdgFolder::Runtime);
    if (!runtime.isEmpty()) return runtime + QStringLiteral("/qrax");
    return QStringLiteral("/tmp/qrax-%1").arg(getuid());
}

QString DiscDriveId(const DiscDriveDisc &disc)
{
    return disc.image.isEmpty() ? FolderDiscId(disc.folder) : disc.imageId;
}

DiscDrivePlace DiscDrivePlaceOf(const DiscDriveDisc &disc)
{
    const QString folder = DiscDrivesRoot() + QLatin1Char('/') + DiscDriveId(disc);
    return {folder, folder + QStringLiteral("/disc"), folder + QStringLiteral("/control"),
            folder + QStringLiteral("/log")};
}

DiscDriveRun RunOnDiscDrive(const DiscDriveDisc &disc, const DiscDriveCommand &command,
                            int timeoutMs)
{
    const Deadline deadline(timeoutMs);
    DiscDriveRun run;
    if (command.program.isEmpty() || (disc.image.isEmpty() && disc.folder.isEmpty()) ||
        DiscDriveId(disc).isEmpty()) {
        run.error = QStringLiteral("No disc or no program was given for the disc's drive.");
        return run;
    }
    if (command.waitCommand.contains(QStringLiteral("--"))) {
        run.error = QStringLiteral("The disc's drive cannot take a wait command with \"--\".");
        return run;
    }
    const DiscDrivePlace place = DiscDrivePlaceOf(disc);
    if (!privateFolder(DiscDrivesRoot(), &run.error) || !privateFolder(place.folder, &run.error))
        return run;
    if (size_t(QFile::encodeName(place.control).size()) >= sizeof(sockaddr_un::sun_path)) {
        run.error = QStringLiteral("The disc's drive cannot be made: the path %1 is too long for "
                                   "a socket.")
                        .arg(place.control);
        return run;
    }
    // Held until the command has started: a server does not end while a
    // client holds it, and two clients do not start two servers.
    Fd lockFd(open(QFile::encodeName(place.control + QStringLiteral(".lock")).constData(),
                   O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (lockFd.get() < 0 || !lock(lockFd.get(), deadline)) {
        run.error = QStringLiteral("The disc's drive is busy: another start on it has not ended.");
        return run;
    }
    switch (ask(place, command, deadline, &run)) {
    case Asked::Started:
    case Asked::Refused: return run;
    case Asked::Silent:
        run.error = QStringLiteral("The disc's drive did not answer in time.");
        return run;
    case Asked::NoServer: break;
    }
    if (!clearMount(place.mount, deadline, &run.error)) return run;
    return startServer(disc, place, command, deadline);
}
