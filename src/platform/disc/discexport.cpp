#include "platform/disc/discexport.h"

#include "platform/base/xdgfolders.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QMutex>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Deeper folders than this are not copied: no disc of the period has them,
// and a damaged image cannot make the copy go on for ever.
constexpr int kMaxDepth = 32;

// A block charged for each file and folder a copy makes, whatever it holds:
// empty files cost the image nothing, but each is written here.
constexpr qint64 kEntryBlock = 4096;

// One line per copied file: its size, its SHA-256 and its name below the
// disc's top.
using Manifest = QList<QByteArray>;

// The name stands last because it may hold spaces: readManifest cuts at the first two spaces only
// and takes the rest whole.
QByteArray manifestLine(qint64 size, const QByteArray &hash, const QString &name)
{
    return QByteArray::number(size) + ' ' + hash.toHex() + ' ' + name.toUtf8();
}

// Travels in the same string as error texts; CarryOutImageCopy compares against it to report a
// stop by the user and not a failure.
const QString kCancelled = QStringLiteral("cancelled");

// Lists the folder `name` into items, depth first, below `to`.
QString planFolder(const DiscFileSystem &disc, const QString &name, const QString &to, int depth,
                   QList<CopyItem> &items)
{
    // The unit itself is depth 0, so folders down to depth 32 pass and one at 33 gives an error,
    // which refuses the whole plan.
    if (depth > kMaxDepth) return QStringLiteral("\"%1\" lies too deep").arg(name);
    // The folder goes in ahead of its contents, so copyItems has made it by the time a file is
    // written into it. Empty folders are made too.
    items.append({name, to, true, 0, false, {}, -1});
    for (const DiscEntry &entry : disc.list(name)) {
        // A name that would step out of the copy is not taken.
        if (entry.name.isEmpty() || entry.name == QLatin1String(".") ||
            entry.name == QLatin1String("..") || entry.name.contains(QLatin1Char('/')))
            continue;
        // Below the unit "Exes/Foo", whose `to` is empty, the file a.exe gets from
        // "Exes/Foo/a.exe" and to "/a.exe": the first opens it on the disc, the second is appended
        // to wherever the copy is being made.
        const QString from = name + QLatin1Char('/') + entry.name;
        const QString into = to + QLatin1Char('/') + entry.name;
        if (entry.isDir) {
            const QString error = planFolder(disc, from, into, depth + 1, items);
            if (!error.isEmpty()) return error;
        } else {
            items.append({from, into, false, entry.size, entry.executable, entry.dataKey, -1});
        }
    }
    return {};
}

// Marks the items whose bytes an earlier item of the same run bit holds, and
// adds up what is left to write.
qint64 shareData(QList<CopyItem> &items)
{
    // Maps a key to the index of the first item that has it.
    QHash<QByteArray, int> first;
    qint64 bytes = 0;
    for (int i = 0; i < items.size(); ++i) {
        CopyItem &item = items[i];
        if (item.isDir) continue;
        // The run bit is part of the key because hard links share one set of permissions: the same
        // bytes with and without it need two files. An item without a dataKey is never linked.
        const QByteArray key = item.dataKey.isEmpty()
                                   ? QByteArray()
                                   : item.dataKey + char(item.executable ? 'x' : '-');
        if (!key.isEmpty()) {
            const auto seen = first.constFind(key);
            if (seen != first.constEnd()) {
                // Only items with bytes of their own enter the map, so sameAs never points at
                // another link. Three names for the same 100 bytes give one file, two links and
                // 100 bytes to write, not 300.
                item.sameAs = *seen;
                continue;
            }
            first.insert(key, i);
        }
        bytes += item.size;
    }
    return bytes;
}

// Reads `in` to its end into the hash; false when a read fails or the copy
// is cancelled.
bool hashAll(QIODevice &in, QCryptographicHash &hash, CopyProgress *progress)
{
    while (!in.atEnd()) {
        if (progress && progress->cancelled()) return false;
        const QByteArray part = in.read(1 << 20);
        if (part.isEmpty()) return false;
        hash.addData(part);
        if (progress) progress->add(part.size());
    }
    return true;
}

