// SPDX-License-Identifier: GPL-2.0-or-later
// qrax-discfs: serves a disc, an image or a folder, as a read-only folder
// through FUSE for as long as the programs started on it run, so that Wine
// sees an image's whole disc as a drive. The disc is read by the front-end's
// own reader: ISO 9660 with Joliet and Rock Ridge names, BIN/CUE, lone BIN
// and 2336-byte sectors alike.
//
//   qrax-discfs (--image FILE | --folder DIR) --mount DIR --control SOCKET
//               [--label TEXT] [--log FILE] [--wait PROGRAM [ARG...] --]
//               [--run FOLDER -- PROGRAM [ARG...]]
//
// Options come in any order, but --run, which takes the rest of the line,
// comes last. --wait's command ends at the first argument "--" (so none of
// its own arguments can be "--"); --run's folder is a disc name (relative to
// the disc's top, "/" or "\" between folders, any letter case), and what
// follows its "--" is the program and its arguments, taken as they are.
//
//   --image, --folder  the disc
//   --mount            the folder it is mounted on (made when missing)
//   --control          the Unix socket that takes run requests
//                      (platform/disc/discdriveprotocol.h); SOCKET.lock is
//                      the lock a client holds while it talks to the server
//                      or starts one, and the server while it ends
//   --label            the text of .windows-label in the top folder, where
//                      Wine reads a drive's label; the disc's volume label
//                      when not given
//   --log              the file the server's messages and the commands'
//                      output are appended to (/dev/null when not given)
//   --wait             run once no command started here runs any more; the
//                      server ends when it returns and still none runs (for
//                      Wine: wineserver -w)
//   --run              a command to start at once in that folder of the
//                      mount, with the server's own environment
//
// The server runs in a session of its own. It prints one line on stdout,
// "ready" once the disc is mounted (and --run's command has started) or
// "error: <reason>" when it is not, and then lets go of stdout and stderr.
// Further commands start through the control socket, each with the
// environment its request carries; the server stays while any of them runs
// and ends as --wait says (with no --wait, as soon as none runs), then
// removes the socket and unmounts. SIGTERM or SIGINT unmounts and ends it
// at once; the commands go on without the disc.
#include "platform/disc/discfilesystem.h"
#include "platform/disc/fuse/discmount.h"
#include "platform/disc/fuse/disctree.h"
#include "platform/disc/fuse/driveserver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

extern char **environ;

namespace {
struct Options {
    QString image;
    QString folder;
    QString mount;
    QString control;
    QString label;
    bool hasLabel = false;
    QString log;
    QList<QByteArray> wait;
    bool hasRun = false;
    QByteArray runFolder;
    QList<QByteArray> run;
};

// Writes the one line the parent waits for.
void tell(const QByteArray &line)
{
    const QByteArray out = line + '\n';
    ssize_t ignored = write(1, out.constData(), size_t(out.size()));
    (void)ignored;
}

int refuse(const QString &why)
{
    tell("error: " + why.toLocal8Bit());
    return 2;
}

// The options, or why they are not right (an empty error when they are).
Options parse(int argc, char **argv, QString *error)
{
    Options o;
    const auto value = [&](int *i, QString *out) {
        if (*i + 1 >= argc) {
            *error = QStringLiteral("%1 needs a value").arg(QString::fromLocal8Bit(argv[*i]));
            return false;
        }
        *out = QFile::decodeName(argv[++*i]);
        return true;
    };
    for (int i = 1; i < argc && error->isEmpty(); ++i) {
        const QByteArray arg = argv[i];
        if (arg == "--image")
            value(&i, &o.image);
        else if (arg == "--folder")
            value(&i, &o.folder);
        else if (arg == "--mount")
            value(&i, &o.mount);
        else if (arg == "--control")
            value(&i, &o.control);
        else if (arg == "--log")
            value(&i, &o.log);
        else if (arg == "--label")
            o.hasLabel = value(&i, &o.label);
        else if (arg == "--wait") {
            int end = i + 1;
            while (end < argc && QByteArray(argv[end]) != "--")
                ++end;
            if (end >= argc || end == i + 1) {
                *error = QStringLiteral("--wait takes a program and its arguments, then \"--\"");
                break;
            }
            o.wait.clear();
            for (int k = i + 1; k < end; ++k)
                o.wait.append(argv[k]);
            i = end;
        } else if (arg == "--run") {
            if (i + 3 >= argc || QByteArray(argv[i + 2]) != "--") {
                *error = QStringLiteral("--run takes a folder, \"--\", then the program and its "
                                        "arguments");
                break;
            }
            o.hasRun = true;
            o.runFolder = argv[i + 1];
            for (int k = i + 3; k < argc; ++k)
                o.run.append(argv[k]);
            break;
        } else {
            *error = QStringLiteral("unknown argument \"%1\"").arg(QString::fromLocal8Bit(arg));
        }
    }
    if (!error->isEmpty()) return o;
    if (o.image.isEmpty() == o.folder.isEmpty())
        *error = QStringLiteral("give one disc: --image FILE or --folder DIR");
    else if (o.mount.isEmpty() || o.control.isEmpty())
        *error = QStringLiteral("--mount and --control are needed");
    return o;
}

QList<QByteArray> environmentList()
{
    QList<QByteArray> out;
    for (char **e = environ; *e; ++e)
        out.append(QByteArray(*e));
    return out;
}
} // namespace

