#include "platform/disc/discexport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {
// Deeper folders than this are not copied: no disc of the period has them,
// and a damaged image cannot make the copy go on for ever.
constexpr int kMaxDepth = 32;

QString copyFile(const DiscFileSystem &disc, const QString &name, const QString &to,
                 bool executable)
{
    const std::unique_ptr<QIODevice> in = disc.open(name);
    if (!in) return QStringLiteral("\"%1\" cannot be read from the image").arg(name);
    QFile out(to);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return out.errorString();
    while (!in->atEnd()) {
        const QByteArray part = in->read(1 << 20);
        if (part.isEmpty()) return QStringLiteral("\"%1\" cannot be read from the image").arg(name);
        if (out.write(part) != part.size()) return out.errorString();
    }
    if (!out.flush()) return out.errorString();
    QFile::Permissions bits =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    if (executable) bits |= QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    out.setPermissions(bits);
    return {};
}

QString copyFolder(const DiscFileSystem &disc, const QString &name, const QString &to, int depth)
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
        const QString error = entry.isDir ? copyFolder(disc, from, into, depth + 1)
                                          : copyFile(disc, from, into, entry.executable);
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
    if (QFileInfo::exists(place)) {
        copy.path = file;
        return copy;
    }

    const QString parent = QFileInfo(place).absolutePath();
    QString error;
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
            error = copyFolder(disc, unit, into, 0);
        else
            error = copyFile(disc, unit, into, disc.stat(unit)->executable);
        if (error.isEmpty() && !QDir().rename(into, place) && !QFileInfo::exists(place))
            error = QStringLiteral("the copy cannot be moved into place");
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