// Gives mode 0644, or 0755 with the run bit, whatever the process's umask is.
void setPermissions(QFile &file, bool executable)
{
    QFile::Permissions bits =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    if (executable) bits |= QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    file.setPermissions(bits);
}

// Copies from `in` to the file `to`, into the hash; the error, kCancelled or
// nothing.
QString copyBytes(QIODevice &in, const QString &name, const QString &to, bool executable,
                  QCryptographicHash &hash, qint64 *size, CopyProgress *progress)
{
    QFile out(to);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return out.errorString();
    *size = 0;
    while (!in.atEnd()) {
        // Asked before each piece of at most 1 MiB, so a stop takes effect within a long file and
        // not just between files.
        if (progress && progress->cancelled()) return kCancelled;
        const QByteArray part = in.read(1 << 20);
        // The loop runs only while the device says there is more, so an empty piece means a failed
        // read; going on would repeat it for ever.
        if (part.isEmpty()) return QStringLiteral("\"%1\" cannot be read from the image").arg(name);
        if (out.write(part) != part.size()) return out.errorString();
        // Hashing the bytes as they pass spares the manifest a second reading of the file.
        hash.addData(part);
        *size += part.size();
        if (progress) progress->add(part.size());
    }
    // QFile buffers what it is given, so a full disk may show only here; closing in the destructor
    // could not report it.
    if (!out.flush()) return out.errorString();
    setPermissions(out, executable);
    return {};
}

// Writes the plan's items below `into`: folders, files read from the image,
// and links to files already written. Each file's manifest line is added.
QString copyItems(const DiscFileSystem &disc, const ImageCopyPlan &plan, const QString &into,
                  qint64 limit, Manifest &manifest, CopyProgress *progress)
{
    // Runs parallel to plan.items, so that a link can take the hash of the item it points at.
    // Folders leave their slot empty.
    QList<QByteArray> hashes(plan.items.size());
    qint64 written = 0;
    for (int i = 0; i < plan.items.size(); ++i) {
        const CopyItem &item = plan.items[i];
        // No separator is added: item.to is empty for the unit itself and starts with "/" for what
        // lies in it.
        const QString to = into + item.to;
        if (item.isDir) {
            if (!QDir().mkpath(to)) return QStringLiteral("\"%1\" cannot be made").arg(to);
            continue;
        }
        if (progress) progress->setFile(item.from);
        QCryptographicHash hash(QCryptographicHash::Sha256);
        qint64 size = 0;
        QString error;
        if (item.sameAs >= 0) {
            const QString earlier = into + plan.items[item.sameAs].to;
            // A link writes no bytes, so it counts neither towards `written` nor towards the
            // progress.
            if (::link(QFile::encodeName(earlier).constData(), QFile::encodeName(to).constData()) ==
                0) {
                manifest << manifestLine(plan.items[item.sameAs].size, hashes[item.sameAs],
                                         item.from);
                hashes[i] = hashes[item.sameAs];
                continue;
            }
            // A file system without hard links: a copy of the copy, within
            // what the plan allowed.
            if (written + item.size > limit)
                return QStringLiteral("the file system cannot link files that share their bytes, "
                                      "and copying them would write more than the image holds");
            // Reads the copy made earlier in this run, which is complete because sameAs always
            // points backwards.
            QFile in(earlier);
            if (!in.open(QIODevice::ReadOnly)) return in.errorString();
            error = copyBytes(in, item.from, to, item.executable, hash, &size, progress);
        } else {
            const std::unique_ptr<QIODevice> in = disc.open(item.from);
            if (!in) return QStringLiteral("\"%1\" cannot be read from the image").arg(item.from);
            error = copyBytes(*in, item.from, to, item.executable, hash, &size, progress);
        }
        if (!error.isEmpty()) return error;
        written += size;
        hashes[i] = hash.result();
        manifest << manifestLine(size, hashes[i], item.from);
    }
    return {};
}

