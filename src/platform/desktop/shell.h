#pragma once
// Opening web addresses and documents and starting disc programs. A target
// the desktop cannot open is reported in one error box once the desktop's
// opener has said so; nothing waits for it. Tests install a recording shell.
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
// a detached process for programs. Never a command line, never a shell.
class DesktopShell : public Shell {
public:
    // Fails with one error box naming the address when nothing opens it.
    void openAddress(const QString &address) override;
    // Started detached with no arguments in the inherited working directory;
    // on a disc image, from its copy (CopyOutOfImage) in the folder that
    // stands for the disc's top.
    // A file that is not executable, or that fails to start (a Windows
    // installer; a disc mounted with every file marked executable), goes to
    // the default handler as a file URL; when nothing opens it, one error box
    // names the file (for a Windows program: a compatibility layer is
    // needed).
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
    // An empty working directory: the inherited one.
    virtual bool startProgram(const QString &absolutePath, const QString &workingDirectory);
};

// The installed shell (the desktop by default).
Shell &CurrentShell();
// Installs a shell; nullptr restores the desktop. Returns the old one.
Shell *SetShell(Shell *shell);
