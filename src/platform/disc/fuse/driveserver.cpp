// SPDX-License-Identifier: GPL-2.0-or-later
// The drive's control socket and commands, around one poll() loop.
#include "platform/disc/fuse/driveserver.h"

#include "platform/disc/discdriveprotocol.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

// Starts programs inside the mounted disc for clients of a Unix socket, and keeps the mount served
// while there is work. listen() must succeed before run(), whose loop polls signals, the FUSE
// device, the socket, clients and start pipes on one thread. A request passes from accept() to
// receive() to startCommand(), which forks; finishStart() later reads the child's pipe and
// answers. reap() collects ended children, and mayEnd() decides when to stop. As this thread also
// serves the disc, no step may block on something that needs the mount.
extern char **environ;

namespace {
// How long a client may take to send its request.
constexpr qint64 kRequestMs = 5000;
// How often the server tries again to take the lock a client holds.
constexpr int kLockRetryMs = 50;

// Monotonic, so that setting the system's clock neither expires a request nor prolongs it.
qint64 nowMs()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

bool socketAddress(const QByteArray &path, sockaddr_un *address)
{
    *address = {};
    address->sun_family = AF_UNIX;
    // The path needs room for its closing zero, which the cleared structure supplies: with Linux's
    // 108 bytes, 107 is the longest path taken.
    if (size_t(path.size()) >= sizeof address->sun_path) return false;
    std::memcpy(address->sun_path, path.constData(), size_t(path.size()));
    return true;
}

// What the child reports through its status pipe when it cannot start.
struct ChildFailure {
    int stage; // 1: entering the folder, 2: starting the program
    int error;
};

// The child's side of a start, between fork and exec: only calls that are
// safe there. Never returns.
[[noreturn]] void becomeCommand(const char *folder, char *const *argv, char *const *envp,
                                int nullFd, int logFd, int statusFd)
{
    // The signal mask outlives exec. listen() blocked SIGCHLD, SIGTERM and SIGINT for the
    // signalfd, and the program would start with them still blocked.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    // Ignored signals also stay ignored across exec, so the two that listen() ignores are set back
    // to their default.
    struct sigaction plain = {};
    plain.sa_handler = SIG_DFL;
    sigaction(SIGPIPE, &plain, nullptr);
    sigaction(SIGHUP, &plain, nullptr);
    // The copies dup2() makes do not carry close-on-exec, so 0, 1 and 2 stay open in the program.
    dup2(nullFd, 0);
    dup2(logFd, 1);
    dup2(logFd, 2);
    // Nothing of the server's (the FUSE device above all, which would keep a
    // dead server's mount alive) reaches the program.
    if (close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) != 0)
        for (int fd = 3; fd < 1024; ++fd)
            fcntl(fd, F_SETFD, FD_CLOEXEC);
    // Stage 1 holds until chdir() succeeds. The descriptors above are marked, not closed, because
    // statusFd is still needed: a successful exec closes it without a word, a failed one sends
    // this record.
    ChildFailure failure{1, 0};
    // Entering a folder of the mount can need answers from the server, so the parent must be back
    // in its loop and not wait for the child.
    if (chdir(folder) == 0) {
        // execvp() passes environ on and looks the program up in its PATH, so it is the command's
        // environment that counts for both.
        environ = const_cast<char **>(envp);
        execvp(argv[0], argv);
        failure.stage = 2;
    }
    failure.error = errno;
    if (statusFd >= 0) {
        // The record is far smaller than PIPE_BUF, so the pipe takes it in one piece.
        ssize_t ignored = write(statusFd, &failure, sizeof failure);
        (void)ignored;
    }
    // _exit() skips the exit handlers and output buffers that fork() copied from the server.
    _exit(127);
}

QList<QByteArray> ownEnvironment()
{
    QList<QByteArray> out;
    for (char **e = environ; *e; ++e)
        out.append(QByteArray(*e));
    return out;
}
} // namespace

DriveServer::DriveServer(DiscTree &tree, DiscMount &mount, Setup setup)
    : m_tree(tree), m_mount(mount), m_setup(std::move(setup))
{
}

DriveServer::~DriveServer()
{
    // Comes before the descriptors go: closing m_lockFd gives up the lock, and by then the socket
    // must be removed and the folder unmounted.
    close();
    for (int fd : {m_signalFd, m_lockFd, m_nullFd})
        if (fd >= 0) ::close(fd);
}

