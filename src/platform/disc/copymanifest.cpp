/*
 * Writes and reads the manifest of a copy, checks the copied files against it, and remembers for
 * this process which copies were verified. The manifest is plain text: an optional image line,
 * then one line for each file, which readManifest splits into the entries that copyIsWhole
 * compares with the disk. The memory is a separate table under a mutex, keyed by image stamp and
 * manifest path, and it holds a hash of the file lines, so a manifest with other lines no longer
 * matches.
 */
#include "platform/disc/copymanifest.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSaveFile>
#include <QSet>
#include <sys/stat.h>

namespace {
const QByteArray kImageLine = QByteArrayLiteral("image ");

// What tells the image file `path` from another of the same id: its path,
// size and times. Empty when it cannot be read.
QByteArray fileStamp(const QString &path, const QString &id)
{
    struct stat info {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0) return {};
    // Whole nanoseconds, so that two changes within one second still differ. The change time also
    // moves when a program sets the modification time back.
    const auto ns = [](const timespec &t) {
        return QByteArray::number(qint64(t.tv_sec) * 1000000000 + t.tv_nsec);
    };
    return QByteArray::number(qint64(info.st_size)) + ' ' + ns(info.st_mtim) + ' ' +
           ns(info.st_ctim) + ' ' + id.toUtf8() + ' ' + QFile::encodeName(path);
}

// Guarded by verifiedLock, for copies are made on a thread.
QMutex verifiedLock;
QHash<QByteArray, QByteArray> verified;

QByteArray linesHash(const Manifest &lines)
{
    return QCryptographicHash::hash(lines.join('\n'), QCryptographicHash::Sha256);
}
} // namespace

QByteArray manifestLine(qint64 size, const QByteArray &hash, const QString &name)
{
    // The name comes last because it may contain spaces; size and hash cannot.
    return QByteArray::number(size) + ' ' + hash.toHex() + ' ' + name.toUtf8();
}

QString manifestOf(const QString &place)
{
    // "/data/disc" gives "/data/.disc.qrax-manifest". The place must not end in a slash, or the
    // file name is empty and the manifest lands inside the copy.
    const QFileInfo info(place);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() +
           QStringLiteral(".qrax-manifest");
}

ManifestText readManifest(const QString &manifest)
{
    QFile list(manifest);
    if (!list.open(QIODevice::ReadOnly)) return {};
    ManifestText text;
    for (const QByteArray &line : list.readAll().split('\n')) {
        if (line.isEmpty()) continue;
        // File lines start with their size, so they cannot be taken for the image line.
        if (line.startsWith(kImageLine)) {
            text.image = line.mid(kImageLine.size());
            continue;
        }
        const qsizetype first = line.indexOf(' '), second = line.indexOf(' ', first + 1);
        // One damaged line discards the whole manifest, the image line included. In "12 ab my
        // file.txt" the spaces at 2 and 5 are the separators and the rest is the name.
        if (first < 0 || second < 0) return {};
        text.lines << line;
        text.entries.append({line.left(first).toLongLong(), line.mid(first + 1, second - first - 1),
                             QString::fromUtf8(line.mid(second + 1))});
    }
    return text;
}

void writeManifest(const QString &manifest, const QByteArray &image, const Manifest &lines)
{
    // QSaveFile writes to a temporary file and puts it in place at commit(), so an interrupted
    // write leaves no half manifest. A failure is not reported; the old manifest, or none,
    // remains.
    QSaveFile list(manifest);
    if (!list.open(QIODevice::WriteOnly)) return;
    if (!image.isEmpty()) list.write(kImageLine + image + '\n');
    list.write(lines.join('\n') + '\n');
    list.commit();
}

QByteArray imageStamp(const DiscFileSystem &disc)
{
    const QString path = disc.imagePath();
    if (path.endsWith(QLatin1String(".cue"), Qt::CaseInsensitive)) return {};
    return fileStamp(path, disc.imageId());
}

QByteArray verifiedKey(const DiscFileSystem &disc, const QString &manifest)
{
    const QByteArray stamp = fileStamp(disc.imagePath(), disc.imageId());
    return stamp.isEmpty() ? QByteArray() : stamp + '\n' + QFile::encodeName(manifest);
}

bool wasVerified(const QByteArray &key, const Manifest &lines)
{
    if (key.isEmpty()) return false;
    QMutexLocker lock(&verifiedLock);
    // An unknown key yields an empty value, which cannot equal a 32-byte hash.
    return verified.value(key) == linesHash(lines);
}

void markVerified(const QByteArray &key, const Manifest &lines)
{
    if (key.isEmpty()) return;
    QMutexLocker lock(&verifiedLock);
    verified.insert(key, linesHash(lines));
}

bool hashAll(QIODevice &in, QCryptographicHash &hash, CopyProgress *progress)
{
    while (!in.atEnd()) {
        // Cancelling takes effect between parts of 1 MiB. After false the hash covers only part of
        // the data and must not be used.
        if (progress && progress->cancelled()) return false;
        const QByteArray part = in.read(1 << 20);
        if (part.isEmpty()) return false;
        hash.addData(part);
        if (progress) progress->add(part.size());
    }
    return true;
}

// False also when the user cancelled, so a caller who needs to tell that from a changed file has
// to ask the progress.
bool copyIsWhole(const QString &manifest, const QString &discTop, bool sizeOnly,
                 CopyProgress *progress)
{
    const QList<ManifestEntry> entries = readManifest(manifest).entries;
    QSet<QPair<dev_t, ino_t>> checked;
    for (const ManifestEntry &entry : entries) {
        const QString path = discTop + QLatin1Char('/') + entry.name;
        struct stat info {};
        if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode) ||
            info.st_size != entry.size)
            return false;
        // Device and inode identify a file whatever its name. A second name for it has had its
        // size compared above, but its bytes are not hashed again.
        if (sizeOnly || checked.contains({info.st_dev, info.st_ino})) continue;
        if (progress) progress->setFile(entry.name);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return false;
        QCryptographicHash hash(QCryptographicHash::Sha256);
        if (!hashAll(file, hash, progress) || hash.result().toHex() != entry.hexHash) return false;
        checked.insert({info.st_dev, info.st_ino});
    }
    // A missing or damaged manifest has no entries, and must not pass as a whole copy.
    return !entries.isEmpty();
}
