#pragma once
// A disc served as a folder while programs run on it: the disc server
// (qrax-discfs) mounts an image, or a folder disc, read-only through FUSE,
// so that Wine can take the whole disc as drive D:. One server serves a
// disc at a time: the next program on the same disc is handed to it through
// its control socket; it ends by itself once its programs, and then its
// wait command (wineserver -w for Wine), have ended.
//
// Each disc's drive lies in DiscDrivesRoot()/<id>/: the mount folder
// "disc", the control socket "control" (with its lock "control.lock") and
// the server's log "log", which also takes the programs' output.
#include <QString>
#include <QStringList>

// The server program: <libdir>/qrax/qrax-discfs from the program's folder
// (installed, and in the build tree alike); empty when it is not there.
QString DiscServerProgram();

// Why a disc cannot be served through FUSE here, as one sentence; empty
// when it can: the server program is there, /dev/fuse opens for reading
// and writing, and fusermount3 is on PATH.
QString DiscDriveUnavailable();

// $XDG_RUNTIME_DIR/qrax, or with no (absolute) XDG_RUNTIME_DIR
// /tmp/qrax-<uid>, which RunOnDiscDrive makes private to the user (0700)
// and refuses when another user has it.
QString DiscDrivesRoot();

struct DiscDriveDisc {
    QString image;   // a disc image as DiscFileSystem::imagePath() names it; or empty
    QString folder;  // a folder disc, when image is empty
    QString imageId; // the image's DiscFileSystem::imageId()
    QString label;   // the text of .windows-label; empty for the disc's volume label
};

// The disc's id: the image's id, or FolderDiscId(folder) (the id the DOS
// drive folders take too).
QString DiscDriveId(const DiscDriveDisc &disc);

struct DiscDrivePlace {
    QString folder;  // DiscDrivesRoot()/<id>
    QString mount;   // folder/disc: the disc's top while it is served
    QString control; // folder/control
    QString log;     // folder/log
};
DiscDrivePlace DiscDrivePlaceOf(const DiscDriveDisc &disc);

struct DiscDriveCommand {
    QString program; // a path, or a name looked up on the environment's PATH
    QStringList arguments;
    // Where it starts: a folder of the disc by its disc name (relative to
    // the top, "/" or "\" between folders, any letter case); "" for the top.
    QString workingFolder;
    // All the command's environment (KEY=VALUE), e.g.
    // QProcessEnvironment::systemEnvironment().toStringList(). A server
    // started for the command runs with it too, and so does its wait command.
    QStringList environment;
    // A new server's wait command, program first (e.g. {"wineserver", "-w"});
    // empty for none: the server then ends as soon as no command runs. An
    // argument "--" cannot be given.
    QStringList waitCommand;
};

struct DiscDriveRun {
    QString mount;        // the mount folder, when the command has started
    QString error;        // one sentence for a message box, when it has not
    qint64 serverPid = 0; // the server that started it
};

// Starts the command on the disc's drive: through the server already
// serving the disc when one answers on its control socket, otherwise
// through a new server, after a dead server's mount left behind has been
// unmounted (fusermount3 -u -z). Returns once the command has started, or
// once it is known that it has not; within timeoutMs whatever happens
// (a server that does not answer in time is stopped). Does not look into the
// mount folder: a dead mount cannot block it.
DiscDriveRun RunOnDiscDrive(const DiscDriveDisc &disc, const DiscDriveCommand &command,
                            int timeoutMs = 5000);
