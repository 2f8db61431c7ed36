#include "platform/desktop/shell.h"

#include "platform/desktop/copywindow.h"
#include "platform/desktop/errorreporter.h"
#include "platform/disc/discexport.h"
#include "platform/disc/discpath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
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

void reportLater(const QString &message)
{
    // From the event loop, as the opener's answer would be.
    QTimer::singleShot(0, QCoreApplication::instance(), [message] { ReportError(message); });
}

ProgramKind kindOnDisc(const QString &discName)
{
    const std::unique_ptr<QIODevice> file = DiscPath::open(discName);
    return file ? ProgramKindOf(*file, DiscPath::shownName(discName)) : ProgramKind::Document;
}

QString fileNameOf(const QString &discName)
{
    return DiscPath::shownName(discName).section(QLatin1Char('/'), -1);
}

// The names DOS reads for each part of the path from the disc's top: the
// ISO 9660 names on an image, the real names on a folder disc.
QStringList dosPathOf(const QString &discName)
{
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    QStringList dos;
    QString prefix;
    for (const QString &part : discName.split(separators, Qt::SkipEmptyParts)) {
        prefix += (prefix.isEmpty() ? QString() : QStringLiteral("/")) + part;
        const std::optional<DiscEntry> entry = DiscPath::stat(prefix);
        dos << (!entry ? part : entry->plainName.isEmpty() ? entry->name : entry->plainName);
    }
    return dos;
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
    if (DiscPath::stepsOut(discName)) {
        reportLater(QStringLiteral("The file \"%1\" is not on the disc.").arg(discName));
        return;
    }
    const ProgramKind kind = kindOnDisc(discName);
    if (kind == ProgramKind::Dos)
        runDos(discName);
    else if (IsWindowsProgram(kind))
        runWindows(discName, kind);
    else
        runHere(discName, kind);
}

QString DesktopShell::localFile(const QString &discName, QString *discTop)
{
    if (!DiscPath::onImage()) return QFileInfo(DiscPath::resolve(discName)).absoluteFilePath();
    // A file inside an image runs, or opens, from its copy, whose folder
    // stands for the disc's top.
    const DiscFileSystem &disc = DiscPath::disc();
    const ImageCopyPlan plan = PlanImageCopy(disc, discName, ImageCacheRoot());
    const LocalCopy copy = plan.copy.path.isEmpty()
                               ? plan.copy
                               : CopyWithWindow([&disc, &plan](CopyProgress &progress) {
                                     return CarryOutImageCopy(disc, plan, &progress);
                                 });
    if (copy.path.isEmpty() && !copy.cancelled)
        reportLater(!copy.error.isEmpty() ? copy.error
                                          : QStringLiteral("The file \"%1\" is not on the disc.")
                                                .arg(DiscPath::shownName(discName)));
    *discTop = copy.discTop;
    return copy.path;
}

bool DesktopShell::mayRun(const QString &discName)
{
    if (!DiscPath::onImage()) return true;
    const QString image = DiscPath::disc().imagePath();
    if (m_trustedImages.contains(image)) return true;
    if (!askToRun(QFileInfo(image).fileName(), DiscPath::shownName(discName))) return false;
    m_trustedImages << image;
    return true;
}

bool DesktopShell::askToRun(const QString &imageName, const QString &fileName)
{
    QMessageBox box(QMessageBox::Warning, QString::fromLatin1(kApplicationTitle),
                    QStringLiteral("\"%1\" on the disc image \"%2\" is a program. Programs from "
                                   "a disc image run with your rights: run it only if you trust "
                                   "where the image came from.")
                        .arg(fileName, imageName));
    QPushButton *run = box.addButton(QStringLiteral("Run"), QMessageBox::AcceptRole);
    box.addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    box.setDefaultButton(run);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
    return box.clickedButton() == run;
}

void DesktopShell::runHere(const QString &discName, ProgramKind kind)
{
    if (kind == ProgramKind::Native && DiscPath::onImage()) {
        const std::optional<DiscEntry> entry = DiscPath::stat(discName);
        if (entry && entry->executable && !mayRun(discName)) return;
    }
    QString workingDirectory;
    const QString path = localFile(discName, &workingDirectory);
    if (path.isEmpty()) return;
    const QFileInfo info(path);
    if (kind == ProgramKind::Native && info.isFile() && info.isExecutable() &&
        startProgram(path, {}, workingDirectory))
        return;
    startOpener(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded), [path](bool opened) {
        if (!opened) ReportError(unopenedFileMessage(path));
    });
}

void DesktopShell::runDos(const QString &discName)
{
    const QString dosbox = findRunner(QStringLiteral("dosbox"));
    if (dosbox.isEmpty()) {
        reportLater(MissingRunnerMessage(fileNameOf(discName), ProgramKind::Dos));
        return;
    }
    DosDisc disc;
    QString imageId;
    if (DiscPath::onImage()) {
        disc.image = DiscPath::disc().imagePath();
        imageId = DiscPath::disc().imageId();
    } else {
        disc.folder = QDir::current().absolutePath();
        disc.label = DiscPath::disc().volumeLabel();
    }
    const QString cDrive = DosDriveFolder(imageId, disc.folder);
    const RunnerCall call = DosBoxCall(disc, dosPathOf(discName), cDrive);
    if (!call.refusal.isEmpty()) {
        reportLater(call.refusal);
        return;
    }
    // Kept: what a DOS installer puts on C: is there for the next run.
    if (!QDir().mkpath(cDrive)) {
        reportLater(
            QStringLiteral("The folder \"%1\" for the DOS drive C: cannot be made.").arg(cDrive));
        return;
    }
    startRunner(dosbox, call);
}

void DesktopShell::runWindows(const QString &discName, ProgramKind kind)
{
    const QString wine = findRunner(QStringLiteral("wine"));
    if (wine.isEmpty() || (kind != ProgramKind::Windows64 && !WineRuns32Bit(wine))) {
        reportLater(MissingRunnerMessage(fileNameOf(discName), kind, !wine.isEmpty()));
        return;
    }
    if (!mayRun(discName)) return;
    QString discTop;
    const QString path = localFile(discName, &discTop);
    if (!path.isEmpty()) startRunner(wine, WineCall(path));
}

void DesktopShell::startRunner(const QString &runner, const RunnerCall &call)
{
    if (!startProgram(runner, call.arguments, call.workingDirectory))
        reportLater(QStringLiteral("\"%1\" could not be started.").arg(runner));
}

QString DesktopShell::unopenedFileMessage(const QString &absolutePath)
{
    if (!QFileInfo(absolutePath).exists())
        return QStringLiteral("The file \"%1\" is not on the disc.").arg(absolutePath);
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

bool DesktopShell::startProgram(const QString &program, const QStringList &arguments,
                                const QString &workingDirectory)
{
    // The path is the program itself: no PATH search, no argument splitting.
    return QProcess::startDetached(program, arguments, workingDirectory);
}

QString DesktopShell::findRunner(const QString &name) const
{
    return QStandardPaths::findExecutable(name);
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
