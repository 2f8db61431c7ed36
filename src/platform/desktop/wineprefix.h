#pragma once
// The Wine prefix the disc's Windows programs run in: one of the front-end's
// own, like one PC whose CD drive takes each disc in turn. The user's own
// prefix (~/.wine, or the WINEPREFIX they set) is never used. Its drive D:
// is the disc: a CD-ROM drive whose folder is the disc folder, or the image
// served as a folder, and whose label Wine reads from a ".windows-label"
// file in that folder's top.
#include <QString>
#include <QStringList>

// $XDG_DATA_HOME/qrax/wine (or ~/.local/share/qrax/wine).
QString WinePrefixFolder();

// A step of making the prefix: `wine` (or `wineserver`) with these
// arguments, in an environment that names the prefix and keeps Wine from
// offering to install Mono and Gecko (a dialog nobody would answer).
struct WineStep {
    QString runner; // "wine" or "wineserver"
    QStringList arguments;
    QStringList environment; // KEY=VALUE, added to the front-end's own
};

// The steps that make a fresh prefix: wineboot --init, the registry value
// that makes D: a CD-ROM drive, and a shut-down of the prefix, waited for:
// Wine reads the drives' types when it starts.
QList<WineStep> WinePrefixSteps(const QString &prefix);

// The environment every Wine of the disc's programs runs with: the prefix.
QStringList WineEnvironment(const QString &prefix);

// True once every step of making the prefix has succeeded (a marker the
// front-end writes in the prefix afterwards).
bool WinePrefixReady(const QString &prefix);
// Writes that marker; false when it cannot.
bool MarkWinePrefixReady(const QString &prefix);

// Points D: of the prefix at `folder` (replacing what it pointed at, and any
// device link of D:); returns an error sentence, or empty.
QString SetDriveD(const QString &prefix, const QString &folder);
// The folder D: points at; empty when it is not set.
QString DriveDFolder(const QString &prefix);

// True while a Wine server runs for the prefix: some program of it is
// still running (or has just ended).
bool WineRunsIn(const QString &prefix);

// The Windows path of a disc file on D:: "D:\" and the names joined by "\".
QString WindowsPathOnD(const QStringList &names);

// The label of the CD that `folder` is the mounted top of, read from the
// ISO 9660 volume descriptor of the device named in `mountInfo` (the text
// of /proc/self/mountinfo); empty when the folder is no mounted CD or its
// device cannot be read.
QString MountedCdLabel(const QString &folder, const QByteArray &mountInfo);

// The last `count` lines of a program's output, for a message box.
QString LastLines(const QByteArray &output, int count);
