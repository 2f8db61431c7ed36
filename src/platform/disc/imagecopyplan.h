#pragma once
// Files of a disc image copied out to this machine, for what can only take a
// path: a program to start, a document for the desktop's opener. Copies go
// below $XDG_CACHE_HOME/qrax/<image id>/ at their path from the disc's top
// (the id names the image's contents). A copy is planned before anything is
// written (imagecopy.h makes it): which files, how many bytes, and whether
// it may be made at all.
#include "platform/disc/discfilesystem.h"

#include <QList>
#include <QString>

struct LocalCopy {
    QString path;           // the copied file; empty when it is not on the disc or on failure
    QString discTop;        // the folder that stands for the disc's top
    QString error;          // one sentence naming the folder, when the copy failed or was refused
    bool cancelled = false; // the user stopped it; nothing is left of it
};

// One file or folder of a planned copy.
struct CopyItem {
    QString from; // its disc name
    QString to;   // below the copy's place; empty for a lone file
    bool isDir = false;
    qint64 size = 0;
    bool executable = false;
    QByteArray dataKey; // where its bytes lie on the image (DiscEntry::dataKey)
    int sameAs = -1;    // an earlier item holding the same bytes: made a hard link of it
};

struct ImageCopyPlan {
    LocalCopy copy;        // path and discTop as they will be; error when refused
    QString place;         // the file, or the folder below "Exes/", in the cache
    QString parent;        // the folder place lies in
    QString manifest;      // the list of the copy's files, beside place
    QString unit;          // place's disc name
    QList<CopyItem> items; // in order: a folder before what it holds
    qint64 bytes = 0;      // what the copy writes: bytes several names share once
};

// The free space a copy must leave behind it.
constexpr qint64 kCopyKeepsFree = qint64(1) << 30;

// $XDG_CACHE_HOME/qrax, or ~/.cache/qrax.
QString ImageCacheRoot();

// The copy of the disc file `name` below cacheRoot/<image id>/. A file in a
// folder under "Exes/" brings that whole folder (the one directly below
// "Exes/"), since a program needs what lies beside it; any other file comes
// alone. Files with a run bit on the image get one on the copy; names that
// share their bytes on the image (hard links) are copied once and linked.
// A copy that would write more than the image's whole data track, or leave
// less than keepFree bytes free, is refused with a sentence naming the
// sizes (each file and folder counts a 4 KiB block besides its bytes); a whole earlier copy (by the
// size of each file its manifest lists) is not measured against the free space.
ImageCopyPlan PlanImageCopy(const DiscFileSystem &disc, const QString &name,
                            const QString &cacheRoot, qint64 keepFree = kCopyKeepsFree);
