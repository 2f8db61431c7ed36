#include "shelf/places.h"

#include "platform/base/xdgfolders.h"
#include "shelf/scan.h"

#include <QCoreApplication>
#include <QDir>

QString ThumbnailFolder()
{
    return xdgFolder(XdgFolder::Cache) + QLatin1String("/thumbnails");
}

QString RecentFile()
{
    return xdgFolder(XdgFolder::State) + QLatin1String("/qrax/recent");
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
