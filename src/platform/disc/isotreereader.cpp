// SPDX-License-Identifier: GPL-2.0-or-later
// libisofs keeps global state (its message queue, the character set names
// are converted to) set up once by iso_init, and an IsoImage is not safe to
// use from two threads. So every call into it runs under one mutex, after a
// one-time iso_init; the image is dropped before the mutex is released.
#include "platform/disc/isotreereader.h"

#include "platform/disc/isotreemerge.h"

#include <QHash>
#include <QMutex>
#include <QSet>
#include <QtEndian>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <libisofs/libisofs.h>
#include <mutex>

namespace {
constexpr int kMaxDepth = 64;

// The trees a disc may carry; libisofs loads one per import. Default is
// Rock Ridge when there, else Joliet, else plain ISO 9660.
enum class View { Default, Joliet, Plain };

QMutex &libisofsLock()
{
    static QMutex lock;
    return lock;
}

bool initOnce()
{
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] {
        // bit0: leave the process's locale alone; names come as UTF-8.
        ready = iso_init_with_flag(1) >= 0;
        if (!ready) return;
        static char utf8[] = "UTF-8", never[] = "NEVER", id[] = "libisofs";
        iso_set_local_charset(utf8, 0);
        iso_set_msgs_severities(never, never, id);
    });
    return ready;
}

// libisofs follows a folder record that points back at a folder above it
// for ever, one level deeper each time. Importing a sound disc reads a sector
// three times at most, or once per file that keeps Rock Ridge fields in a
// shared continuation sector; a sector read more often than this fails from
// then on, which ends the import within a few dozen levels. (A disc with that
// many such files in one continuation sector loses Rock Ridge: its Joliet
// or plain tree is read instead.) Records that name a folder already read
// are taken out before the import (see findRepeatedFolders); this bound
// still ends a record that points inside a folder above it.
constexpr int kMostReadsOfOneSector = 64;

// Folder sectors as an import reads them: those that hold records of a
// folder already read, with such records taken out.
using EditedSectors = QHash<uint32_t, QByteArray>;

struct ImportSource {
    const SectorSource *sectors;
    const EditedSectors *edited;
    QHash<uint32_t, int> reads;
};

int sourceOpen(IsoDataSource *)
{
    return ISO_SUCCESS;
}
int sourceClose(IsoDataSource *)
{
    return ISO_SUCCESS;
}
void sourceFree(IsoDataSource *src)
{
    // The import's own data lives in readView.
    src->data = nullptr;
}
int sourceRead(IsoDataSource *src, uint32_t lba, uint8_t *buffer)
{
    auto *source = static_cast<ImportSource *>(src->data);
    if (!source || ++source->reads[lba] > kMostReadsOfOneSector) return int(ISO_DATA_SOURCE_MISHAP);
    if (const auto edited = source->edited->constFind(lba); edited != source->edited->cend()) {
        std::memcpy(buffer, edited->constData(), kSectorData);
        return ISO_SUCCESS;
    }
    return source->sectors->read(lba, 1, reinterpret_cast<char *>(buffer))
               ? ISO_SUCCESS
               : int(ISO_DATA_SOURCE_MISHAP);
}

// Our sectors as libisofs's data source, for one import; libisofs frees it
// (free_data, then free()) when the last reference goes. What it reads
// through (`import`) is the caller's, for the import's time.
IsoDataSource *newDataSource(ImportSource *import)
{
    auto *src = static_cast<IsoDataSource *>(std::calloc(1, sizeof(IsoDataSource)));
    if (!src) return nullptr;
    src->refcount = 1;
    src->open = sourceOpen;
    src->close = sourceClose;
    src->read_block = sourceRead;
    src->free_data = sourceFree;
    src->data = import;
    return src;
}

// ISO 9660 has no folder hard links, yet libisofs reads a folder again for
// every record that names its extent, and so a few sectors of records can
// make a tree of millions of nodes. So before an import the trees are walked
// here as libisofs walks them, breadth first from each volume descriptor's
// root, each folder extent once; a later record naming an extent already
// walked (in the same tree) repeats that folder and is taken out of its
// sector, the records after it moved up and the freed tail zeroed, which
// readers skip as the sector's padding. A record naming a folder above it
// (a loop) repeats that folder too. A folder's first two records ("." and
// "..") are never taken out; a record that leads out of the track is not
// followed (its import fails to read it, as before).
struct RepeatedFolders {
    EditedSectors edited;
    int primary = 0; // records taken out of the primary tree
    int joliet = 0;  // and out of the Joliet tree
};

quint32 le32(const char *at)
{
    quint32 value;
    std::memcpy(&value, at, 4);
    return qFromLittleEndian(value);
}

constexpr int kRecordHead = 33; // a directory record's bytes before its name