int main(int argc, char **argv)
{
    // Its own session: the front-end may quit while the disc is in use.
    setsid();
    const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
    if (null >= 0) dup2(null, 0);
    QString problem;
    Options o = parse(argc, argv, &problem);
    if (!problem.isEmpty()) return refuse(problem);
    // Paths from the working folder, before the server leaves it.
    for (QString *path : {&o.image, &o.folder, &o.mount, &o.control, &o.log})
        if (!path->isEmpty()) *path = QFileInfo(*path).absoluteFilePath();

    std::unique_ptr<DiscFileSystem> disc;
    if (!o.image.isEmpty()) {
        DiscImageOpen opened = OpenDiscImage(o.image);
        if (!opened.disc) return refuse(opened.refusal);
        disc = std::move(opened.disc);
    } else {
        if (!QFileInfo(o.folder).isDir())
            return refuse(QStringLiteral("%1 is no folder").arg(o.folder));
        disc = OpenDiscFolder(o.folder);
    }
    if (!QDir().mkpath(o.mount))
        return refuse(QStringLiteral("the folder %1 cannot be made").arg(o.mount));
    const int logFd = o.log.isEmpty() ? null
                                      : open(QFile::encodeName(o.log).constData(),
                                             O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (logFd < 0) return refuse(QStringLiteral("the log %1 cannot be written").arg(o.log));

    struct stat discStat = {};
    stat(QFile::encodeName(o.image.isEmpty() ? o.folder : o.image).constData(), &discStat);
    DiscTree tree(*disc, o.hasLabel ? o.label : disc->volumeLabel(), o.folder);
    DiscMount mount(tree, discStat.st_mtime, disc->dataBytes());
    DriveServer server(tree, mount,
                       {QFile::encodeName(o.mount), QFile::encodeName(o.control), logFd, o.wait});
    QString error;
    if (!server.listen(&error) || !mount.mount(o.mount, &error)) return refuse(error);
    // Nothing of the server keeps a folder busy.
    if (chdir("/") != 0) return refuse(QStringLiteral("cannot leave the working folder"));

    const DriveCommand first{o.runFolder, o.run, environmentList()};
    int status = server.run(
        o.hasRun ? &first : nullptr,
        [logFd] {
            tell("ready");
            dup2(logFd, 1);
            dup2(logFd, 2);
        },
        [](const QString &why) { tell("error: " + why.toLocal8Bit()); });
    return status;
}
