// SPDX-License-Identifier: GPL-2.0-or-later
// The image disc: the ISO 9660 tree of the data track, files served from its
// sectors through a small per-file sector cache.
#include "platform/disc/cuesheet.h"
#include "platform/disc/discfilesystem.h"
#include "platform/disc/discid.h"
#include "platform/disc/discpath.h"
#include "platform/disc/isotreereader.h"
#include "platform/disc/sectorsource.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cstring>
#include <mutex>

namespace {
// With 2048 bytes of user data in a sector, an open file caches at most 32 KiB.
constexpr int kCacheSectors = 16;

// A file of an image: its extents, read a few sectors at a time.
class ImageFileDevice : public QIODevice {
public:
    ImageFileDevice(std::shared_ptr<const SectorSource> source, QList<IsoExtent> extents,
                    qint64 size)
        : m_source(std::move(source)), m_extents(std::move(extents)), m_size(size)
    {
        // The device opens itself, so callers get it ready to read. Unbuffered, because m_cache
        // already does the buffering and a second buffer would only copy the bytes again.
        QIODevice::open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return false; }
    qint64 size() const override { return m_size; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    bool load(qint64 at);

    // Shared with the disc and its other open files, so a file stays readable after the
    // ImageFileSystem that opened it is gone.
    std::shared_ptr<const SectorSource> m_source;
    // In file order: load finds an offset by adding up the extents' byte lengths, so sorting them
    // by sector would mix up the file.
    QList<IsoExtent> m_extents;
    qint64 m_size;
    // User data of consecutive sectors from a single extent, cut at that extent's end. It is empty
    // before the first load and after a sector that could not be read, which makes every offset
    // count as not cached.
    QByteArray m_cache;
    qint64 m_cacheStart = 0; // file offset of m_cache[0]
};

// Copies from the cache piece by piece and calls load whenever the next byte is not in it. At or
// past the file's end it returns 0. When a load fails after some bytes were copied, those are
// returned as a short read, and the next call, which starts at the bad byte, returns -1.
qint64 ImageFileDevice::readData(char *data, qint64 maxSize)
{
    qint64 done = 0;
    const qint64 from = pos();
    while (done < maxSize && from + done < m_size) {
        const qint64 at = from + done;
        const bool cached = at >= m_cacheStart && at < m_cacheStart + m_cache.size();
        if (!cached && !load(at)) return done > 0 ? done : -1;
        // A piece ends at the request's end, the cache's end or the file's end, whichever comes
        // first. With bytes 2048 to 5000 of a longer file cached, a read of 4000 bytes at 3000
        // copies 2000 bytes from cache offset 952, and the loop goes on with a load at 5000. A
        // successful load always covers the byte asked for, so n is never 0 here.
        const qint64 n =
            std::min({maxSize - done, m_cacheStart + m_cache.size() - at, m_size - at});
        std::memcpy(data + done, m_cache.constData() + (at - m_cacheStart), size_t(n));
        done += n;
    }
    return done;
}

// Fills the cache with the sector that holds byte at of the file and those
// after it in its extent, kCacheSectors at most (that one sector alone when
// the rest cannot be read); false when that sector cannot be read.
bool ImageFileDevice::load(qint64 at)
{
    qint64 base = 0;
    for (const IsoExtent &extent : m_extents) {
        // An extent of no bytes is passed over here too, so the extent used below always contains
        // the offset.
        if (at >= base + extent.bytes) {
            base += extent.bytes;
            continue;
        }
        // For an extent of 5000 bytes that starts the file and an offset of 2100, first is 1, the
        // extent takes 3 sectors, 2 of them are left, and so count is 2.
        const qint64 first = (at - base) / kSectorData;
        const qint64 sectors = (qint64(extent.bytes) + kSectorData - 1) / kSectorData - first;
        const int count = int(std::min<qint64>(kCacheSectors, sectors));
        m_cache.resize(qsizetype(count) * kSectorData);
        const qint64 lba = qint64(extent.lba) + first;
        if (!m_source->read(lba, count, m_cache.data())) {
            // One bad sector further on must not hide the good one that was asked for, so that one
            // is tried again alone. The sectors after it are then loaded by later calls, and only
            // the bad one fails.
            m_cache.resize(kSectorData);
            if (!m_source->read(lba, 1, m_cache.data())) {
                m_cache.clear();
                return false;
            }
        }
        // The cache starts at a sector boundary of the extent, not at the requested offset: 2048
        // in the example of offset 2100.
        m_cacheStart = base + first * kSectorData;
        // Cuts off the padding after the extent's last byte: 4096 cached bytes from 2048 on become
        // 2952 when the extent ends at 5000. Without this, the padding would be served as the
        // first bytes of the next extent, whose file offsets begin at 5000.
        m_cache.resize(
            qsizetype(std::min<qint64>(m_cache.size(), base + extent.bytes - m_cacheStart)));
        return true;
    }
    // Reached when the extents hold fewer bytes than the file's stated size; the read then fails
    // instead of making up data.
    return false;
}

QString contentStamp(const SectorSource &source);

// Answers every name from the tree read at opening, so only file reads and the first imageId() go
// to the sectors. find turns a name into an index in m_tree.nodes, and the other methods work from
// that index. Nothing but the id changes after construction.
class ImageFileSystem : public DiscFileSystem {
public:
    ImageFileSystem(std::shared_ptr<const SectorSource> source, IsoTree tree,
                    QList<DiscTrack> tracks, QString path)
        : m_source(std::move(source)), m_tree(std::move(tree)), m_tracks(std::move(tracks)),
          m_path(std::move(path))
    {
    }

