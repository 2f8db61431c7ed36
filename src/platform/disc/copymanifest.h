#pragma once
// The manifest of a copy out of an image: a hidden file beside the copy,
// written last, with a line for each copied file (its size, its SHA-256 and
// its name below the disc's top) and, when known, the image file whose bytes
// the copy holds. A copy without it is made again. Beside it, what this run
// has found out: which copies hold their image's bytes.
#include "platform/disc/copyprogress.h"
#include "platform/disc/discfilesystem.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QList>
#include <QString>

// One line per copied file.
using Manifest = QList<QByteArray>;

QByteArray manifestLine(qint64 size, const QByteArray &hash, const QString &name);

// The manifest of the copy at `place`: beside it, hidden, written once the
// copy is in place.
QString manifestOf(const QString &place);

struct ManifestEntry {
    qint64 size = 0;
    QByteArray hexHash;
    QString name;
};

// A manifest: the image file the copy is known to hold the bytes of (its
// imageStamp(), when it has one), and a line for each file.
struct ManifestText {
    QByteArray image;
    Manifest lines;
    QList<ManifestEntry> entries;
};

// The manifest's lines; none when it is missing or damaged.
ManifestText readManifest(const QString &manifest);

// Written last, when the copy is in place: a copy without it is made again.
void writeManifest(const QString &manifest, const QByteArray &image, const Manifest &lines);

// The stamp of the one file an image's bytes are read from (its path, size
// and times, and the image's id); empty for a cue sheet, whose data lies in
// another file, and an image held in memory.
QByteArray imageStamp(const DiscFileSystem &disc);

// The copies found to hold their image's bytes in this run, by the image
// file's stamp (of a cue sheet, the sheet's) and the manifest, with a hash
// of its file lines. The key is empty where the image file cannot be
// stamped: then nothing is remembered. Safe from any thread.
QByteArray verifiedKey(const DiscFileSystem &disc, const QString &manifest);
bool wasVerified(const QByteArray &key, const Manifest &lines);
void markVerified(const QByteArray &key, const Manifest &lines);

// Reads `in` to its end into the hash; false when a read fails or the copy
// is cancelled.
bool hashAll(QIODevice &in, QCryptographicHash &hash, CopyProgress *progress);

// True when every file the manifest lists is below `discTop` with its size
// (and, unless sizeOnly, its hash): the copy was finished and nothing has
// changed or removed it since. Files added beside them do not count; names
// linked to a file already checked are not read again.
bool copyIsWhole(const QString &manifest, const QString &discTop, bool sizeOnly,
                 CopyProgress *progress = nullptr);
