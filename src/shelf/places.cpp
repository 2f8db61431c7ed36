#include "shelf/places.h"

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