    std::optional<DiscEntry> stat(const QString &name) const override
    {
        const int node = find(name);
        if (node < 0) return std::nullopt;
        return entryOf(node);
    }

    QList<DiscEntry> list(const QString &folder) const override
    {
        const int node = find(folder);
        if (node < 0 || !m_tree.nodes[size_t(node)].isDir) return {};
        QList<DiscEntry> entries;
        for (int child : m_tree.nodes[size_t(node)].children)
            entries.append(entryOf(child));
        return entries;
    }

    std::unique_ptr<QIODevice> open(const QString &name) const override
    {
        const int node = find(name);
        if (node < 0 || m_tree.nodes[size_t(node)].isDir) return nullptr;
        const IsoTreeNode &file = m_tree.nodes[size_t(node)];
        // The device gets its own list of extents and a share of the source, and needs nothing
        // else of this object.
        return std::make_unique<ImageFileDevice>(m_source, file.extents, file.size);
    }

    QString volumeLabel() const override { return m_tree.volumeLabel; }
    QList<DiscTrack> tracks() const override { return m_tracks; }
    // Hashed when first asked for: a reader that only looks at a few files
    // (a disc's cover) never reads the megabyte.
    QString imageId() const override
    {
        // The disc is used through const references by more than one thread, so call_once lets one
        // thread make the id while others that ask wait for it.
        std::call_once(m_idMade, [this] {
            m_id = SafeFolderName(m_tree.volumeLabel) + QLatin1Char('-') + contentStamp(*m_source);
        });
        return m_id;
    }
    QString imagePath() const override { return m_path; }
    // Counts user data only, without the sync, header and error correction bytes that raw sectors
    // carry in the image file.
    qint64 dataBytes() const override { return m_source->sectorCount() * kSectorData; }
    int repeatedFolders() const override { return m_tree.repeatedFolders; }

private:
    DiscEntry entryOf(int index) const
    {
        const IsoTreeNode &n = m_tree.nodes[size_t(index)];
        DiscEntry entry{n.name, n.isDir, n.isDir ? 0 : n.size, n.executable, n.plainName, {}};
        // The key is the size followed by the place and length of each extent, so files match only
        // when all of these agree. Files of size 0 without extents share one key, which holds
        // since they have the same bytes: none. A folder's key stays empty.
        if (!n.isDir) {
            QDataStream key(&entry.dataKey, QIODevice::WriteOnly);
            key << n.size;
            for (const IsoExtent &extent : n.extents)
                key << extent.lba << extent.bytes;
        }
        return entry;
    }
    int find(const QString &name) const;
    int child(int folder, const QString &part) const;