void DriveServer::log(const char *format, ...)
{
    char line[1024];
    va_list args;
    va_start(args, format);
    // Longer messages are cut to 1023 characters.
    vsnprintf(line, sizeof line, format, args);
    va_end(args);
    dprintf(m_setup.logFd, "qrax-discfs: %s\n", line);
}

bool DriveServer::listen(QString *error)
{
    const QString control = QFile::decodeName(m_setup.control);
    m_nullFd = open("/dev/null", O_RDWR | O_CLOEXEC);
    // Failing here does not stop the server; mayEnd() goes without the lock when m_lockFd is
    // negative.
    m_lockFd = open((m_setup.control + ".lock").constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    sigset_t handled;
    sigemptyset(&handled);
    for (int s : {SIGCHLD, SIGTERM, SIGINT})
        sigaddset(&handled, s);
    // Blocked signals wait for the signalfd. Unblocked, SIGTERM and SIGINT would end the process
    // at once, with no chance for close() to unmount.
    sigprocmask(SIG_BLOCK, &handled, nullptr);
    m_signalFd = signalfd(-1, &handled, SFD_CLOEXEC | SFD_NONBLOCK);
    // If the log is a pipe that nobody reads any more, a write then fails with an error instead of
    // ending the server.
    signal(SIGPIPE, SIG_IGN);
    signal(SIGHUP, SIG_IGN);
    if (m_nullFd < 0 || m_signalFd < 0) {
        *error = QStringLiteral("cannot set up the server (%1)")
                     .arg(QString::fromLocal8Bit(strerror(errno)));
        return false;
    }
    sockaddr_un address;
    if (!socketAddress(m_setup.control, &address)) {
        *error = QStringLiteral("the control socket's path %1 is too long").arg(control);
        return false;
    }
    // A socket left by a server that died is taken over; one that answers
    // belongs to a server still serving.
    const int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (probe >= 0 && connect(probe, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0) {
        ::close(probe);
        *error = QStringLiteral("another server answers at %1").arg(control);
        return false;
    }
    if (probe >= 0) ::close(probe);
    // bind() fails while the path exists, so the old socket file must go first; this is reached
    // only when nobody answered the probe.
    unlink(m_setup.control.constData());
    // Nonblocking, because accept() loops until no connection is left.
    m_listenFd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    struct stat st;
    if (m_listenFd < 0 ||
        bind(m_listenFd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
        ::listen(m_listenFd, 16) != 0 || stat(m_setup.control.constData(), &st) != 0) {
        *error = QStringLiteral("the control socket %1 cannot be made (%2)")
                     .arg(control, QString::fromLocal8Bit(strerror(errno)));
        if (m_listenFd >= 0) ::close(m_listenFd);
        m_listenFd = -1;
        return false;
    }
    chmod(m_setup.control.constData(), 0600);
    m_socketDevice = st.st_dev;
    m_socketInode = st.st_ino;
    return true;
}

// Without a first command, ready is called at once; with one, it is called from finishStart() when
// the program has started. Returns 1 when the first command does not start, when poll() fails or
// when the mount ends too early, and 0 otherwise, a stop by signal included.
int DriveServer::run(const DriveCommand *first, std::function<void()> ready,
                     std::function<void(const QString &)> failed)
{
    m_ready = std::move(ready);
    m_failed = std::move(failed);
    if (first) {
        QByteArray reason;
        // The client descriptor -1 marks this start as the server's own, so finishStart() reports
        // through the callbacks instead of a socket.
        if (!startCommand(*first, -1, &reason)) {
            m_failed(QString::fromLocal8Bit(reason));
            close();
            return 1;
        }
    } else {
        m_isReady = true;
        m_ready();
    }
    int status = 0;
    bool stop = false;
    while (!stop) {
        // mayEnd() is more than a test: it may start the wait command, it sets the m_lockBusy that
        // pollSet() reads next, and when it returns true the lock is held.
        if (m_isReady && mayEnd()) break;
        int timeout = -1;
        std::vector<pollfd> fds = pollSet(&timeout);
        // After EINTR the revents are still the zeros from pollSet(), so the round goes on with
        // nothing marked as ready.
        if (poll(fds.data(), nfds_t(fds.size()), timeout) < 0 && errno != EINTR) {
            log("poll failed: %s", strerror(errno));
            status = 1;
            break;
        }
        if (fds[0].revents & POLLIN) stop = takeSignals();
        if (fds[1].revents & (POLLERR | POLLHUP | POLLNVAL) ||
            ((fds[1].revents & POLLIN) && !m_mount.serve())) {
            log("the mount has ended");
            // Once the server is ready, a mount ended from outside is a normal finish; before that
            // it is a failed start.
            status = m_isReady ? 0 : 1;
            if (!m_isReady) m_failed(QStringLiteral("the mount ended before the command started"));
            break;
        }
        // Connections taken here are not in fds yet, so they are first read in the next round.
        if (fds[2].revents & POLLIN) accept();
        serveReadable(fds);
        dropFinished();
        if (m_failedFirst) {
            status = 1;
            break;
        }
    }
    close();
    return status;
}

std::vector<pollfd> DriveServer::pollSet(int *timeout) const
{
    // The first three places are fixed: run() reads them by index, and serveReadable() begins at
    // 3.
    std::vector<pollfd> fds;
    fds.push_back({m_signalFd, POLLIN, 0});
    fds.push_back({m_mount.fd(), POLLIN, 0});
    fds.push_back({m_listenFd, POLLIN, 0});
    for (const Connection &c : m_connections)
        fds.push_back({c.fd, POLLIN, 0});
    for (const Start &s : m_starts)
        fds.push_back({s.statusFd, POLLIN, 0});
    *timeout = m_lockBusy ? kLockRetryMs : -1;
    const qint64 now = nowMs();
    for (const Connection &c : m_connections) {
        // The nearest limit wins. With the lock busy (50 ms) and a client that has 1200 ms left,
        // the timeout is 50; without the lock it is 1200. A deadline already past gives 0, so that
        // dropFinished() runs at once.
        const int left = int(std::max<qint64>(0, c.deadline - now));
        *timeout = *timeout < 0 ? left : std::min(*timeout, left);
    }
    return fds;
}

bool DriveServer::takeSignals()
{
    bool stop = false;
    signalfd_siginfo info;
    while (::read(m_signalFd, &info, sizeof info) == ssize_t(sizeof info)) {
        if (info.ssi_signo == SIGCHLD) continue;
        log("stopped by signal %u", info.ssi_signo);
        stop = true;
    }
    // Several children ending can merge into one SIGCHLD, so signals are not counted; reap() asks
    // for ended children until there are none.
    reap();
    return stop;
}

void DriveServer::serveReadable(const std::vector<pollfd> &fds)
{
    // Connections and starts are handled by their fd, as the vectors
    // change beneath: each is looked up again.
    std::vector<int> readable;
    // Events other than POLLIN count too: a start pipe closed by exec shows up as POLLHUP, and
    // that is the sign of success.
    for (size_t i = 3; i < fds.size(); ++i)
        if (fds[i].revents) readable.push_back(fds[i].fd);
    for (int fd : readable) {
        const auto connection = std::find_if(m_connections.begin(), m_connections.end(),
                                             [fd](const Connection &c) { return c.fd == fd; });
        if (connection != m_connections.end()) {
            receive(*connection);
            continue;
        }
        const auto start = std::find_if(m_starts.begin(), m_starts.end(),
                                        [fd](const Start &s) { return s.statusFd == fd; });
        if (start != m_starts.end()) finishStart(*start);
    }
}

void DriveServer::dropFinished()
{
    // Finished connections are marked with fd -1; late ones are dropped.
    const qint64 later = nowMs();
    for (Connection &c : m_connections)
        if (c.fd >= 0 && c.deadline <= later) {
            log("a request came too slowly");
            ::close(c.fd);
            c.fd = -1;
        }
    // Entries are removed only here and in close(), not while receive() or finishStart() still
    // works on a reference to one.
    std::erase_if(m_connections, [](const Connection &c) { return c.fd < 0; });
    std::erase_if(m_starts, [](const Start &s) { return s.statusFd < 0; });
}

// True means only that the fork worked; whether the program runs is learnt in finishStart(), which
// then has clientFd to answer. On false clientFd stays with the caller.
bool DriveServer::startCommand(const DriveCommand &command, int clientFd, QByteArray *reason)
{
    const quint64 folder = m_tree.findFolder(QFile::decodeName(command.folder));
    if (!folder) {
        *reason = "no folder \"" + command.folder + "\" on the disc";
        return false;
    }
    // Built from the node's path, not from the request's spelling: "SETUP\Bin" on a disc with
    // setup/bin becomes setup/bin below the mount folder, which chdir() can find.
    QByteArray where = m_setup.mountFolder;
    const QByteArray below = m_tree.mountPath(folder);
    if (!below.isEmpty()) where += '/' + below;
    // Both arrays are made before fork(), so that the child has nothing to allocate.
    std::vector<char *> argv = ExecPointers(command.arguments);
    std::vector<char *> envp = ExecPointers(command.environment);
    int status[2];
    // The child's write end closes on a successful exec, and the parent closes its own copy right
    // after the fork. A copy left open would keep finishStart() from ever seeing the end of the
    // pipe.
    if (pipe2(status, O_CLOEXEC) != 0) {
        *reason = "no pipe for the start: " + QByteArray(strerror(errno));
        return false;
    }
    const pid_t pid = fork();
    if (pid == 0)
        becomeCommand(where.constData(), argv.data(), envp.data(), m_nullFd, m_setup.logFd,
                      status[1]);
    ::close(status[1]);
    if (pid < 0) {
        ::close(status[0]);
        *reason = "cannot start " + command.arguments[0] + ": " + QByteArray(strerror(errno));
        return false;
    }
    fcntl(status[0], F_SETFL, O_NONBLOCK);
    m_starts.push_back({pid, status[0], clientFd, command.arguments[0], command.folder});
    m_running.push_back(pid);
    // The count lets reap() notice starts made during a wait, and clearing m_waited makes mayEnd()
    // wait anew after this command.
    ++m_started;
    m_waited = false;
    log("started %s (process %d) in %s", command.arguments[0].constData(), int(pid),
        where.constData());
    return true;
}

void DriveServer::startWait()
{
    std::vector<char *> argv = ExecPointers(m_setup.waitCommand);
    const QList<QByteArray> environment = ownEnvironment();
    std::vector<char *> envp = ExecPointers(environment);
    // Example: 3 is noted here and a command starts meanwhile, making m_started 4. When the wait
    // returns, reap() finds them unequal, leaves m_waited false, and mayEnd() starts another wait
    // later.
    m_waitAfter = m_started;
    const pid_t pid = fork();
    // Runs in "/" so that it does not keep the mount busy itself. It has no status pipe: if its
    // exec fails, reap() treats the ended child like a wait that returned.
    if (pid == 0) becomeCommand("/", argv.data(), envp.data(), m_nullFd, m_setup.logFd, -1);
    if (pid < 0) {
        log("cannot start the wait command: %s", strerror(errno));
        // Counts as waited; otherwise mayEnd() would try the fork again in each round and the
        // server could not end.
        m_waited = true;
        return;
    }
    m_waitPid = pid;
    log("waiting with %s (process %d)", m_setup.waitCommand[0].constData(), int(pid));
}

void DriveServer::reap()
{
    int status = 0;
    pid_t pid;
    while ((pid = waitpid(-1, &status, WNOHANG)) > 0) {
        if (pid == m_waitPid) {
            m_waitPid = 0;
            // Done waiting only when no command started meanwhile: one that
            // did is waited for again once it ends.
            m_waited = m_waitAfter == m_started;
            log("the wait command returned");
            continue;
        }
        std::erase(m_running, pid);
        if (WIFEXITED(status))
            log("process %d ended with status %d", int(pid), WEXITSTATUS(status));
        else if (WIFSIGNALED(status))
            log("process %d ended by signal %d", int(pid), WTERMSIG(status));
    }
}

void DriveServer::accept()
{
    int fd;
    while ((fd = accept4(m_listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC)) >= 0) {
        ucred peer = {};
        socklen_t length = sizeof peer;
        // SO_PEERCRED gives the user the kernel noted when the client connected; other users are
        // dropped without an answer.
        if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || peer.uid != getuid()) {
            ::close(fd);
            continue;
        }
        // The deadline covers the whole request and is not moved by later reads, so sending byte
        // by byte gains no time.
        m_connections.push_back({fd, {}, nowMs() + kRequestMs});
    }
}

void DriveServer::receive(Connection &connection)
{
    char chunk[16384];
    DriveFrame frame = DriveFrame::Incomplete;
    // Reads until the frame is no longer incomplete. When the socket runs dry first, the part so
    // far stays in received and the next round adds to it.
    while (frame == DriveFrame::Incomplete) {
        const ssize_t got = ::read(connection.fd, chunk, sizeof chunk);
        if (got < 0 && (errno == EAGAIN || errno == EINTR)) return; // more to come
        if (got <= 0) {
            // Gone before a whole request: nothing to answer.
            ::close(connection.fd);
            connection.fd = -1;
            return;
        }
        connection.received.append(chunk, got);
        frame = DriveRequestFrame(connection.received);
    }
    const int fd = connection.fd;
    // With -1 in place, dropFinished() removes the entry but leaves the descriptor open for
    // whoever answers.
    connection.fd = -1; // handed on: to the start, or answered here
    const std::optional<DriveRunRequest> request =
        frame == DriveFrame::Whole ? DecodeDriveRequest(connection.received) : std::nullopt;
    if (!request) {
        answer(fd, false, 0, "the request cannot be read");
        return;
    }
    QByteArray reason;
    if (!startCommand({request->folder, request->arguments, request->environment}, fd, &reason))
        answer(fd, false, 0, reason);
}

void DriveServer::finishStart(Start &start)
{
    ChildFailure failure{0, 0};
    const ssize_t got = ::read(start.statusFd, &failure, sizeof failure);
    // The pipe stays open and in the poll set, so a later round comes back to this start.
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) return;
    ::close(start.statusFd);
    start.statusFd = -1;
    // End of file without a record means that exec closed the pipe. Otherwise a whole record gives
    // the stage and errno, and anything else only the general reason.
    const bool started = got == 0;
    QByteArray reason;
    if (!started) {
        reason = failure.stage == 1
                     ? "cannot enter the folder \"" + start.folder + "\" of the disc: "
                     : "cannot start " + start.what + ": ";
        reason += got == ssize_t(sizeof failure) ? QByteArray(strerror(failure.error))
                                                 : QByteArray("its start failed");
        log("%s", reason.constData());
    }
    if (start.clientFd >= 0) {
        // answer() also closes the client's descriptor, so it must not be used after this.
        answer(start.clientFd, started, started ? start.pid : 0, reason);
        return;
    }
    if (started) {
        m_isReady = true;
        m_ready();
    } else {
        m_failed(QString::fromLocal8Bit(reason));
        // run() sees this flag at the end of the round and returns 1.
        m_failedFirst = true;
    }
}

bool DriveServer::mayEnd()
{
    // Work in hand keeps the server going. No lock retry is needed meanwhile, since a signal, pipe
    // or socket wakes poll() when that work moves on.
    if (!m_starts.empty() || !m_connections.empty() || !m_running.empty() || m_waitPid) {
        m_lockBusy = false;
        return false;
    }
    // Reached when no started process is left. The wait command runs in the background, and
    // m_waitPid keeps the test above true until it has been reaped.
    if (!m_setup.waitCommand.isEmpty() && !m_waited) {
        startWait();
        return false;
    }
    // A client holds the lock from before it connects until it has its
    // answer, or until the server it starts is ready: while it does, a
    // request is on its way.
    if (m_lockFd >= 0 && flock(m_lockFd, LOCK_EX | LOCK_NB) != 0) {
        // No descriptor tells when a flock is released, so this flag makes pollSet() wake the loop
        // every 50 ms to try again.
        m_lockBusy = true;
        return false;
    }
    m_lockBusy = false;
    pollfd pending{m_listenFd, POLLIN, 0};
    // A client may have connected after the last poll() and let go of the lock. Its connection
    // waits in the backlog, so the lock is given back and the loop goes on to accept it.
    if (poll(&pending, 1, 0) > 0) {
        flock(m_lockFd, LOCK_UN);
        return false;
    }
    // Ends holding the lock: the next client finds the socket gone and the
    // folder unmounted.
    return true;
}

// Takes over fd and closes it whether or not the answer went out, so each client gets at most one
// answer.
void DriveServer::answer(int fd, bool started, pid_t pid, const QByteArray &reason)
{
    const QByteArray frame = EncodeDriveAnswer({started, pid, reason});
    // Small enough for the socket's buffer: sent whole or not at all.
    const ssize_t sent = send(fd, frame.constData(), size_t(frame.size()), MSG_NOSIGNAL);
    if (sent != ssize_t(frame.size())) log("an answer could not be sent");
    ::close(fd);
}

// Called at the end of run() and again by the destructor. The descriptor is reset and the lists
// are emptied, so the second call finds nothing left to do.
void DriveServer::close()
{
    if (m_listenFd >= 0) {
        struct stat st;
        // Only the socket this server made: a later server's stays.
        if (stat(m_setup.control.constData(), &st) == 0 && st.st_dev == m_socketDevice &&
            st.st_ino == m_socketInode)
            unlink(m_setup.control.constData());
        ::close(m_listenFd);
        m_listenFd = -1;
    }
    for (Connection &c : m_connections)
        if (c.fd >= 0) ::close(c.fd);
    m_connections.clear();
    for (Start &s : m_starts) {
        if (s.statusFd >= 0) ::close(s.statusFd);
        // These clients sent a whole request and still wait for its outcome, so they get a
        // refusal; the connections above had not got that far and are just closed.
        if (s.clientFd >= 0) answer(s.clientFd, false, 0, "the drive is closing");
    }
    m_starts.clear();
    m_mount.unmount();
}
