/*
 * Looks names up on the disc in use and, separately, among this machine's real files. The disc
 * calls go through holder, which gives names beginning with "/" to the working directory and the
 * rest to disc(): the thread's disc if set, else the program's, else the working directory.
 * resolve walks real paths instead, with folder listings cached under a mutex. setDisc and useDisc
 * swap the program's disc without a lock, so they must not run while other threads read it.
 */
#include "platform/disc/discpath.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {
// A listing holds as long as the folder's modification time equals the one stored with it.
struct Listing {
    QDateTime modified;
    QStringList names;
};

QMutex &cacheGuard()
{
    static QMutex guard;
    return guard;
}

QHash<QString, Listing> &cache()
{
    static QHash<QString, Listing> listings;
    return listings;
}

// The names in a folder, as last listed; the list is shared by the threads
// that look up names (the pictures are found while the window is made).
QStringList namesIn(const QString &dir)
{
    // Absolute, because useDisc can change the working directory and "." would then find the old
    // folder's listing.
    const QString key = QFileInfo(dir).absoluteFilePath();
    // Taken before the folder is listed: if a file is added in between, the stored time is the
    // older one and the next lookup lists again.
    const QDateTime modified = QFileInfo(dir).lastModified();
    const QMutexLocker lock(&cacheGuard());
    auto it = cache().find(key);
    if (it == cache().end() || it->modified != modified) {
        Listing listing{modified, QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot |
                                                      QDir::Hidden | QDir::System)};
        it = cache().insert(key, listing);
    }
    return it->names;
}

QString join(const QString &base, const QString &name)
{
    if (base.isEmpty()) return name;
    if (base.endsWith(QLatin1Char('/'))) return base + name;
    return base + QLatin1Char('/') + name;
}
} // namespace

namespace {
std::shared_ptr<const DiscFileSystem> &programDisc()
{
    static std::shared_ptr<const DiscFileSystem> disc;
    return disc;
}

// Null on a thread without a ThreadDisc, which then reads the program's disc.
thread_local std::shared_ptr<const DiscFileSystem> t_threadDisc;

// The disc this thread reads.
const std::shared_ptr<const DiscFileSystem> &current()
{
    return t_threadDisc ? t_threadDisc : programDisc();
}

const DiscFileSystem &workingDirectory()
{
    static const std::unique_ptr<DiscFileSystem> folder = OpenDiscFolder(QString());
    return *folder;
}

// The disc that holds a name: absolute names are this machine's.
const DiscFileSystem &holder(const QString &name)
{
    return name.startsWith(QLatin1Char('/')) ? workingDirectory() : DiscPath::disc();
}
} // namespace

namespace DiscPath {

void setDisc(std::shared_ptr<const DiscFileSystem> disc)
{
    programDisc() = std::move(disc);
}

// Keeps the disc it replaces, so these can be nested; they must end in reverse order, on the
// thread that made them.
ThreadDisc::ThreadDisc(std::shared_ptr<const DiscFileSystem> disc)
    : m_before(std::exchange(t_threadDisc, std::move(disc)))
{
}

ThreadDisc::~ThreadDisc()
{
    t_threadDisc = std::move(m_before);
}

// The disc is replaced only once the new one is known to work, so a refusal leaves the old one in
// use. Anything that is neither a regular file nor a folder is reported as not a directory.
QString useDisc(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat info {};
    int error = 0;
    if (::stat(native.constData(), &info) != 0) {
        error = errno;
    } else if (S_ISREG(info.st_mode)) {
        DiscImageOpen image = OpenDiscImage(path);
        if (!image.disc) return image.refusal;
        setDisc(std::move(image.disc));
        return {};
    } else if (!S_ISDIR(info.st_mode)) {
        error = ENOTDIR;
    } else if (::chdir(native.constData()) != 0) {
        error = errno;
    }
    if (error == 0) {
        setDisc(nullptr);
        return {};
    }
    return QStringLiteral("cannot use '%1' as the disc folder: %2")
        .arg(path, QString::fromLocal8Bit(std::strerror(error)));
}

// The reference does not keep the disc alive; it is good only until the disc is replaced.
const DiscFileSystem &disc()
{
    return current() ? *current() : workingDirectory();
}

bool onImage()
{
    // An image's id always contains a "-", so it is never empty. The first call makes the id and
    // so reads up to a megabyte of the image.
    return current() && !current()->imageId().isEmpty();
}

bool stepsOut(const QString &name)
{
    if (name.startsWith(QLatin1Char('/'))) return false;
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    // For "Exes/../../x" the depth goes 1, 0, -1, and the name is out even though it descends
    // again afterwards.
    int depth = 0;
    for (const QString &part : name.split(separators, Qt::SkipEmptyParts)) {
        if (part == QLatin1String("..")) {
            if (--depth < 0) return true;
        } else if (part != QLatin1String(".")) {
            ++depth;
        }
    }
    return false;
}

std::optional<DiscEntry> stat(const QString &name)
{
    return holder(name).stat(name);
}

bool fileExists(const QString &name)
{
    const std::optional<DiscEntry> entry = stat(name);
    return entry && !entry->isDir;
}

bool folderExists(const QString &name)
{
    const std::optional<DiscEntry> entry = stat(name);
    return entry && entry->isDir;
}

std::unique_ptr<QIODevice> open(const QString &name)
{
    return holder(name).open(name);
}

QString localFile(const QString &name)
{
    return holder(name).localPath(name);
}

QString shownName(const QString &name)
{
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    const QStringList parts = name.split(separators, Qt::SkipEmptyParts);
    QString prefix;
    QString shown;
    bool found = true;
    for (const QString &part : parts) {
        prefix += (prefix.isEmpty() ? QString() : QStringLiteral("/")) + part;
        std::optional<DiscEntry> entry;
        // After the first part that is missing nothing more is looked up, and the rest is kept as
        // written.
        if (found) entry = stat(prefix);
        found = entry.has_value();
        shown += (shown.isEmpty() ? QString() : QStringLiteral("/")) + (found ? entry->name : part);
    }
    return shown;
}

QString resolve(const QString &name)
{
    QString normalised = name;
    normalised.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const bool absolute = normalised.startsWith(QLatin1Char('/'));
    const QStringList parts = normalised.split(QLatin1Char('/'), Qt::SkipEmptyParts);

    QString current = absolute ? QStringLiteral("/") : QString();
    bool found = true;
    for (const QString &part : parts) {
        const QString exact = join(current, part);
        // The exact name wins over one that differs in case, and needs no listing.
        if (!found || part == QLatin1String(".") || part == QLatin1String("..") ||
            QFileInfo::exists(exact)) {
            current = exact;
            continue;
        }
        // Only the listing needs "."; current itself stays empty, so "SETUP" becomes "Setup" and
        // not "./Setup".
        const QString dir = current.isEmpty() ? QStringLiteral(".") : current;
        QString match;
        for (const QString &entry : namesIn(dir)) {
            if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                match = entry;
                break;
            }
        }
        if (match.isEmpty()) {
            found = false;
            current = exact;
        } else {
            current = join(current, match);
        }
    }
    return current;
}

bool isRegularFile(const QString &realPath)
{
    if (realPath.isEmpty()) return false;
    struct stat st;
    // Asks for the type without opening the file, since opening a FIFO could block.
    if (::stat(QFile::encodeName(realPath).constData(), &st) != 0) return false;
    return S_ISREG(st.st_mode);
}

void clearCache()
{
    const QMutexLocker lock(&cacheGuard());
    // Needed when a folder is rebuilt so quickly that its modification time does not change.
    cache().clear();
}

} // namespace DiscPath
