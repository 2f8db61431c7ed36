#include "shelf/tile.h"

#include "shelf/cover.h"
#include "shelf/thumbnailcache.h"

namespace {
QImage toFace(const QImage &picture, QSize face)
{
    return picture.scaled(face, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}
} // namespace

ShelfTile MakeTile(const DiscCandidate &disc, ThumbnailCache &cache, QDeadlineTimer deadline,
                   QSize face)
{
    ShelfTile tile;
    tile.disc = disc;
    // A disc folder is read in place, as fast as a thumbnail would be, and
    // may change below its own folder's time: it is not cached.
    const bool cached = !disc.isFolder;
    if (cached) {
        CachedCover found = cache.find(disc.path, kLargeThumbnail);
        switch (found.state) {
        case CachedCover::State::Picture:
            // A file manager's thumbnail has no label: the cover is drawn
            // again, and stored with it.
            if (found.label.isEmpty()) break;
            tile.kind = ShelfTile::Kind::Picture;
            tile.label = found.label;
            tile.picture = toFace(found.picture, face);
            return tile;
        case CachedCover::State::Plain:
            tile.kind = ShelfTile::Kind::Plain;
            tile.label = found.label;
            return tile;
        case CachedCover::State::NotADisc: return tile;
        case CachedCover::State::None: break;
        }
    }
    const Cover cover = CoverOf(disc.path, deadline);
    tile.label = cover.label;
    switch (cover.kind) {
    case Cover::Kind::Drawn: {
        tile.kind = ShelfTile::Kind::Picture;
        const QImage large = ScaledCover(cover.picture, kLargeThumbnail);
        tile.picture = toFace(large, face);
        if (cached) cache.storePicture(disc.path, kLargeThumbnail, large, cover.label);
        break;
    }
    case Cover::Kind::Plain:
        tile.kind = ShelfTile::Kind::Plain;
        if (cached && !cover.outOfTime) cache.storeFailure(disc.path, true, cover.label);
        break;
    case Cover::Kind::NotADisc:
        if (cached) cache.storeFailure(disc.path, false, QString());
        break;
    }
    return tile;
}
