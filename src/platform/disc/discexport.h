#pragma once
// Files of a disc image copied out to this machine, for what can only take a
// path: a program to start, a document for the desktop's opener. Copies go
// below $XDG_CACHE_HOME/qrax/<image id>/ at their path from the disc's top
// (the id names the image's contents), and are reused while they are whole
// and hold the image's own bytes.
#include "platform/disc/discfilesystem.h"

#include <QList>
#include <QMutex>
#include <QString>
#include <atomic>

struct LocalCopy {
    QString path;           // the copied file; empty when it is not on the disc or on failure
    QString discTop;        // the folder that stands for the disc's top
    QString error;          // one sentence naming the folder, when the copy failed or was refused
    bool cancelled = false; // the user stopped it; nothing is left of it
};

// How far a copy has come, shared between the thread that copies and the one
// that shows it: bytes handled of the total, the file at hand, and whether
// the user asked it to stop.
class CopyProgress {
public:
    void start(qint64 total) { m_total = total; }
    qint64 total() const { return m_total; }
    qint64 done() const { return m_done; }
    void add(qint64 bytes) { m_done += bytes; }
    void setFile(const QString &name)
    {
        QMutexLocker lock(&m_lock);
        m_file = name;
    }
    QString file() const
    {
        QMutexLocker lock(&m_lock);
        return m_file;
    }
    void cancel() { m_cancelled = true; }
    bool cancelled() const { return m_cancelled; }

private:
    std::atomic<qint64> m_total{0};
    std::atomic<qint64> m_done{0};
    std::atomic<bool> m_cancelled{false};
    mutable QMutex m_lock;
    QString m_file;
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

// A copy out of an image, planned before anything is written: which files,
// how many bytes, and whether it may be made at all.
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

// A folder name made of a label: letters, digits and "_.+-" kept, anything
// else "_", and "disc" in front of an empty name or one that would be hidden.
QString SafeFolderName(const QString &label);

// The name of a folder disc, as an image's imageId() names an image: the
// folder's own name made safe, "-" and a hash of the path as given (12 hex
// digits), so that two folders of one name stay apart.
QString FolderDiscId(const QString &folder);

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

// Makes the planned copy, or reuses an earlier one while its manifest holds
// (each file's size and SHA-256) and is the image's: one cut short, changed
// or partly removed since is made again, and so is one whose files are not
// the plan's or, read from the image, do not have the manifest's hashes (two
// images may share an id). The image is read for that once per image file
// (by its path, size and times) and run of the program, and not at all
// while the manifest names the image file it was made from, unchanged. A
// copy is made in a scratch folder beside its place and moved there whole,
// replacing the earlier one (a failure is an error), then its manifest is
// written beside it. Before a
// copy is made, the scratch folders of copies whose process has ended
// (killed while copying) are removed. Reports its progress and stops when it
// is cancelled, removing what it wrote. Safe on a thread of its own while the
// disc is not changed.
LocalCopy CarryOutImageCopy(const DiscFileSystem &disc, const ImageCopyPlan &plan,
                            CopyProgress *progress = nullptr);
