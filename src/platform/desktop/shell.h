#pragma once
// Opening web addresses and documents and starting disc programs, each in the
// runner made for it. A target the desktop cannot open is reported in one
// error box once the desktop's opener has said so; nothing waits for it.
// Tests install a recording shell.
#include "platform/desktop/runners.h"
#include "platform/desktop/wineprefix.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class Shell {
public:
    virtual ~Shell() = default;
    // A web address, opened as given with the desktop's default handler.
    virtual void openAddress(const QString &address) = 0;
    // A disc file (a name under the working directory, any letter case): an
    // executable file is started, anything else is opened with the desktop's
    // default handler.
    virtual void runFile(const QString &discName) = 0;
};

// A launch target as the disc has it, found once: its names from the disc's
// top (as shown, and as DOS reads them), what kind of file it is and where
// it lies.
struct LaunchTarget {
    QString discName;     // as the launch list names it
    QStringList names;    // each part from the top, as the disc spells it
    QStringList dosNames; // each part as DOS reads it (an image's ISO 9660 names)
    ProgramKind kind = ProgramKind::Document;
    QString fileName() const { return names.isEmpty() ? discName : names.last(); }
    QString shownName() const { return names.join(QLatin1Char('/')); }
    // The folder it lies in, as a disc name ("" for the top).
    QString folder() const { return names.mid(0, names.size() - 1).join(QLatin1Char('/')); }
};

// The desktop: the desktop's opener (xdg-open) for addresses and documents,
// a runner for programs. Never a command line, never a shell.
class DesktopShell : public Shell {
public:
    // Fails with one error box naming the address when nothing opens it.
    void openAddress(const QString &address) override;
    // What the file is comes from its first bytes (ProgramKindOf):
    // - a DOS program runs in DOSBox, the disc (folder or image, no copy)
    //   being drive D: and a folder of the user's data C: (runners.h);
    // - a Windows program runs in Wine as from the CD: from D:, a CD-ROM
    //   drive that is the disc (a folder disc itself, an image served as a
    //   folder through FUSE, where that cannot be, from its copy), in the
    //   front-end's own prefix, made on the first run while a small window
    //   says so;
    // - a program of this machine with a run bit is started detached with no
    //   arguments in the inherited working directory (on an image, from its
    //   copy, in the folder that stands for the disc's top);
    // - on an image, the first Windows program or program of this machine
    //   asks before it runs (mayRun);
    // - anything else goes to the desktop's opener as a file URL; when nothing
    //   opens it, one error box names the file.
    // A missing runner is one error box naming the package that brings it.
    // Errors are reported from the event loop, never from inside the call.
    void runFile(const QString &discName) override;

    // The error text for a file nothing could open.
    static QString unopenedFileMessage(const QString &absolutePath);
    // The error text for an address nothing could open.
    static QString unopenedAddressMessage(const QString &address);

protected:
    // Hands `argument` to the desktop's opener as its one argument. `ended`
    // is called once, from the event loop after the opener has ended, with
    // whether the target was opened. Never waits.
    virtual void startOpener(const QString &argument, std::function<void(bool opened)> ended);
    // Starts `program` (a path) detached; an empty working directory is the
    // inherited one. False when it could not start.
    virtual bool startProgram(const QString &program, const QStringList &arguments,
                              const QString &workingDirectory, const QStringList &environment = {});
    // Runs `wine` with a step of making the prefix, its environment added to
    // ours. `ended` is called once, from the event loop, with whether it
    // succeeded and what it printed.
    virtual void startWineStep(const QString &wine, const WineStep &step,
                               std::function<void(bool ok, const QByteArray &output)> ended);
    // Starts a command on the disc served as a folder (RunOnDiscDrive) on
    // a thread of the pool, so that the windows go on drawing while a busy
    // machine makes the server slow to start; `ended` is called from the
    // event loop with the folder served, or an error sentence.
    struct ServedRun {
        QString mount;
        QString error;
    };
    virtual void runOnServedDisc(const QString &image, const QString &folder,
                                 const QString &imageId, const QString &label,
                                 const QString &program, const QStringList &arguments,
                                 const QString &workingFolder, const QStringList &environment,
                                 const QStringList &wait,
                                 std::function<void(const ServedRun &run)> ended);
    // Why the disc cannot be served as a folder here; empty when it can.
    virtual QString servingUnavailable() const;
    // A runner's path on PATH; empty when it is not installed.
    virtual QString findRunner(const QString &name) const;
    // Asks whether the program `fileName` of the disc image `imageName`
    // may run (it runs with the user's rights): a box with "Run", the
    // default, and "Cancel". True for "Run".
    virtual bool askToRun(const QString &imageName, const QString &fileName);

private:
    // On an image, the first program that would run natively or through
    // Wine asks first (askToRun), once per image; DOS programs in DOSBox
    // reach only the drives DOSBox mounts, and a folder disc was chosen by
    // the user. False when the user said no.
    bool mayRun(const LaunchTarget &target);
    void runHere(const LaunchTarget &target);
    void runDos(const LaunchTarget &target);
    void runWindows(const LaunchTarget &target);
    // Makes the prefix, then runs the Windows programs waiting for it.
    void prepareWine(const QString &wine, int step);
    void startWindows(const QString &wine, const LaunchTarget &target);
    void startRunner(const QString &runner, const RunnerCall &call);
    // A local path for the file: itself on a folder disc, its copy on an
    // image; empty (and reported) when there is none.
    QString localFile(const QString &discName, QString *discTop);

    QStringList m_trustedImages; // the images whose programs may run
    // Windows programs pressed while the prefix is being made.
    QList<LaunchTarget> m_waitingForWine;
    bool m_preparingWine = false;
    QPointer<QWidget> m_preparingWindow;
};

// The installed shell (the desktop by default).
Shell &CurrentShell();
// Installs a shell; nullptr restores the desktop. Returns the old one.
Shell *SetShell(Shell *shell);