// The name's parts as the disc spells them; empty when it is not a file.
QStringList shownParts(const DiscFileSystem &disc, const QString &name)
{
    // Names may come with either slash, so "exes\foo/a.exe" falls into three parts.
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    QStringList parts;
    QString prefix;
    for (const QString &part : name.split(separators, Qt::SkipEmptyParts)) {
        // Refused outright and not resolved, so that the joined parts stay below discTop.
        if (part == QLatin1String(".") || part == QLatin1String("..")) return {};
        // The prefix keeps the asked spelling for the lookups, while `parts` gathers the disc's
        // own, so that differently typed names lead to one cache path.
        prefix += (prefix.isEmpty() ? QString() : QStringLiteral("/")) + part;
        const std::optional<DiscEntry> entry = disc.stat(prefix);
        if (!entry || entry->name.contains(QLatin1Char('/'))) return {};
        parts << entry->name;
    }
    const std::optional<DiscEntry> file = disc.stat(prefix);
    if (parts.isEmpty() || !file || file->isDir) return {};
    return parts;
}
// The manifest of the copy at `place`: beside it, hidden, written once the
// copy is in place.
QString manifestOf(const QString &place)
{
    // The place ".../Exes/Foo" gives ".../Exes/.Foo.qrax-manifest", so neighbouring copies each
    // have their own.
    const QFileInfo info(place);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() +
           QStringLiteral(".qrax-manifest");
}

// The name counts from the disc's top, not from the copy's place, which is why copyIsWhole joins
// it to discTop.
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

const QByteArray kImageLine = QByteArrayLiteral("image ");

// The manifest's lines; none when it is missing or damaged.
ManifestText readManifest(const QString &manifest)
{
    QFile list(manifest);
    if (!list.open(QIODevice::ReadOnly)) return {};
    ManifestText text;
    for (const QByteArray &line : list.readAll().split('\n')) {
        if (line.isEmpty()) continue;
        if (line.startsWith(kImageLine)) {
            text.image = line.mid(kImageLine.size());
            continue;
        }
        const qsizetype first = line.indexOf(' '), second = line.indexOf(' ', first + 1);
        if (first < 0 || second < 0) return {};
        text.lines << line;
        text.entries.append({line.left(first).toLongLong(), line.mid(first + 1, second - first - 1),
                             QString::fromUtf8(line.mid(second + 1))});
    }
    return text;
}

// Written last, when the copy is in place: a copy without it is made again.
void writeManifest(const QString &manifest, const QByteArray &image, const Manifest &lines)
{
    QSaveFile list(manifest);
    if (!list.open(QIODevice::WriteOnly)) return;
    if (!image.isEmpty()) list.write(kImageLine + image + '\n');
    list.write(lines.join('\n') + '\n');
    list.commit();
}

// What tells the image file `path` from another of the same id: its path,
// size and times. Empty when it cannot be read.
QByteArray fileStamp(const QString &path, const QString &id)
{
    struct stat info {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0) return {};
    const auto ns = [](const timespec &t) {
        return QByteArray::number(qint64(t.tv_sec) * 1000000000 + t.tv_nsec);
    };
    return QByteArray::number(qint64(info.st_size)) + ' ' + ns(info.st_mtim) + ' ' +
           ns(info.st_ctim) + ' ' + id.toUtf8() + ' ' + QFile::encodeName(path);
}

// The stamp of the one file an image's bytes are read from; empty for a cue
// sheet, whose data lies in another file, and an image held in memory.
QByteArray imageStamp(const DiscFileSystem &disc)
{
    const QString path = disc.imagePath();
    if (path.endsWith(QLatin1String(".cue"), Qt::CaseInsensitive)) return {};
    return fileStamp(path, disc.imageId());
}

// The copies found to hold their image's bytes in this run: the image file's
// stamp (of a cue sheet, the sheet's) and the manifest, with a hash of its
// file lines. Guarded by verifiedLock, for copies are made on a thread.
QMutex verifiedLock;
QHash<QByteArray, QByteArray> verified;

