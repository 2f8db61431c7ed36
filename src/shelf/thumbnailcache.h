#pragma once
// The freedesktop thumbnail cache (Thumbnail Managing Standard), which the
// shelf shares with the file managers: a PNG per file and size, named by
// the MD5 of the file's URI, holding the URI and the file's modification
// time (Thumb::URI, Thumb::MTime); it stands for the file while that time is
// the file's. What is no disc of this kind (or a disc without a picture) is
// recorded in the program's own folder of failures, so that a second visit
// reads no image at all.
#include <QImage>
#include <QString>

// The cache's sizes: the longer side of a thumbnail, at most.
inline constexpr int kNormalThumbnail = 128;
inline constexpr int kLargeThumbnail = 256;

// How thumbnails are written: Qt's PNG quality, which picks one of zlib's
// fast levels (a thumbnail is small and written once; the best level took
// longer than drawing the cover).
inline constexpr int kThumbnailQuality = 80;

// file:// and the absolute path, encoded as the standard's URIs are.
QString ThumbnailUri(const QString &absolutePath);

struct CachedCover {
    enum class State {
        // Nothing valid for the file (or the file is gone).
        None,
        // A thumbnail: `picture`, and `label` when this program wrote it.
        Picture,
        // A disc of this kind without a picture: `label`.
        Plain,
        // No disc of this kind.
        NotADisc,
    };
    State state = State::None;
    QImage picture;
    QString label;
};

class ThumbnailCache {
public:
    // The cache below `folder` ($XDG_CACHE_HOME/thumbnails by default).
    explicit ThumbnailCache(QString folder);

    // What the cache holds for the image file at `path` (absolute) at a size
    // (kNormalThumbnail or kLargeThumbnail).
    CachedCover find(const QString &path, int size) const;
    // Stores a cover picture as the thumbnail of a size (scaled down when it
    // is larger) with the disc's label; written whole or not at all. False
    // when it could not be written.
    bool storePicture(const QString &path, int size, const QImage &cover, const QString &label);
    // Records that the file is a disc without a picture (with its label) or
    // no disc of this kind (empty label, plain false).
    bool storeFailure(const QString &path, bool plain, const QString &label);

    // Where the thumbnail of the file at `path` lies at a size, and its
    // failure record.
    QString thumbnailPath(const QString &path, int size) const;
    QString failurePath(const QString &path) const;

private:
    bool write(const QString &target, QImage picture, const QString &path, const QString &label,
               bool plain) const;

    QString m_folder;
};
