/*
 * Composes disc file names from numbers and from names given as bytes, and recognises the disc by
 * its folders. Only IsDiscOfThisKind looks at the disc, so a name returned by the others does not
 * mean that the file exists.
 */
#include "data/discfiles.h"

#include "platform/base/text.h"
#include "platform/disc/discpath.h"

bool IsDiscOfThisKind()
{
    for (const char *folder : {"Engine", "Database"})
        if (DiscPath::folderExists(QLatin1String(folder))) return true;
    return false;
}

QString FeatureFile(int n)
{
    return QStringLiteral("Database\\Control\\featur%1.txt").arg(n);
}

QString CatalogueFeatureFile(int n)
{
    return QStringLiteral("database/control/featur%1.txt").arg(n);
}

QString BannerFile(int k)
{
    return QStringLiteral("Database\\Control\\gban%1.txt").arg(k);
}

QString FeaturePictureFile(const QByteArray &name)
{
    return QStringLiteral("Database\\Images\\") + fromCp1252(name);
}

QString VideoFile(const QByteArray &name)
{
    return QStringLiteral("Database\\Video\\") + fromCp1252(name);
}

QString MusicFile(const QByteArray &track)
{
    return QStringLiteral("Engine/Audio/Music/") + fromCp1252(track);
}

QByteArray MusicTrackName(int track)
{
    // Track 2 gives "track2.wav", which MusicFile turns into "Engine/Audio/Music/track2.wav".
    return "track" + QByteArray::number(track) + ".wav";
}
