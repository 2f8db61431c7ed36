#pragma once
// Opening web addresses and documents and starting disc programs, each in the
// runner made for it. A target the desktop cannot open is reported in one
// error box once the desktop's opener has said so; nothing waits for it.
// Tests install a recording shell.
#include "platform/desktop/runners.h"

#include <QString>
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

// The desktop: the desktop's opener (xdg-open) for addresses and documents,
// a runner for programs. Never a command line, never a shell.
class DesktopShell : public Shell {
public:
    // Fails with one error box naming the address when nothing opens it.
    void openAddress(const QString &address) override;
    // What the file is comes from its first bytes (ProgramKindOf):
    // - a DOS program runs in DOSBox, the disc (folder or image, no copy)
    //   being drive D: and a folder of the user's data C: (runners.h);
    // - a Windows program runs in Wine from its own folder (on an image,
    //   from its copy);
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
                              const QString &workingDirectory);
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
    bool mayRun(const QString &discName);
    void runHere(const QString &discName, ProgramKind kind);
    void runDos(const QString &discName);
    void runWindows(const QString &discName, ProgramKind kind);
    void startRunner(const QString &runner, const RunnerCall &call);
    // A local path for the file: itself on a folder disc, its copy on an
    // image; empty (and reported) when there is none.
    QString localFile(const QString &discName, QString *discTop);

    QStringList m_trustedImages; // the images whose programs may run
};

// The installed shell (the desktop by default).
Shell &CurrentShell();
// Installs a shell; nullptr restores the desktop. Returns the old one.
Shell *SetShell(Shell *shell);