// The records of one tree that repeat a folder already walked: their offsets
// by sector, added to `taken`; how many. `budget` is the sectors the walks
// may still read, so that extents that overlap cannot make them long.
int findRepeats(const SectorSource &source, quint32 root, QHash<uint32_t, QList<int>> &taken,
                qint64 &budget)
{
    const qint64 track = source.sectorCount();
    if (root >= track) return 0;
    QSet<quint32> seen{root};
    std::deque<quint32> queue{root};
    char sector[kSectorData];
    int repeats = 0;
    while (!queue.empty() && budget > 0) {
        const quint32 first = queue.front();
        queue.pop_front();
        if (!source.read(first, 1, sector) || uchar(sector[0]) <= kRecordHead) continue;
        // libisofs reads as many bytes as the folder's "." record says.
        const qint64 sectors = std::min<qint64>(
            (qint64(le32(sector + 10)) + kSectorData - 1) / kSectorData, track - first);
        int dots = 2;
        for (qint64 i = 0; i < sectors && budget > 0; ++i, --budget) {
            const quint32 lba = quint32(first + i);
            if (i > 0 && !source.read(lba, 1, sector)) break;
            for (int at = 0; at + kRecordHead < kSectorData;) {
                const int length = uchar(sector[at]);
                if (length <= kRecordHead || at + length > kSectorData) break;
                const bool folder = (uchar(sector[at + 25]) & 2) != 0;
                if (dots > 0) {
                    --dots;
                } else if (folder) {
                    const quint32 extent = le32(sector + at + 2);
                    if (seen.contains(extent)) {
                        taken[lba].append(at);
                        ++repeats;
                    } else if (extent < track) {
                        seen.insert(extent);
                        queue.push_back(extent);
                    }
                }
                at += length;
            }
        }
    }
    return repeats;
}

// The sector with the records at `offsets` taken out.
QByteArray withoutRecords(const char *sector, const QList<int> &offsets)
{
    QByteArray out(kSectorData, '\0');
    int to = 0;
    for (int at = 0; at + kRecordHead < kSectorData;) {
        const int length = uchar(sector[at]);
        if (length <= kRecordHead || at + length > kSectorData) break;
        if (!offsets.contains(at)) {
            std::memcpy(out.data() + to, sector + at, size_t(length));
            to += length;
        }
        at += length;
    }
    return out;
}

// The records of the primary tree and of each supplementary one (Joliet)
// that repeat a folder, and the sectors without them.
RepeatedFolders findRepeatedFolders(const SectorSource &source)
{
    RepeatedFolders found;
    QHash<uint32_t, QList<int>> taken;
    qint64 budget = 2 * source.sectorCount();
    char descriptor[kSectorData];
    // Volume descriptors from sector 16 up to the set terminator.
    for (qint64 lba = 16; lba < 16 + 32 && source.read(lba, 1, descriptor); ++lba) {
        const uchar type = uchar(descriptor[0]);
        if (type == 255 || std::memcmp(descriptor + 1, "CD001", 5) != 0) break;
        const bool joliet = type == 2 && std::memcmp(descriptor + 88, "%/", 2) == 0 &&
                            std::strchr("@CE", descriptor[90]) && descriptor[90] != 0;
        if (type != 1 && !joliet) continue;
        const int repeats = findRepeats(source, le32(descriptor + 156 + 2), taken, budget);
        (type == 1 ? found.primary : found.joliet) += repeats;
    }
    char sector[kSectorData];
    for (auto it = taken.cbegin(); it != taken.cend(); ++it)
        if (source.read(it.key(), 1, sector))
            found.edited.insert(it.key(), withoutRecords(sector, it.value()));
    return found;
}

struct Features {
    bool rockRidge = false;
    bool joliet = false;
};

// Imports one view of the disc; null and the libisofs code on failure.
IsoImage *importView(IsoDataSource *src, View view, Features *features, int *code)
{
    IsoReadOpts *opts = nullptr;
    if ((*code = iso_read_opts_new(&opts, 0)) < 0) return nullptr;
    iso_read_opts_set_no_iso1999(opts, 1);
    iso_read_opts_set_no_aaip(opts, 1);
    iso_read_opts_set_no_md5(opts, 1);
    iso_read_opts_set_ecma119_map(opts, 1);
    iso_read_opts_set_joliet_map(opts, 1);
    iso_read_opts_set_default_permissions(opts, 0444, 0555);
    iso_read_opts_set_no_rockridge(opts, view != View::Default);
    iso_read_opts_set_no_joliet(opts, view == View::Plain);
    iso_read_opts_set_preferjoliet(opts, view == View::Joliet);
    IsoImage *image = nullptr;
    IsoReadImageFeatures *found = nullptr;
    *code = iso_image_new("qrax", &image);
    if (*code >= 0) *code = iso_image_import(image, src, opts, &found);
    iso_read_opts_free(opts);
    if (found) {
        features->rockRidge = iso_read_image_features_has_rockridge(found);
        features->joliet = iso_read_image_features_has_joliet(found);
        iso_read_image_features_destroy(found);
    }
    if (*code < 0 && image) {
        iso_image_unref(image);
        image = nullptr;
    }
    return image;
}