QByteArray verifiedKey(const DiscFileSystem &disc, const QString &manifest)
{
    const QByteArray stamp = fileStamp(disc.imagePath(), disc.imageId());
    return stamp.isEmpty() ? QByteArray() : stamp + '\n' + QFile::encodeName(manifest);
}

QByteArray linesHash(const Manifest &lines)
{
    return QCryptographicHash::hash(lines.join('\n'), QCryptographicHash::Sha256);
}

// True when the manifest's files are those the plan copies out of this image,
// by name and size, and hold its bytes: the manifest names this very image
// file, this run has found so, or each file read from the image has the
// manifest's hash. Two images may share an id, and a copy of one must not
// stand for the other. Once found, the manifest names this image.
bool copyIsTheImages(const DiscFileSystem &disc, const ImageCopyPlan &plan, CopyProgress *progress)
{
    const ManifestText text = readManifest(plan.manifest);
    QHash<QString, const ManifestEntry *> byName;
    for (const ManifestEntry &entry : text.entries)
        byName.insert(entry.name, &entry);
    QList<const CopyItem *> files;
    for (const CopyItem &item : plan.items)
        if (!item.isDir) files << &item;
    if (files.size() != text.entries.size()) return false;
    for (const CopyItem *item : files) {
        const ManifestEntry *entry = byName.value(item->from);
        if (!entry || entry->size != item->size) return false;
    }
    const QByteArray stamp = imageStamp(disc);
    if (!stamp.isEmpty() && text.image == stamp) return true;
    const QByteArray key = verifiedKey(disc, plan.manifest);
    const QByteArray hash = linesHash(text.lines);
    {
        QMutexLocker lock(&verifiedLock);
        if (!key.isEmpty() && verified.value(key) == hash) return true;
    }
    if (progress) progress->start(progress->total() + plan.bytes);
    for (const CopyItem *item : files) {
        const QByteArray &expected = byName.value(item->from)->hexHash;
        if (item->sameAs >= 0) {
            // The same bytes on the image as an item already read.
            if (byName.value(plan.items[item->sameAs].from)->hexHash != expected) return false;
            continue;
        }
        if (progress) progress->setFile(item->from);
        const std::unique_ptr<QIODevice> in = disc.open(item->from);
        QCryptographicHash read(QCryptographicHash::Sha256);
        if (!in || !hashAll(*in, read, progress) || read.result().toHex() != expected) return false;
    }
    if (!key.isEmpty()) {
        QMutexLocker lock(&verifiedLock);
        verified.insert(key, hash);
    }
    if (!stamp.isEmpty()) writeManifest(plan.manifest, stamp, text.lines);
    return true;
}

// Removes what lies at `place`: a file, a link (not what it leads to) or a
// folder with all it holds.
bool removeCopy(const QString &place)
{
    const QFileInfo info(place);
    if (info.isSymLink() || (info.exists() && !info.isDir())) return QFile::remove(place);
    return !info.exists() || QDir(place).removeRecursively();
}

// True when every file the manifest lists is below `discTop` with its size
// (and, unless sizeOnly, its hash): the copy was finished and nothing has
// changed or removed it since. Files added beside them do not count; names
// linked to a file already checked are not read again.
bool copyIsWhole(const QString &manifest, const QString &discTop, bool sizeOnly,
                 CopyProgress *progress = nullptr)
{
    const QList<ManifestEntry> entries = readManifest(manifest).entries;
    QSet<QPair<dev_t, ino_t>> checked;
    for (const ManifestEntry &entry : entries) {
        const QString path = discTop + QLatin1Char('/') + entry.name;
        struct stat info {};
        if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode) ||
            info.st_size != entry.size)
            return false;
        if (sizeOnly || checked.contains({info.st_dev, info.st_ino})) continue;
        if (progress) progress->setFile(entry.name);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return false;
        QCryptographicHash hash(QCryptographicHash::Sha256);
        if (!hashAll(file, hash, progress) || hash.result().toHex() != entry.hexHash) return false;
        checked.insert({info.st_dev, info.st_ino});
    }
    return !entries.isEmpty();
}

