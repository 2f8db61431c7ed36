/*
 * Sends addresses and disc files to the desktop through one replaceable global shell, trying a
 * disc file as a program before its default handler.
 */
#include "platform/shell.h"

#include "platform/discpath.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>

namespace {
DesktopShell g_desktop;
Shell *g_shell = &g_desktop;
} // namespace

void DesktopShell::openAddress(const QString &address)
{
    openUrl(QUrl(address));
}

void DesktopShell::runFile(const QString &discName)
{
    const QFileInfo info(DiscPath::resolve(discName));
    const QString path = info.absoluteFilePath();
    // Tested left to right: a directory may carry the executable bit, so isFile() is needed too.
    if (info.isFile() && info.isExecutable() && startProgram(path)) return;
    openUrl(QUrl::fromLocalFile(path));
}

void DesktopShell::openUrl(const QUrl &url)
{
    QDesktopServices::openUrl(url);
}

bool DesktopShell::startProgram(const QString &absolutePath)
{
    // The path is the program itself: no PATH search, no argument splitting.
    return QProcess::startDetached(absolutePath, {});
}

Shell &CurrentShell()
{
    return *g_shell;
}

Shell *SetShell(Shell *shell)
{
    // Nothing is deleted here, and the old shell may be the static g_desktop, so callers must not
    // delete it blindly.
    Shell *old = g_shell;
    g_shell = shell ? shell : &g_desktop;
    return old;
}