    std::shared_ptr<const SectorSource> m_source;
    IsoTree m_tree;
    QList<DiscTrack> m_tracks;
    // Guards m_id, which is written inside the const imageId().
    mutable std::once_flag m_idMade;
    mutable QString m_id;
    QString m_path;
};

// Walks from node 0, the disc's top, one part at a time, and returns a node index or -1. Empty
// parts are skipped, so an empty name, "/" and "." all give the top, and a doubled or trailing
// separator changes nothing.
int ImageFileSystem::find(const QString &name) const
{
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    int at = 0;
    for (const QString &part : name.split(separators, Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".")) continue;
        if (part == QLatin1String("..")) {
            // Goes by the tree's own parent index, so "A/../B" still needs A to exist on the
            // image.
            at = m_tree.nodes[size_t(at)].parent;
            continue;
        }
        // A file can have no children, so a name that goes on below one, as "readme.txt/x", is
        // missing.
        if (!m_tree.nodes[size_t(at)].isDir) return -1;
        at = child(at, CleanIsoName(part));
        if (at < 0) return -1;
    }
    return at;
}

// The child named part: the shown name as written, then ignoring case, then
// the other names ignoring case.
int ImageFileSystem::child(int folder, const QString &part) const
{
    // Three full passes rather than one, so that a better match later in the folder beats a weaker
    // one before it. With "README" and "readme" both present, "readme" finds the second; "Readme"
    // fits neither exactly and gets the first in the tree's order. An alias counts only when no
    // shown name fits.
    const QList<int> &children = m_tree.nodes[size_t(folder)].children;
    for (int c : children)
        if (m_tree.nodes[size_t(c)].name == part) return c;
    for (int c : children)
        if (m_tree.nodes[size_t(c)].name.compare(part, Qt::CaseInsensitive) == 0) return c;
    for (int c : children)
        for (const QString &alias : m_tree.nodes[size_t(c)].aliases)
            if (alias.compare(part, Qt::CaseInsensitive) == 0) return c;
    return -1;
}
} // namespace

namespace {
DiscImageOpen refuse(const QString &shown, const QString &why)
{
    return {nullptr, shown + QStringLiteral(": ") + why};
}

// The image forms of other programs, known by their magic; empty for none.
QString foreignForm(const ByteSource &bytes)
{
    // Zeroed, so that a file too short to fill it matches no magic, whether or not the read
    // succeeds.
    char head[16] = {};
    bytes.readAt(0, head, sizeof head);
    if (std::memcmp(head, "MComprHD", 8) == 0)
        return QStringLiteral("a CHD image (MAME compressed hunks of data), which is not read; "
                              "chdman extractcd (package mame-tools) turns it into BIN/CUE");
    if (std::memcmp(head, "MEDIA DESCRIPTOR", 16) == 0)
        return QStringLiteral("an MDS descriptor of an MDF/MDS image, which is not read; "
                              "mdf2iso (package mdf2iso) turns the .mdf into an ISO");
    // Nero puts its mark in a footer at the end of the file: "NER5" 12 bytes before the end, or in
    // the older form "NERO" 8 bytes before it. In a file of 1000 bytes the tail starts at 988 and
    // "NERO" would be at 992. The size test keeps the offset from going negative.
    char tail[12] = {};
    const qint64 size = bytes.size();
    if (size >= 12 && bytes.readAt(size - 12, tail, sizeof tail) &&
        (std::memcmp(tail, "NER5", 4) == 0 || std::memcmp(tail + 4, "NERO", 4) == 0))
        return QStringLiteral("a Nero NRG image, which is not read; nrg2iso (package nrg2iso) "
                              "turns it into an ISO");
    return {};
}

// The part of an image's id that changes with its file: size and time.
// What names the folder an image's files are copied to: a hash of its data
// track's first megabyte (the user data, whatever the sector layout) and its
// length in sectors, so that another image never takes this one's copies.
QString contentStamp(const SectorSource &source)
{
    // The id names folders that outlive the program's run, so a change to what is hashed, or to
    // the number of digits kept, gives known images new names and leaves their copies and drive C:
    // behind under the old ones.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // 512 sectors of 2048 bytes are one megabyte; a shorter track is hashed whole.
    const qint64 sectors = std::min<qint64>(source.sectorCount(), 512);
    char sector[kSectorData];
    // Stops at the first sector that cannot be read, so a damaged image still gets an id, made of
    // the sectors before it and the length.
    for (qint64 lba = 0; lba < sectors && source.read(lba, 1, sector); ++lba)
        hash.addData(QByteArrayView(sector, kSectorData));
    hash.addData(QByteArray::number(source.sectorCount()));
    return QString::fromLatin1(hash.result().toHex().left(16));
}

// The last step for lone images and cue sheets alike: the tree is read once, here, and a disc
// exists only if that succeeds. The tree must be read before source is moved into the disc.
DiscImageOpen openTrack(std::shared_ptr<const SectorSource> source, QList<DiscTrack> tracks,
                        const QString &shown, QString path)
{
    QString error;
    std::optional<IsoTree> tree = ReadIsoTree(*source, &error);
    if (!tree)
        return refuse(shown, QStringLiteral("its ISO 9660 file system cannot be read (") + error +
                                 QLatin1Char(')'));
    return {std::make_unique<ImageFileSystem>(std::move(source), std::move(*tree),
                                              std::move(tracks), std::move(path)),
            {}};
}

DiscImageOpen openLone(std::shared_ptr<const ByteSource> bytes, const QString &shown,
                       const QString &path)
{
    // Tried before the sector layout, so that a known foreign image is refused with the tool that
    // converts it, whatever the layout test would make of its bytes.
    const QString foreign = foreignForm(*bytes);
    if (!foreign.isEmpty()) return refuse(shown, foreign);
    const std::optional<SectorLayout> layout = DetectSectorLayout(*bytes);
    if (!layout)
        return refuse(shown, QStringLiteral("not a disc image: no ISO 9660 volume descriptor in "
                                            "sector 16 of 2048-, 2352- or 2336-byte sectors"));
    auto source = std::make_shared<SectorSource>(bytes, 0, *layout, bytes->size());
    // A lone image has no sheet, so its one track is named after the layout found. The path is
    // made absolute because useDisc can change the working directory later; for an image in memory
    // it stays empty.
    return openTrack(std::move(source), {{1, QString::fromLatin1(layout->name)}}, shown,
                     path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath());
}

// The file a cue sheet's FILE names: its last part alone (a name, or a path
// from another machine), beside the cue sheet in any letter case. A path
// never leads elsewhere: another image would be taken for this disc.
QString findCueFile(const QString &cueFolder, const QString &name)
{
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    // "C:\rips\GAME.BIN" gives "GAME.BIN". A name that ends in a separator gives an empty part and
    // is turned down below.
    const QString last = name.section(separators, -1);
    if (last.isEmpty() || last == QLatin1String(".") || last == QLatin1String("..")) return {};
    // For a missing file resolve returns a path that does not exist, so the test after it also
    // catches that case.
    const QString real = DiscPath::resolve(cueFolder + QLatin1Char('/') + last);
    return DiscPath::isRegularFile(real) ? real : QString();
}
} // namespace