// The nearest folder of `path` (itself or above it) that exists.
QString existingFolder(QString path)
{
    // The free space can only be asked of a folder that exists, and before the first copy the
    // cache may not. The length test ends the climb at "/".
    while (!QFileInfo(path).isDir() && path.size() > 1)
        path = QFileInfo(path).absolutePath();
    return path;
}

// The C locale keeps the figures alike under every user locale; units are of 1024, so 1536 bytes
// read as 1.5 kB.
QString sizeText(qint64 bytes)
{
    return QLocale::c().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

// Scratch folders are named after the process that copies into them; one
// whose process has ended (killed while copying) is removed. They lie beside
// the copies: in an image's folder, or in its Exes folder.
const QString kScratchPrefix = QStringLiteral(".qrax-copy-");

void removeDeadScratch(const QString &cacheRoot)
{
    // Captures the process number that CarryOutImageCopy puts into the scratch name.
    static const QRegularExpression scratchName(QStringLiteral("^\\.qrax-copy-(\\d+)-"));
    QStringList folders;
    for (const QString &image : QDir(cacheRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString top = cacheRoot + QLatin1Char('/') + image;
        folders << top;
        // The folder carries the disc's spelling, such as "EXES", hence the comparison without
        // case.
        for (const QString &exes : QDir(top).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            if (exes.compare(QLatin1String("Exes"), Qt::CaseInsensitive) == 0)
                folders << top + QLatin1Char('/') + exes;
    }
    // The Hidden filter is needed because scratch names begin with a dot.
    for (const QString &folder : folders)
        for (const QString &name :
             QDir(folder).entryList({kScratchPrefix + QLatin1Char('*')},
                                    QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
            const QRegularExpressionMatch m = scratchName.match(name);
            // /proc has an entry for each running process, this one included, so a copy under way
            // on another thread here keeps its folder.
            if (m.hasMatch() && !QFileInfo::exists(QStringLiteral("/proc/") + m.captured(1)))
                QDir(folder + QLatin1Char('/') + name).removeRecursively();
        }
}
} // namespace

QString SafeFolderName(const QString &label)
{
    // "My Disc: 1" becomes "My_Disc__1"; different labels can therefore end up with the same name.
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9_.+-]"));
    QString name = label;
    name.replace(unsafe, QStringLiteral("_"));
    // The prefix also turns "." and ".." into ordinary names.
    if (name.isEmpty() || name.startsWith(QLatin1Char('.'))) name.prepend(QStringLiteral("disc"));
    return name;
}

QString FolderDiscId(const QString &folder)
{
    const QByteArray hash =
        QCryptographicHash::hash(QFile::encodeName(folder), QCryptographicHash::Sha256);
    return SafeFolderName(QFileInfo(folder).fileName()) + QLatin1Char('-') +
           QString::fromLatin1(hash.toHex().left(12));
}

QString ImageCacheRoot()
{
    return xdgFolder(XdgFolder::Cache) + QStringLiteral("/qrax");
}

ImageCopyPlan PlanImageCopy(const DiscFileSystem &disc, const QString &name,
                            const QString &cacheRoot, qint64 keepFree)
{
    ImageCopyPlan plan;
    plan.copy.discTop = cacheRoot + QLatin1Char('/') + disc.imageId();
    const QStringList parts = shownParts(disc, name);
    if (parts.isEmpty()) return plan;
    const bool inFolder =
        parts.size() >= 3 && parts[0].compare(QLatin1String("Exes"), Qt::CaseInsensitive) == 0;
    plan.unit = inFolder ? parts[0] + QLatin1Char('/') + parts[1] : parts.join('/');
    plan.place = plan.copy.discTop + QLatin1Char('/') + plan.unit;
    plan.parent = QFileInfo(plan.place).absolutePath();
    plan.manifest = manifestOf(plan.place);
    plan.copy.path = plan.copy.discTop + QLatin1Char('/') + parts.join('/');

    const QString shown = parts.join('/');
    QString error;
    if (inFolder) {
        error = planFolder(disc, plan.unit, QString(), 0, plan.items);
    } else {
        const DiscEntry entry = *disc.stat(plan.unit);
        plan.items.append(
            {plan.unit, QString(), false, entry.size, entry.executable, entry.dataKey, -1});
    }
    plan.bytes = shareData(plan.items);
    const qint64 charged = plan.bytes + kEntryBlock * plan.items.size();
    if (error.isEmpty() && disc.dataBytes() > 0 && charged > disc.dataBytes())
        error = QStringLiteral("it would write %1, more than the whole image holds (%2)")
                    .arg(sizeText(charged), sizeText(disc.dataBytes()));
    if (error.isEmpty() &&
        !(QFileInfo::exists(plan.place) && copyIsWhole(plan.manifest, plan.copy.discTop, true))) {
        const QStorageInfo storage(existingFolder(plan.parent));
        const qint64 available = storage.bytesAvailable();
        if (available >= 0 && available - charged < keepFree)
            error = QStringLiteral("it would write %1 where %2 are free, leaving less than %3")
                        .arg(sizeText(charged), sizeText(available), sizeText(keepFree));
    }
    if (!error.isEmpty()) {
        plan.copy.path.clear();
        plan.copy.error = QStringLiteral("\"%1\" is not copied out of the disc image to the "
                                         "folder \"%2\": %3.")
                              .arg(shown, plan.parent, error);
    }
    return plan;
}

LocalCopy CarryOutImageCopy(const DiscFileSystem &disc, const ImageCopyPlan &plan,
                            CopyProgress *progress)
{
    LocalCopy copy = plan.copy;
    if (copy.path.isEmpty()) return copy;
    if (progress) progress->start(plan.bytes);
    const QFileInfo earlier(plan.place);
    const bool found = earlier.exists() || earlier.isSymLink();
    if (found && copyIsWhole(plan.manifest, copy.discTop, false, progress) &&
        copyIsTheImages(disc, plan, progress))
        return copy;
    if (found && progress && progress->cancelled()) {
        copy.path.clear();
        copy.cancelled = true;
        return copy;
    }
    if (progress) progress->start(progress->done() + plan.bytes);

    // Cut short, changed since, another image's or not ours: made again. The
    // manifest goes first, so that it never lists what is not there.
    QString error;
    Manifest lines;
    if (!QFile::remove(plan.manifest) && QFileInfo::exists(plan.manifest))
        error = QStringLiteral("its earlier list of files cannot be removed");
    else if (found && !removeCopy(plan.place))
        error = QStringLiteral("the earlier copy cannot be removed");
    else if (!QDir().mkpath(plan.parent)) {
        error = QStringLiteral("the folder cannot be made");
    } else {
        removeDeadScratch(QFileInfo(copy.discTop).absolutePath());
        QTemporaryDir scratch(plan.parent + QLatin1Char('/') + kScratchPrefix +
                              QString::number(QCoreApplication::applicationPid()) +
                              QStringLiteral("-XXXXXX"));
        const QString into = scratch.path() + QLatin1Char('/') + QFileInfo(plan.place).fileName();
        const qint64 limit = std::max(plan.bytes, disc.dataBytes());
        if (!scratch.isValid())
            error = scratch.errorString();
        else
            error = copyItems(disc, plan, into, limit, lines, progress);
        if (error.isEmpty() && !QDir().rename(into, plan.place))
            error = QStringLiteral("the copy cannot be moved into place");
    }
    if (error.isEmpty()) {
        writeManifest(plan.manifest, imageStamp(disc), lines);
        const QByteArray key = verifiedKey(disc, plan.manifest);
        QMutexLocker lock(&verifiedLock);
        if (!key.isEmpty()) verified.insert(key, linesHash(lines));
    }
    if (error == kCancelled) {
        copy.path.clear();
        copy.cancelled = true;
    } else if (!error.isEmpty()) {
        copy.error = QStringLiteral("\"%1\" could not be copied out of the disc image to the "
                                    "folder \"%2\": %3.")
                         .arg(QString(copy.path).mid(copy.discTop.size() + 1), plan.parent, error);
        copy.path.clear();
    }
    return copy;
}
