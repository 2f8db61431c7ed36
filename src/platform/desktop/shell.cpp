#include "platform/desktop/shell.h"

#include "platform/desktop/copywindow.h"
#include "platform/desktop/discdrive.h"
#include "platform/desktop/errorreporter.h"
#include "platform/disc/discpath.h"
#include "platform/disc/imagecopy.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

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

// The target's names from the disc's top, each as the disc spells it and as
// DOS reads it (the ISO 9660 names on an image, the real names on a folder
// disc), and its kind from its first bytes.
LaunchTarget resolveTarget(const QString &discName)
{
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    LaunchTarget target;
    target.discName = discName;
    QString prefix;
    for (const QString &part : discName.split(separators, Qt::SkipEmptyParts)) {
        prefix += (prefix.isEmpty() ? QString() : QStringLiteral("/")) + part;
        const std::optional<DiscEntry> entry = DiscPath::stat(prefix);
        target.names << (entry ? entry->name : part);
        target.dosNames << (!entry                       ? part
                            : entry->plainName.isEmpty() ? entry->name
                                                         : entry->plainName);
    }
    const std::unique_ptr<QIODevice> file = DiscPath::open(discName);
    target.kind = file ? ProgramKindOf(*file, target.shownName()) : ProgramKind::Document;
    return target;
}

// How long a disc server may take to start its command, on a busy machine.
constexpr int kServedStartMs = 60000;

// How long a step of making the Wine prefix may take.
constexpr int kWineStepMinutes = 10;

// The front-end's environment with these KEY=VALUE entries set over it.
QStringList environmentWith(const QStringList &additions)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString &entry : additions)
        environment.insert(entry.section(QLatin1Char('='), 0, 0),
                           entry.section(QLatin1Char('='), 1));
    return environment.toStringList();
}

// Calls `ended` once for a process owned by the application: from the event
// loop, never from inside the call that started it (even when it fails to
// start at once), with whether it started and, when it did, how it ended;
// the process is deleted afterwards.
void whenEnded(QProcess *process,
               std::function<void(bool started, int exitCode, QProcess::ExitStatus)> ended)
{
    auto finish = [process, ended = std::move(ended)](bool started, int exitCode,
                                                      QProcess::ExitStatus status) {
        if (process->property("qraxReported").toBool()) return;
        process->setProperty("qraxReported", true);
        ended(started, exitCode, status);
        process->deleteLater();
    };
    QObject::connect(
        process, &QProcess::errorOccurred, process,
        [finish](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart) finish(false, -1, QProcess::CrashExit);
        },
        Qt::QueuedConnection);
    QObject::connect(
        process, &QProcess::finished, process,
        [finish](int exitCode, QProcess::ExitStatus status) { finish(true, exitCode, status); },
        Qt::QueuedConnection);
}