namespace {
// One megabyte, far more than a sheet of text needs; it keeps a disc image named .cue from being
// read into memory whole.
constexpr qint64 kMaxCueSize = 1 << 20;

// Why a sheet's data track is not read; empty when it is.
QString cueRefusal(const CueSheet &sheet)
{
    // The tests run from the general to the particular, so the first reason found is the most
    // useful one: an audio track is called an audio CD here before the mode test could call it a
    // mode that is not read. The sheet must have parsed without error, since tracks[0] is taken
    // unchecked.
    if (sheet.sessions > 1)
        return QStringLiteral("a multi-session disc (REM SESSION %1, line %2), of which only "
                              "single-session images are read; bchunk (package bchunk) writes "
                              "its first track out as an ISO")
            .arg(sheet.sessions, 2, 10, QLatin1Char('0'))
            .arg(sheet.sessionLine);
    const CueTrack &data = sheet.tracks[0];
    if (data.mode == TrackMode::Audio)
        return QStringLiteral("an audio CD: track 1 (line %1) is AUDIO, and only a data track 1 "
                              "is read")
            .arg(data.line);
    if (!CueDataLayout(data.mode))
        return QStringLiteral("track 1 (line %1) is %2, a mode that is not read")
            .arg(data.line)
            .arg(QString::fromLatin1(data.modeName));
    const CueFile &file = sheet.files[data.file];
    if (file.type != "BINARY")
        return QStringLiteral("track 1's FILE (line %1) is of type %2; a data track is read from "
                              "a BINARY file only")
            .arg(file.line)
            .arg(QString::fromLatin1(file.type));
    return {};
}

// The sheet's data track as sectors: track 1 from its INDEX 01 up to where
// the next track of the same file begins.
std::shared_ptr<const SectorSource> dataTrack(const CueSheet &sheet,
                                              std::shared_ptr<const ByteSource> bytes)
{
    const CueTrack &data = sheet.tracks[0];
    // Has a value only because cueRefusal has already turned down modes without a layout; call
    // that first.
    const SectorLayout layout = *CueDataLayout(data.mode);
    qint64 count = bytes->size() / layout.sectorSize;
    // Only a track in the same file can end this one early. If the next track has its own file,
    // the data track may run to the end of its file.
    if (sheet.tracks.size() > 1 && sheet.tracks[1].file == data.file) {
        const CueTrack &next = sheet.tracks[1];
        // The next track's pregap, from its INDEX 00, is not data. With track 1 at sector 0 and
        // track 2's INDEX 00 at 22350 and INDEX 01 at 22500, count is 22350. A negative index00
        // means the sheet gives none.
        count = (next.index00 >= 0 ? next.index00 : next.index01) - data.index01;
    }
    // Indexes count sectors, so the start in bytes depends on the track's sector size: INDEX 01 at
    // sector 150 of 2352 bytes starts at byte 352800.
    return std::make_shared<SectorSource>(std::move(bytes), data.index01 * layout.sectorSize,
                                          layout, count);
}

QList<DiscTrack> tracksOf(const CueSheet &sheet)
{
    QList<DiscTrack> tracks;
    for (const CueTrack &t : sheet.tracks)
        tracks.append({t.number, QString::fromLatin1(t.modeName).toUpper()});
    return tracks;
}

// Checks the sheet before it looks for the image file, so a refusal names the earliest cause.
// Faults tied to a line of the sheet are reported as "name:line: reason", the others through
// refuse.
DiscImageOpen openCue(const QString &path, const QString &shown)
{
    QString error;
    const std::shared_ptr<const ByteSource> cue = OpenByteFile(path, &error);
    if (!cue) return refuse(shown, QStringLiteral("cannot be opened (%1)").arg(error));
    // The buffer is capped before the size is tested, so an oversized file costs at most one
    // megabyte before it is refused.
    QByteArray text(qsizetype(std::min(cue->size(), kMaxCueSize)), '\0');
    if (cue->size() > kMaxCueSize || !cue->readAt(0, text.data(), text.size()))
        return refuse(shown, QStringLiteral("cannot be read as a cue sheet"));
    const CueParse parse = ParseCueSheet(text);
    if (!parse.error.isEmpty())
        return {
            nullptr,
            QStringLiteral("%1:%2: %3").arg(shown, QString::number(parse.errorLine), parse.error)};
    // Must come before dataTrack, which relies on the mode having a layout.
    const QString why = cueRefusal(parse.sheet);
    if (!why.isEmpty()) return refuse(shown, why);
    const CueFile &file = parse.sheet.files[parse.sheet.tracks[0].file];
    const QString folder = QFileInfo(path).absolutePath();
    const QString real = findCueFile(folder, file.name);
    if (real.isEmpty())
        return {nullptr, QStringLiteral("%1:%2: FILE \"%3\" is not in %4")
                             .arg(shown, QString::number(file.line), file.name, folder)};
    std::shared_ptr<const ByteSource> bytes = OpenByteFile(real, &error);
    if (!bytes) return refuse(shown, QStringLiteral("%1 cannot be opened (%2)").arg(real, error));
    std::shared_ptr<const SectorSource> source = dataTrack(parse.sheet, bytes);
    char pvd[kSectorData];
    // Sector 16 holds the first volume descriptor, a type byte followed by "CD001". Testing it
    // here catches a sheet whose mode or INDEX does not fit its file, and lets the refusal name
    // both the mode and the file.
    if (!source->read(16, 1, pvd) || std::memcmp(pvd + 1, "CD001", 5) != 0)
        return refuse(shown, QStringLiteral("track 1 (%1 in %2) holds no ISO 9660 volume "
                                            "descriptor")
                                 .arg(QString::fromLatin1(source->layout().name), file.name));
    // The disc's path is that of the sheet, not of the BINARY file, so an emulator that mounts it
    // gets the other tracks too.
    return openTrack(std::move(source), tracksOf(parse.sheet), shown,
                     QFileInfo(path).absoluteFilePath());
}
} // namespace

DiscImageOpen OpenDiscImage(const QString &path)
{
    const QFileInfo info(path);
    const QString shown = info.fileName();
    const QString suffix = info.suffix().toLower();
    if (suffix == QLatin1String("cue")) return openCue(path, shown);
    QString error;
    std::shared_ptr<const ByteSource> bytes = OpenByteFile(path, &error);
    if (!bytes) return refuse(shown, QStringLiteral("cannot be opened (%1)").arg(error));
    // An .mdf goes through the same detection as any lone image and is opened when its layout is
    // known; only a refused one gets the MDF reason in place of the general one.
    DiscImageOpen result = openLone(std::move(bytes), shown, path);
    if (!result.disc && suffix == QLatin1String("mdf"))
        result = refuse(shown, QStringLiteral("the data of an MDF/MDS image in a layout that is "
                                              "not read; mdf2iso (package mdf2iso) turns it into "
                                              "an ISO"));
    return result;
}

DiscImageOpen OpenDiscImageBytes(const QByteArray &bytes, const QString &name)
{
    // The name serves refusals only; the empty path makes imagePath() empty.
    return openLone(ByteSourceOf(bytes), name, QString());
}
