#pragma once
// What the shelf shows for one disc found in a folder: its cover's
// thumbnail and its label, or that it is no disc of this kind.
#include "shelf/scan.h"

#include <QDeadlineTimer>
#include <QImage>
#include <QString>

class ThumbnailCache;

struct ShelfTile {
    enum class Kind {
        Picture,
        // A disc whose pictures cannot be read: its label on a plain tile.
        Plain,
        // No disc of this kind: no tile; the shelf counts it.
        NotADisc,
    };
    DiscCandidate disc;
    Kind kind = Kind::NotADisc;
    QString label;
    // Picture: the cover scaled down to the tile's face, in device pixels.
    QImage picture;
};

// The tile of a disc, its picture at most `face` device pixels: from the
// thumbnail cache when it holds a valid entry for an image file (then no
// image is read), else from the cover drawn within `deadline`, whose large
// thumbnail then goes into the cache. Any thread.
ShelfTile MakeTile(const DiscCandidate &disc, ThumbnailCache &cache, QDeadlineTimer deadline,
                   QSize face);
