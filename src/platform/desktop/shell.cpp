#include "platform/desktop/shell.h"

#include "platform/desktop/errorreporter.h"
#include "platform/disc/discexport.h"
#include "platform/disc/discpath.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <QUrl>

namespace {
DesktopShell g_desktop;
Shell *g_shell = &g_desktop;

// Exit statuses of xdg-open that mean nothing opened the target: the file
// does not exist (2), no tool to open it (3), the opening failed (4). A
// syntax error (1) cannot come from one argument.
bool openerFailed(int exitCode)
{
    return exitCode >= 2 && exitCode <= 4;
}

bool isWindowsProgram(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("exe") || suffix == QLatin1String("com") ||
           suffix == QLatin1String("bat");
}
} // namespace

void DesktopShell::openAddress(const QString &address)
{
    startOpener(address, [address](bool opened) {
        if (!opened) ReportError(unopenedAddressMessage(address));
    });
}

void DesktopShell::runFile(const QString &discName)
{
    QString path;
    QString workingDirectory;
    if (DiscPath::onImage()) {
        // A file inside an image runs, or opens, from its copy, whose
        // folder stands for the disc's top as the working directory.
        const LocalCopy copy = CopyOutOfImage(DiscPath::disc(), discName, ImageCacheRoot());
        if (copy.path.isEmpty()) {
            // Reported from the event loop, as the opener's answer would be.
            const QString message = !copy.error.isEmpty()
                                        ? copy.error
                                        : QStringLiteral("The file \"%1\" is not on the disc.")
                                              .arg(DiscPath::shownName(discName));
            QTimer::singleShot(0, QCoreApplication::instance(),
                               [message] { ReportError(message); });
            return;
        }
        path = copy.path;
        workingDirectory = copy.discTop;
    } else {
        path = QFileInfo(DiscPath::resolve(discName)).absoluteFilePath();
    }
    const QFileInfo info(path);
    if (info.isFile() && info.isExecutable() && startProgram(path, workingDirectory)) return;
    startOpener(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded), [path](bool opened) {
        if (!opened) ReportError(unopenedFileMessage(path));
    });
}

QString DesktopShell::unopenedFileMessage(const QString &absolutePath)
{
    if (!QFileInfo(absolutePath).exists())
        return QStringLiteral("The file \"%1\" is not on the disc.").arg(absolutePath);
    if (isWindowsProgram(absolutePath))
        return QStringLiteral("\"%1\" is a Windows program. A Windows compatibility layer such as "
                              "Wine is needed to run it.")
            .arg(absolutePath);
    return QStringLiteral("No program on this desktop can open \"%1\".").arg(absolutePath);
}

QString DesktopShell::unopenedAddressMessage(const QString &address)
{
    return QStringLiteral("No program on this desktop can open the address \"%1\".").arg(address);
}

void DesktopShell::startOpener(const QString &argument, std::function<void(bool opened)> ended)
{
    // Owned by the application object, so that an opener still running at
    // exit goes with it; otherwise deleted once it has ended.
    auto *process = new QProcess(QCoreApplication::instance());
    process->setProgram(QStringLiteral("xdg-open"));
    process->setArguments({argument});
    // What the opener and the programs it starts print goes where ours goes;
    // they read nothing from us.
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    // Queued: the result arrives from the event loop, never from inside the
    // handler that started the opener, even when it fails to start at once.
    auto finish = [process, ended = std::move(ended)](bool opened) {
        if (process->property("qraxReported").toBool()) return;
        process->setProperty("qraxReported", true);
        process->deleteLater();
        ended(opened);
    };
    QObject::connect(
        process, &QProcess::errorOccurred, process,
        [finish](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart) finish(false);
        },
        Qt::QueuedConnection);
    QObject::connect(
        process, &QProcess::finished, process,
        [finish](int exitCode, QProcess::ExitStatus status) {
            finish(status != QProcess::NormalExit || !openerFailed(exitCode));
        },
        Qt::QueuedConnection);
    process->start();
}

bool DesktopShell::startProgram(const QString &absolutePath, const QString &workingDirectory)
{
    // The path is the program itself: no PATH search, no argument splitting.
    return QProcess::startDetached(absolutePath, {}, workingDirectory);
}

Shell &CurrentShell()
{
    return *g_shell;
}

Shell *SetShell(Shell *shell)
{
    Shell *old = g_shell;
    g_shell = shell ? shell : &g_desktop;
    return old;
}