void addFileData(IsoTreeNode &out, IsoFile *file)
{
    out.size = iso_file_get_size(file);
    int count = 0;
    struct iso_file_section *sections = nullptr;
    if (iso_file_get_old_image_sections(file, &count, &sections, 0) == 1 && sections) {
        for (int i = 0; i < count; ++i)
            out.extents.append({sections[i].block, sections[i].size});
    }
    std::free(sections);
}

// False for a name no disc name can reach: none, ".", "..", one holding a
// folder separator, or one a sibling already has.
bool reachable(const QString &name, QSet<QString> &siblings)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
        name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return false;
    if (siblings.contains(name)) return false;
    siblings.insert(name);
    return true;
}

void walk(IsoDir *dir, int index, IsoTree &tree, int depth)
{
    IsoDirIter *iter = nullptr;
    if (iso_dir_get_children(dir, &iter) < 0) return;
    ::IsoNode *node = nullptr;
    QSet<QString> names;
    while (iso_dir_iter_next(iter, &node) == 1) {
        const enum IsoNodeType type = iso_node_get_type(node);
        if (type != LIBISO_DIR && type != LIBISO_FILE) continue;
        IsoTreeNode out;
        out.name = CleanIsoName(QString::fromUtf8(iso_node_get_name(node)));
        if (!reachable(out.name, names)) continue;
        out.parent = index;
        out.isDir = type == LIBISO_DIR;
        out.executable = !out.isDir && (iso_node_get_permissions(node) & 0111) != 0;
        if (!out.isDir) addFileData(out, reinterpret_cast<IsoFile *>(node));
        tree.nodes.push_back(out);
        const int child = int(tree.nodes.size()) - 1;
        tree.nodes[size_t(index)].children.append(child);
        if (out.isDir && depth < kMaxDepth)
            walk(reinterpret_cast<IsoDir *>(node), child, tree, depth + 1);
    }
    iso_dir_iter_free(iter);
}

IsoTree treeOf(IsoImage *image)
{
    IsoTree tree;
    tree.nodes.emplace_back();
    tree.nodes[0].isDir = true;
    const char *label = iso_image_get_volume_id(image);
    tree.volumeLabel = QString::fromUtf8(label ? label : "").trimmed();
    walk(iso_image_get_root(image), 0, tree, 0);
    return tree;
}

// One view of the disc as a tree; none, with the code, when it cannot be read.
std::optional<IsoTree> readView(const SectorSource &sectors, const EditedSectors &edited, View view,
                                Features *features, int *code)
{
    ImportSource import{&sectors, &edited, {}};
    IsoDataSource *src = newDataSource(&import);
    if (!src) {
        *code = ISO_OUT_OF_MEM;
        return std::nullopt;
    }
    IsoImage *image = importView(src, view, features, code);
    std::optional<IsoTree> tree;
    if (image) {
        tree = treeOf(image);
        iso_image_unref(image);
    }
    // libisofs 1.5.4's iso_image_import keeps the file system it made, and
    // with it a reference to the source, on some of its failures; that
    // source then never reads again, and what it read through is freed
    // with `import`.
    if (src->refcount == 1)
        iso_data_source_unref(src);
    else
        src->data = nullptr;
    return tree;
}
} // namespace

std::optional<IsoTree> ReadIsoTree(const SectorSource &source, QString *error)
{
    QMutexLocker lock(&libisofsLock());
    if (!initOnce()) {
        *error = QStringLiteral("libisofs could not start");
        return std::nullopt;
    }
    const RepeatedFolders repeated = findRepeatedFolders(source);
    const EditedSectors &edited = repeated.edited;
    Features features, ignored;
    int code = 0;
    std::optional<IsoTree> tree = readView(source, edited, View::Default, &features, &code);
    if (!tree) {
        *error = QString::fromUtf8(iso_error_to_msg(code));
        // Damaged Rock Ridge fields fail the whole import; the other trees
        // may still be sound.
        tree = readView(source, edited, View::Joliet, &features, &code);
        features.rockRidge = false;
    }
    // Without Rock Ridge, libisofs's tree is the Joliet one when there is one.
    bool shownJoliet = tree && features.joliet && !features.rockRidge;
    if (tree && features.rockRidge && features.joliet) {
        if (std::optional<IsoTree> joliet =
                readView(source, edited, View::Joliet, &ignored, &code)) {
            MergeIsoTree(*joliet, *tree, true);
            joliet->volumeLabel = tree->volumeLabel;
            tree = std::move(joliet);
            shownJoliet = true;
        }
    }
    if (tree && (features.rockRidge || features.joliet)) {
        if (std::optional<IsoTree> plain = readView(source, edited, View::Plain, &ignored, &code))
            MergeIsoTree(*tree, *plain, false);
    } else if (tree) {
        for (IsoTreeNode &node : tree->nodes)
            node.plainName = node.name;
    }
    if (tree) tree->repeatedFolders = shownJoliet ? repeated.joliet : repeated.primary;
    return tree;
}
