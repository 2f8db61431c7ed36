#pragma once
// The runners of programs made for other systems: DOSBox for DOS programs,
// Wine for Windows programs. What each is handed is built here, as plain
// values; the shell finds the runner and starts it.
#include "platform/formats/programkind.h"

#include <QString>
#include <QStringList>

// A runner's command line: no shell, each argument as it stands.
struct RunnerCall {
    QStringList arguments;
    QString workingDirectory;
    QString refusal; // one sentence when the program cannot be handed over
};

// The disc as DOSBox mounts it on D:: a folder as a CD drive under its label,
// or an image file (an ISO, a lone BIN or a cue sheet) that DOSBox reads
// itself.
struct DosDisc {
    QString folder;
    QString label;
    QString image;
};

// DOSBox's command line for the program whose path below the disc's top is
// `dosPath` (the names DOS sees, e.g. {"EXES", "DEMO", "SETUP.EXE"}): C: is
// the folder `cDrive`, D: the disc, and then DOSBox is locked, so that no
// program can mount another folder; the program starts in its own folder on
// D: and DOSBox ends when it ends. The user's own DOSBox configuration applies,
// except its [autoexec] section (-noautoexec); DOSBox starts in the folder
// above the C: folders, where nothing of the disc or of a DOS program can
// leave a dosbox.conf. Refused when a name on the disc is no DOS 8.3 name, or
// a path of this machine holds a "%", a double
// quote or a control character (nothing can quote it for DOSBox).
RunnerCall DosBoxCall(const DosDisc &disc, const QStringList &dosPath, const QString &cDrive);

// Wine's command line for a program file of this machine, started in its
// own folder in the user's Wine prefix.
RunnerCall WineCall(const QString &programFile);

// $XDG_DATA_HOME/qrax/dos (xdgFolder): the C: drives.
QString DosDrivesRoot();
// The C: drive kept for one disc: DosDrivesRoot()/<disc id>, where the id is
// the image's id, or for a folder disc its name and a hash of its path.
QString DosDriveFolder(const QString &imageId, const QString &discFolder);

// Whether the Wine started as `wine` (a path) runs 32-bit and 16-bit
// programs: it is a 32-bit loader itself, or Debian's 32-bit loader
// (<prefix>/lib/wine/wine, from the package wine32) lies beside it.
bool WineRuns32Bit(const QString &wine);

// The box for a program whose runner is missing: names the kind, the runner
// and the Debian package(s). `wineWithout32` says that Wine is there but
// cannot run this 32- or 16-bit program.
QString MissingRunnerMessage(const QString &fileName, ProgramKind kind, bool wineWithout32 = false);
