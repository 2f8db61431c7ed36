#pragma once
// A disc, read only: a folder (a mounted disc or an unpacked one) or a disc
// image (.iso, .bin, .cue) read in place, never written, with no mount. Names
// are disc names: relative to the disc's top, any letter case, "\" or "/"
// between folders. On an image a name may also be a file's 8.3 ISO 9660
// name; the Joliet (or Rock Ridge) name is tried first.
#include <QIODevice>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

struct DiscEntry {
    QString name; // the shown name, e.g. the Joliet name on an image
    bool isDir = false;
    qint64 size = 0;
    bool executable = false; // a file with a run bit (Rock Ridge on an image)
    QString plainName;       // on an image, the ISO 9660 name DOS reads; else empty
    // On an image, where the file's bytes lie (its extents): files with the
    // same key hold the same bytes (hard links). Empty on a folder disc.
    QByteArray dataKey;
};

// A track of an image's cue sheet; only track 1, the data track, is read.
struct DiscTrack {
    int number = 0;
    QString mode; // as the cue sheet writes it, e.g. "MODE1/2352", "AUDIO"
};

class DiscFileSystem {
public:
    virtual ~DiscFileSystem() = default;

    // A file or folder; none when missing (and on a folder disc, when it is a
    // FIFO, device, socket or dangling link, which no read may wait on).
    virtual std::optional<DiscEntry> stat(const QString &name) const = 0;
    bool exists(const QString &name) const { return stat(name).has_value(); }
    // What a folder holds, in the disc's order; empty when it is no folder.
    virtual QList<DiscEntry> list(const QString &folder) const = 0;
    // A file opened for reading: random access, size() its size; null when
    // it is missing or a folder. Reads that fail (a damaged image) return -1.
    virtual std::unique_ptr<QIODevice> open(const QString &name) const = 0;
    virtual QString volumeLabel() const = 0;
    virtual QList<DiscTrack> tracks() const { return {}; }
    // The file's own path on this machine, for what can only take a path (a
    // program to start): on a folder disc, the regular file it names; on an
    // image, empty (its files exist only inside the image).
    virtual QString localPath(const QString &) const { return {}; }
    // A name for this image's contents (its label and a hash of its data
    // track's first megabyte and length), for the folder its files are copied
    // out to and its DOS drive C:; empty on a folder disc.
    virtual QString imageId() const { return {}; }
    // The image's file as it was opened (a cue sheet or a lone image), for an
    // emulator that mounts the image itself; empty on a folder disc and for
    // an image held in memory.
    virtual QString imagePath() const { return {}; }
    // The bytes of the image's data track (its sectors' user data): no file
    // read out of it can be longer. 0 on a folder disc.
    virtual qint64 dataBytes() const { return 0; }
    // On an image, the folder records left out of its tree because they name
    // a folder another record already names (ISO 9660 has no folder hard
    // links; each folder is read once). 0 on a folder disc.
    virtual int repeatedFolders() const { return 0; }
};

// A folder as a disc, found with DiscPath's case-insensitive lookup. An empty
// path is the working directory, whichever it is at each lookup.
std::unique_ptr<DiscFileSystem> OpenDiscFolder(const QString &path);

// A disc image, or why it is not read.
struct DiscImageOpen {
    std::unique_ptr<DiscFileSystem> disc;
    QString refusal; // one sentence naming the file, when disc is null
};

// A .cue sheet, or a lone image (.iso, .bin, any other name) whose sector
// layout is found from its ISO 9660 volume descriptor. Images of other
// programs (CHD, NRG, MDF/MDS), multi-session discs and damaged sheets are
// refused with a reason and, where one exists, the Debian tool that converts
// them.
DiscImageOpen OpenDiscImage(const QString &path);
// A lone image held in memory.
DiscImageOpen OpenDiscImageBytes(const QByteArray &bytes, const QString &name);