// A small window over the others while the Windows programs' prefix is
// made; the windows behind it go on drawing.
QWidget *preparingWindow()
{
    auto *window = new QWidget(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint);
    window->setObjectName(QStringLiteral("preparingWine"));
    window->setWindowTitle(QStringLiteral("Preparing to run Windows programs"));
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Wide enough for its caption in the window manager's title bar.
    window->setMinimumWidth(420);
    auto *layout = new QVBoxLayout(window);
    layout->addWidget(
        new QLabel(QStringLiteral("Preparing to run Windows programs: first time only"), window));
    return window;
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
    const LaunchTarget target = resolveTarget(discName);
    if (target.kind == ProgramKind::Dos)
        runDos(target);
    else if (IsWindowsProgram(target.kind))
        runWindows(target);
    else
        runHere(target);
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

bool DesktopShell::mayRun(const LaunchTarget &target)
{
    if (!DiscPath::onImage()) return true;
    const QString image = DiscPath::disc().imagePath();
    if (m_trustedImages.contains(image)) return true;
    if (!askToRun(QFileInfo(image).fileName(), target.shownName())) return false;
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

void DesktopShell::runHere(const LaunchTarget &target)
{
    const QString &discName = target.discName;
    if (target.kind == ProgramKind::Native && DiscPath::onImage()) {
        const std::optional<DiscEntry> entry = DiscPath::stat(discName);
        if (entry && entry->executable && !mayRun(target)) return;
    }
    QString workingDirectory;
    const QString path = localFile(discName, &workingDirectory);
    if (path.isEmpty()) return;
    const QFileInfo info(path);
    if (target.kind == ProgramKind::Native && info.isFile() && info.isExecutable() &&
        startProgram(path, {}, workingDirectory))
        return;
    startOpener(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded), [path](bool opened) {
        if (!opened) ReportError(unopenedFileMessage(path));
    });
}

void DesktopShell::runDos(const LaunchTarget &target)
{
    const QString dosbox = findRunner(QStringLiteral("dosbox"));
    if (dosbox.isEmpty()) {
        reportLater(MissingRunnerMessage(target.fileName(), ProgramKind::Dos));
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
    const RunnerCall call = DosBoxCall(disc, target.dosNames, cDrive);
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

void DesktopShell::runWindows(const LaunchTarget &target)
{
    const QString wine = findRunner(QStringLiteral("wine"));
    if (wine.isEmpty() || (target.kind != ProgramKind::Windows64 && !WineRuns32Bit(wine))) {
        reportLater(MissingRunnerMessage(target.fileName(), target.kind, !wine.isEmpty()));
        return;
    }
    if (!mayRun(target)) return;
    if (m_preparingWine || !WinePrefixReady(WinePrefixFolder())) {
        m_waitingForWine << target;
        if (!m_preparingWine) prepareWine(wine, 0);
        return;
    }
    startWindows(wine, target);
}

void DesktopShell::prepareWine(const QString &wine, int step)
{
    const QString prefix = WinePrefixFolder();
    const QList<WineStep> steps = WinePrefixSteps(prefix);
    if (step == 0) {
        m_preparingWine = true;
        if (!QDir().mkpath(prefix)) {
            m_preparingWine = false;
            m_waitingForWine.clear();
            reportLater(QStringLiteral("The folder \"%1\" for the Windows programs cannot be made.")
                            .arg(prefix));
            return;
        }
        m_preparingWindow = preparingWindow();
        m_preparingWindow->show();
    }
    const auto finish = [this] {
        m_preparingWine = false;
        if (m_preparingWindow) m_preparingWindow->close();
    };
    if (step == steps.size()) {
        finish();
        const QList<LaunchTarget> waiting = std::exchange(m_waitingForWine, {});
        if (!MarkWinePrefixReady(prefix)) {
            ReportError(QStringLiteral("The folder \"%1\" for the Windows programs cannot be "
                                       "written.")
                            .arg(prefix));
            return;
        }
        for (const LaunchTarget &target : waiting)
            startWindows(wine, target);
        return;
    }
    startWineStep(
        wine, steps.at(step), [this, wine, step, finish](bool ok, const QByteArray &output) {
            if (ok) {
                prepareWine(wine, step + 1);
                return;
            }
            // Tried again at the next press.
            finish();
            m_waitingForWine.clear();
            const QString said = LastLines(output, 8);
            ReportError(QStringLiteral("Wine could not prepare the folder for Windows programs "
                                       "(\"%1\")%2")
                            .arg(WinePrefixFolder(), said.isEmpty()
                                                         ? QString()
                                                         : QStringLiteral(". It said:\n") + said));
        });
}

void DesktopShell::startWindows(const QString &wine, const LaunchTarget &target)
{
    const QString prefix = WinePrefixFolder();
    const QStringList environment = WineEnvironment(prefix);
    const DiscFileSystem &disc = DiscPath::disc();
    const bool onImage = DiscPath::onImage();
    const QString top = onImage ? QString() : QDir::current().absolutePath();
    // A folder disc that is a mounted CD has its label; it is served as a
    // folder only to give Wine that label.
    QString label;
    if (!onImage) {
        QFile mounts(QStringLiteral("/proc/self/mountinfo"));
        if (mounts.open(QIODevice::ReadOnly)) label = MountedCdLabel(top, mounts.readAll());
    }
    const bool served = (onImage || !label.isEmpty()) && servingUnavailable().isEmpty();
    if (onImage && !served) {
        // No FUSE here: the program runs from a copy of its folder.
        QString discTop;
        const QString path = localFile(target.discName, &discTop);
        if (!path.isEmpty() &&
            !startProgram(wine, {path}, QFileInfo(path).absolutePath(), environment))
            reportLater(QStringLiteral("\"%1\" could not be started.").arg(wine));
        return;
    }
    DiscDriveDisc drive;
    if (onImage) {
        drive.image = disc.imagePath();
        drive.imageId = disc.imageId();
    } else {
        drive.folder = top;
        drive.label = label;
    }
    const QString driveD = served ? DiscDrivePlaceOf(drive).mount : top;
    // One prefix, one D: at a time: a program of another disc may still
    // read its own.
    const QString current = DriveDFolder(prefix);
    if (!current.isEmpty() && current != driveD && WineRunsIn(prefix)) {
        reportLater(QStringLiteral("A Windows program of another disc is still running. \"%1\" "
                                   "can run once it has ended.")
                        .arg(target.fileName()));
        return;
    }
    const QString error = SetDriveD(prefix, driveD);
    if (!error.isEmpty()) {
        reportLater(error);
        return;
    }
    const QStringList arguments{WindowsPathOnD(target.names)};
    if (!served) {
        const QString folder = QFileInfo(DiscPath::resolve(target.discName)).absolutePath();
        if (!startProgram(wine, arguments, folder, environment))
            reportLater(QStringLiteral("\"%1\" could not be started.").arg(wine));
        return;
    }
    const QString wineserver = findRunner(QStringLiteral("wineserver"));
    runOnServedDisc(
        drive.image, drive.folder, drive.imageId, drive.label, wine, arguments, target.folder(),
        environmentWith(environment),
        {wineserver.isEmpty() ? QStringLiteral("wineserver") : wineserver, QStringLiteral("-w")},
        [](const ServedRun &run) {
            if (!run.error.isEmpty()) ReportError(run.error);
        });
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
    whenEnded(process,
              [ended = std::move(ended)](bool started, int exitCode, QProcess::ExitStatus status) {
                  ended(started && (status != QProcess::NormalExit || !openerFailed(exitCode)));
              });
    process->start();
}

bool DesktopShell::startProgram(const QString &program, const QStringList &arguments,
                                const QString &workingDirectory, const QStringList &environment)
{
    // The path is the program itself: no PATH search, no argument splitting.
    if (environment.isEmpty()) return QProcess::startDetached(program, arguments, workingDirectory);
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(workingDirectory);
    process.setEnvironment(environmentWith(environment));
    return process.startDetached();
}

void DesktopShell::startWineStep(const QString &wine, const WineStep &step,
                                 std::function<void(bool ok, const QByteArray &output)> ended)
{
    auto *process = new QProcess(QCoreApplication::instance());
    const QString server = findRunner(QStringLiteral("wineserver"));
    process->setProgram(step.runner == QLatin1String("wineserver")
                            ? (server.isEmpty() ? step.runner : server)
                            : wine);
    process->setArguments(step.arguments);
    process->setEnvironment(environmentWith(step.environment));
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    whenEnded(process, [process, ended = std::move(ended)](bool started, int exitCode,
                                                           QProcess::ExitStatus status) {
        QByteArray output = started ? process->readAll() : process->errorString().toLocal8Bit();
        if (process->property("qraxTimedOut").toBool())
            output += "\n(stopped: it had not ended after " + QByteArray::number(kWineStepMinutes) +
                      " minutes)";
        ended(started && status == QProcess::NormalExit && exitCode == 0, output);
    });
    // A step that never ends (a dialog nobody answers) fails in the end.
    QTimer::singleShot(kWineStepMinutes * 60 * 1000, process, [process] {
        process->setProperty("qraxTimedOut", true);
        process->kill();
    });
    process->start();
}

void DesktopShell::runOnServedDisc(const QString &image, const QString &folder,
                                   const QString &imageId, const QString &label,
                                   const QString &program, const QStringList &arguments,
                                   const QString &workingFolder, const QStringList &environment,
                                   const QStringList &wait,
                                   std::function<void(const ServedRun &run)> ended)
{
    const DiscDriveDisc disc{image, folder, imageId, label};
    const DiscDriveCommand command{program, arguments, workingFolder, environment, wait};
    // The application waits for the pool's threads as it ends; what one
    // finds then is dropped with the event loop.
    QThreadPool::globalInstance()->start([disc, command, ended = std::move(ended)] {
        const DiscDriveRun run = RunOnDiscDrive(disc, command, kServedStartMs);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [ended, run] {
                ended({run.mount, run.error});
            },
            Qt::QueuedConnection);
    });
}

QString DesktopShell::servingUnavailable() const
{
    return DiscDriveUnavailable();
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
