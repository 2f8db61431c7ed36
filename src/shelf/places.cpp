#include "shelf/places.h"

#include "shelf/scan.h"

#include <QCoreApplication>
#include <QDir>

namespace {
// An XDG base folder: the variable when it names an absolute path, else
// the default below the home folder.
QString xdgFolder(const char *variable, const char *belowHome)
{
    const QString set = qEnvironmentVariable(variable);
    if (!set.isEmpty() && QDir::isAbsolutePath(set)) return set;
    return QDir::homePath() + QLatin1String(belowHome);
}
} // namespace

QString ThumbnailFolder()
{
    return xdgFolder("XDG_CACHE_HOME", "/.cache") + QLatin1String("/thumbnails");
}

QString RecentFile()
{
    return xdgFolder("XDG_STATE_HOME", "/.local/state") + QLatin1String("/qrax/recent");
}

QString SampleDiscFolder()
{
    // The program lies in bin/ or games/ of its prefix, or one folder below
    // the top of a build.
    const QString from = QCoreApplication::applicationDirPath();
    for (const char *place : {"/../share/qrax/disc", "/../disc"}) {
        const QString folder = QDir::cleanPath(from + QLatin1String(place));
        if (IsDiscFolder(folder)) return folder;
    }
    return {};
}
