#include "platform/disc/discexport.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>

namespace {
// Deeper folders than this are not copied: no disc of the period has them,
// and a damaged image cannot make the copy go on for ever.
constexpr int kMaxDepth = 32;

// One line per copied file: its size, its SHA-256 and its name below the
// disc's top.
using Manifest = QList<QByteArray>;

QByteArray manifestLine(qint64 size, const QByteArray &hash, const QString &name)
{
    return QByteArray::number(size) + ' ' + hash.toHex() + ' ' + name.toUtf8();
}

QString copyFile(const DiscFileSystem &disc, const QString &name, const QString &to,
                 bool executable, Manifest &manifest)
{
    const std::unique_ptr<QIODevice> in = disc.open(name);
    if (!in) return QStringLiteral("\"%1\" cannot be read from the image").arg(name);
    QFile out(to);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return out.errorString();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    qint64 size = 0;
    while (!in->atEnd()) {
        const QByteArray part = in->read(1 << 20);
        if (part.isEmpty()) return QStringLiteral("\"%1\" cannot be read from the image").arg(name);
        if (out.write(part) != part.size()) return out.errorString();
        hash.addData(part);
        size += part.size();
    }
    if (!out.flush()) return out.errorString();
    manifest << manifestLine(size, hash.result(), name);
    QFile::Permissions bits =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    if (executable) bits |= QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    out.setPermissions(bits);
    return {};
}

QString copyFolder(const DiscFileSystem &disc, const QString &name, const QString &to, int depth,
                   Manifest &manifest)
{
    if (depth > kMaxDepth) return QStringLiteral("\"%1\" lies too deep").arg(name);
    if (!QDir().mkpath(to)) return QStringLiteral("\"%1\" cannot be made").arg(to);
    for (const DiscEntry &entry : disc.list(name)) {
        // A name that would step out of the copy is not taken.
        if (entry.name.isEmpty() || entry.name == QLatin1String(".") ||
            entry.name == QLatin1String("..") || entry.name.contains(QLatin1Char('/')))
            continue;
        const QString from = name + QLatin1Char('/') + entry.name;
        const QString into = to + QLatin1Char('/') + entry.name;
        const QString error = entry.isDir ? copyFolder(disc, from, into, depth + 1, manifest)
                                          : copyFile(disc, from, into, entry.executable, manifest);
        if (!error.isEmpty()) return error;
    }
    return {};
}

// The name's parts as the disc spells them; empty when it is not a file.
QStringList shownParts(const DiscFileSystem &disc, const QString &name)
{
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    QStringList parts;
    QString prefix;
    for (const QString &part : name.split(separators, Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".") || part == QLatin1String("..")) return {};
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
    const QFileInfo info(place);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() +
           QStringLiteral(".qrax-manifest");
}

// True when every file the manifest lists is below `discTop` with its size
// and hash: the copy was finished and nothing has changed or removed it
// since. Files added beside them do not count.
bool copyIsWhole(const QString &manifest, const QString &discTop)
{
    QFile list(manifest);
    if (!list.open(QIODevice::ReadOnly)) return false;
    bool any = false;
    for (const QByteArray &line : list.readAll().split('\n')) {
        if (line.isEmpty()) continue;
        const qsizetype first = line.indexOf(' '), second = line.indexOf(' ', first + 1);
        if (first < 0 || second < 0) return false;
        QFile file(discTop + QLatin1Char('/') + QString::fromUtf8(line.mid(second + 1)));
        if (!file.open(QIODevice::ReadOnly) || file.size() != line.left(first).toLongLong())
            return false;
        QCryptographicHash hash(QCryptographicHash::Sha256);
        if (!hash.addData(&file) ||
            hash.result().toHex() != line.mid(first + 1, second - first - 1))
            return false;
        any = true;
    }
    return any;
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

QString SafeFolderName(const QString &label)
{
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9_.+-]"));
    QString name = label;
    name.replace(unsafe, QStringLiteral("_"));
    if (name.isEmpty() || name.startsWith(QLatin1Char('.'))) name.prepend(QStringLiteral("disc"));
    return name;
}

QString ImageCacheRoot()
{
    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    if (cache.isEmpty() || !QDir::isAbsolutePath(cache))
        cache = QDir::homePath() + QStringLiteral("/.cache");
    return cache + QStringLiteral("/qrax");
}

LocalCopy CopyOutOfImage(const DiscFileSystem &disc, const QString &name, const QString &cacheRoot)
{
    LocalCopy copy;
    copy.discTop = cacheRoot + QLatin1Char('/') + disc.imageId();
    const QStringList parts = shownParts(disc, name);
    if (parts.isEmpty()) return copy;
    const bool inFolder =
        parts.size() >= 3 && parts[0].compare(QLatin1String("Exes"), Qt::CaseInsensitive) == 0;
    const QString unit = inFolder ? parts[0] + QLatin1Char('/') + parts[1] : parts.join('/');
    const QString place = copy.discTop + QLatin1Char('/') + unit;
    const QString file = copy.discTop + QLatin1Char('/') + parts.join('/');
    const QString manifest = manifestOf(place);
    if (QFileInfo::exists(place)) {
        if (copyIsWhole(manifest, copy.discTop)) {
            copy.path = file;
            return copy;
        }
        // Cut short, changed since, or not ours: made again.
        if (!QDir(place).removeRecursively()) QFile::remove(place);
    }
    QFile::remove(manifest);

    const QString parent = QFileInfo(place).absolutePath();
    QString error;
    Manifest lines;
    if (!QDir().mkpath(parent)) {
        error = QStringLiteral("the folder cannot be made");
    } else {
        removeDeadScratch(cacheRoot);
        QTemporaryDir scratch(parent + QLatin1Char('/') + kScratchPrefix +
                              QString::number(QCoreApplication::applicationPid()) +
                              QStringLiteral("-XXXXXX"));
        const QString into = scratch.path() + QLatin1Char('/') + QFileInfo(place).fileName();
        if (!scratch.isValid())
            error = scratch.errorString();
        else if (inFolder)
            error = copyFolder(disc, unit, into, 0, lines);
        else
            error = copyFile(disc, unit, into, disc.stat(unit)->executable, lines);
        if (error.isEmpty() && !QDir().rename(into, place) && !QFileInfo::exists(place))
            error = QStringLiteral("the copy cannot be moved into place");
    }
    // Written last: a copy without it is made again.
    if (error.isEmpty()) {
        QSaveFile list(manifest);
        if (list.open(QIODevice::WriteOnly)) {
            list.write(lines.join('\n') + '\n');
            list.commit();
        }
    }
    if (!error.isEmpty()) {
        copy.error = QStringLiteral("\"%1\" could not be copied out of the disc image to the "
                                    "folder \"%2\": %3.")
                         .arg(parts.join('/'), parent, error);
        return copy;
    }
    copy.path = file;
    return copy;
}
