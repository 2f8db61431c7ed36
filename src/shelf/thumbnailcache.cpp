#include "shelf/thumbnailcache.h"

#include "shelf/cover.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryFile>
#include <QUrl>
#include <cstdio>
#include <optional>

namespace {

constexpr char kUriKey[] = "Thumb::URI";
constexpr char kMTimeKey[] = "Thumb::MTime";
constexpr char kSoftwareKey[] = "Software";
// This program's own keys.
constexpr char kLabelKey[] = "QRAX::Label";
constexpr char kKindKey[] = "QRAX::Kind";
// The failures' folder is named for the program that failed, and its
// version of the reading.
constexpr char kFailureFolder[] = "fail/qrax-1";

QString folderOf(int size)
{
    return size <= kNormalThumbnail ? QStringLiteral("normal") : QStringLiteral("large");
}

QString fileNameOf(const QString &uri)
{
    return QString::fromLatin1(
               QCryptographicHash::hash(uri.toUtf8(), QCryptographicHash::Md5).toHex()) +
           QLatin1String(".png");
}

QString mtimeOf(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists()) return {};
    return QString::number(info.lastModified().toSecsSinceEpoch());
}

// The picture at `file` when it belongs to the file at `path` as it is now.
// (The keys are read from the picture: the reader's own list of texts
// splits them at their colons.)
std::optional<QImage> validFor(const QString &file, const QString &path)
{
    QImageReader reader(file, "png");
    // A thumbnail is small; a file of another size is no thumbnail.
    reader.setAllocationLimit(4);
    if (reader.size().width() > kLargeThumbnail || reader.size().height() > kLargeThumbnail)
        return std::nullopt;
    QImage picture = reader.read();
    if (picture.isNull() || picture.text(QLatin1String(kUriKey)) != ThumbnailUri(path))
        return std::nullopt;
    const QString mtime = mtimeOf(path);
    if (mtime.isEmpty() || picture.text(QLatin1String(kMTimeKey)) != mtime) return std::nullopt;
    return picture;
}

} // namespace

QString ThumbnailUri(const QString &absolutePath)
{
    return QString::fromLatin1(QUrl::fromLocalFile(absolutePath).toEncoded());
}

ThumbnailCache::ThumbnailCache(QString folder) : m_folder(std::move(folder)) {}

QString ThumbnailCache::thumbnailPath(const QString &path, int size) const
{
    return m_folder + QLatin1Char('/') + folderOf(size) + QLatin1Char('/') +
           fileNameOf(ThumbnailUri(path));
}

QString ThumbnailCache::failurePath(const QString &path) const
{
    return m_folder + QLatin1Char('/') + QLatin1String(kFailureFolder) + QLatin1Char('/') +
           fileNameOf(ThumbnailUri(path));
}

CachedCover ThumbnailCache::find(const QString &path, int size) const
{
    CachedCover found;
    if (std::optional<QImage> picture = validFor(thumbnailPath(path, size), path)) {
        found.state = CachedCover::State::Picture;
        found.label = picture->text(QLatin1String(kLabelKey));
        found.picture = std::move(*picture);
        return found;
    }
    if (std::optional<QImage> record = validFor(failurePath(path), path)) {
        const bool plain = record->text(QLatin1String(kKindKey)) == QLatin1String("plain");
        found.state = plain ? CachedCover::State::Plain : CachedCover::State::NotADisc;
        found.label = record->text(QLatin1String(kLabelKey));
    }
    return found;
}

bool ThumbnailCache::storePicture(const QString &path, int size, const QImage &cover,
                                  const QString &label)
{
    const int longest = size <= kNormalThumbnail ? kNormalThumbnail : kLargeThumbnail;
    return write(thumbnailPath(path, size), ScaledCover(cover, longest), path, label, false);
}

bool ThumbnailCache::storeFailure(const QString &path, bool plain, const QString &label)
{
    QImage mark(1, 1, QImage::Format_ARGB32);
    mark.fill(Qt::transparent);
    return write(failurePath(path), mark, path, label, plain);
}

bool ThumbnailCache::write(const QString &target, QImage picture, const QString &path,
                           const QString &label, bool plain) const
{
    const QString mtime = mtimeOf(path);
    if (mtime.isEmpty()) return false;
    const QString folder = QFileInfo(target).path();
    // The standard's folders are the user's alone.
    for (const QString &dir : {m_folder, folder}) {
        if (!QDir().mkpath(dir)) return false;
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                       QFileDevice::ExeOwner);
    }
    picture.setText(QLatin1String(kUriKey), ThumbnailUri(path));
    picture.setText(QLatin1String(kMTimeKey), mtime);
    picture.setText(QLatin1String(kSoftwareKey), QStringLiteral("QRAX: The Disc"));
    if (!label.isEmpty()) picture.setText(QLatin1String(kLabelKey), label);
    if (plain) picture.setText(QLatin1String(kKindKey), QStringLiteral("plain"));
    // Written beside its place (a temporary file is the user's alone) and
    // renamed over it: a reader finds the old file or the whole new one.
    QTemporaryFile file(folder + QLatin1String("/.qrax-XXXXXX.png"));
    if (!file.open() || !picture.save(&file, "png", kThumbnailQuality) || !file.flush())
        return false;
    if (std::rename(QFile::encodeName(file.fileName()).constData(),
                    QFile::encodeName(target).constData()) != 0)
        return false;
    file.setAutoRemove(false);
    return true;
}
