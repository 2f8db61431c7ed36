#pragma once
// The drive's life: the control socket, the commands started on the disc,
// the wait command, and the mount served meanwhile, all on one thread around
// poll(). The server stays while a command it started runs; once none does,
// it runs the wait command; when that returns and still none runs, and no
// request is pending, it ends. SIGTERM and SIGINT end it at once.
#include "platform/disc/fuse/discmount.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <poll.h>
#include <sys/types.h>
#include <vector>

struct DriveCommand {
    QByteArray folder; // a disc name; the command starts in that folder of the mount
    QList<QByteArray> arguments;
    QList<QByteArray> environment; // KEY=VALUE
};

class DriveServer {
public:
    struct Setup {
        QByteArray mountFolder;
        QByteArray control; // the socket's path; control + ".lock" is its lock
        int logFd = 2;      // the commands' output and the server's own messages
        QList<QByteArray> waitCommand;
    };

    DriveServer(DiscTree &tree, DiscMount &mount, Setup setup);
    ~DriveServer();
    DriveServer(const DriveServer &) = delete;
    DriveServer &operator=(const DriveServer &) = delete;

    // Makes the control socket and the signal handling, before the mount;
    // false with the reason in *error.
    bool listen(QString *error);
    // Serves until the end; returns the exit status. first: the command of
    // --run, or null. ready() is called once the drive can be used (first
    // has started), failed() with the reason when first cannot start (the
    // server then ends).
    int run(const DriveCommand *first, std::function<void()> ready,
            std::function<void(const QString &)> failed);

private:
    struct Connection {
        int fd;
        QByteArray received;
        qint64 deadline; // ms on the monotonic clock
    };
    struct Start {
        pid_t pid;
        int statusFd;    // the child's report: closed at exec, a failure before it
        int clientFd;    // where the answer goes; -1 for the first command
        QByteArray what; // the program and the folder, for the reason
        QByteArray folder;
    };

    // The loop's descriptors: the signals, the mount, the socket (in that
    // order), then the connections and the starts; and how long poll() may
    // wait (-1: for ever).
    std::vector<pollfd> pollSet(int *timeout) const;
    // Reads the signals and reaps the children that ended; true when a
    // signal ends the server.
    bool takeSignals();
    void serveReadable(const std::vector<pollfd> &fds);
    // Drops the connections answered and those whose request came too
    // slowly, and the starts finished.
    void dropFinished();
    bool startCommand(const DriveCommand &command, int clientFd, QByteArray *reason);
    void startWait();
    void reap();
    void accept();
    void receive(Connection &connection);
    void finishStart(Start &start);
    bool mayEnd();
    void answer(int fd, bool started, pid_t pid, const QByteArray &reason);
    void close();
    void log(const char *format, ...) __attribute__((format(printf, 2, 3)));

    DiscTree &m_tree;
    DiscMount &m_mount;
    Setup m_setup;
    int m_listenFd = -1;
    int m_signalFd = -1;
    int m_lockFd = -1;
    int m_nullFd = -1;
    dev_t m_socketDevice = 0;
    ino_t m_socketInode = 0;
    std::vector<Connection> m_connections;
    std::vector<Start> m_starts;
    std::vector<pid_t> m_running; // the commands started, until they end
    pid_t m_waitPid = 0;
    bool m_waited = false;   // the wait command has returned since the last command ended
    quint64 m_started = 0;   // commands started so far
    quint64 m_waitAfter = 0; // m_started when the wait command started
    bool m_lockBusy = false;
    bool m_isReady = false;
    bool m_failedFirst = false;
    std::function<void()> m_ready;
    std::function<void(const QString &)> m_failed;
};
