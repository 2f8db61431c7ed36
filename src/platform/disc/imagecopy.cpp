#include "platform/disc/imagecopy.h"

#include "platform/disc/copymanifest.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <unistd.h>

namespace {
const QString kCancelled = QStringLiteral("cancelled");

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
        if (progress && progress->cancelled()) return kCancelled;
        const QByteArray part = in.read(1 << 20);
        if (part.isEmpty()) return QStringLiteral("\"%1\" cannot be read from the image").arg(name);
        if (out.write(part) != part.size()) return out.errorString();
        hash.addData(part);
        *size += part.size();
        if (progress) progress->add(part.size());
    }
    if (!out.flush()) return out.errorString();
    setPermissions(out, executable);
    return {};
}

// Writes the plan's items below `into`: folders, files read from the image,
// and links to files already written. Each file's manifest line is added.
QString copyItems(const DiscFileSystem &disc, const ImageCopyPlan &plan, const QString &into,
                  qint64 limit, Manifest &manifest, CopyProgress *progress)
{
    QList<QByteArray> hashes(plan.items.size());
    qint64 written = 0;
    for (int i = 0; i < plan.items.size(); ++i) {
        const CopyItem &item = plan.items[i];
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
    if (wasVerified(key, text.lines)) return true;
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
    markVerified(key, text.lines);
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

// Scratch folders are named after the process that copies into them; one
// whose process has ended (killed while copying) is removed. They lie beside
// the copies: in an image's folder, or in its Exes folder.
const QString kScratchPrefix = QStringLiteral(".qrax-copy-");

void removeDeadScratch(const QString &cacheRoot)
{
    static const QRegularExpression scratchName(QStringLiteral("^\\.qrax-copy-(\\d+)-"));
    QStringList folders;
    for (const QString &image : QDir(cacheRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString top = cacheRoot + QLatin1Char('/') + image;
        folders << top;
        for (const QString &exes : QDir(top).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            if (exes.compare(QLatin1String("Exes"), Qt::CaseInsensitive) == 0)
                folders << top + QLatin1Char('/') + exes;
    }
    for (const QString &folder : folders)
        for (const QString &name :
             QDir(folder).entryList({kScratchPrefix + QLatin1Char('*')},
                                    QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
            const QRegularExpressionMatch m = scratchName.match(name);
            if (m.hasMatch() && !QFileInfo::exists(QStringLiteral("/proc/") + m.captured(1)))
                QDir(folder + QLatin1Char('/') + name).removeRecursively();
        }
}
} // namespace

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
        markVerified(verifiedKey(disc, plan.manifest), lines);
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
