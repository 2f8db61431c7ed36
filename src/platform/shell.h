#pragma once
// Opening web addresses and documents and starting disc programs. Nothing is
// reported back: a target that does not open fails silently. Tests install a
// recording shell.
#include <QString>
#include <QUrl>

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

// The desktop: xdg-open through QDesktopServices for addresses and documents,
// a detached process for programs. Never a command line, never a shell.
class DesktopShell : public Shell {
public:
    void openAddress(const QString &address) override;
    // Started detached with no arguments in the inherited working directory.
    // A file that is not executable, or that fails to start (a Windows
    // installer; a disc mounted with every file marked executable), goes to
    // the default handler as a file URL.
    void runFile(const QString &discName) override;

protected:
    virtual void openUrl(const QUrl &url);
    virtual bool startProgram(const QString &absolutePath);
};

// The installed shell (the desktop by default).
Shell &CurrentShell();
// Installs a shell; nullptr restores the desktop. Returns the old one.
Shell *SetShell(Shell *shell);
