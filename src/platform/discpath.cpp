/*
 * Finds the real file behind a disc name by walking its folders one component at a time, helped by
 * one cache of folder listings shared by all calls. fileExists and openable pass the result of
 * resolve to isRegularFile. Nothing locks the cache, so calls that resolve names must not overlap
 * across threads.
 */
#include "platform/discpath.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <sys/stat.h>

namespace {
struct Listing {
    QDateTime modified;
    QStringList names;
};

QHash<QString, Listing> &cache()
{
    static QHash<QString, Listing> listings;
    return listings;
}

// The reference points into the cache, so use it up before the next call or clearCache.
const QStringList &namesIn(const QString &dir)
{
    // The absolute path keeps a relative folder apart from its namesake under another working
    // directory.
    const QString key = QFileInfo(dir).absoluteFilePath();
    const QDateTime modified = QFileInfo(dir).lastModified();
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

namespace DiscPath {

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
        // "." and ".." are kept as written, since the listings leave them out. After the first
        // missing component the rest is appended without a lookup.
        if (!found || part == QLatin1String(".") || part == QLatin1String("..") ||
            QFileInfo::exists(exact)) {
            current = exact;
            continue;
        }
        const QString dir = current.isEmpty() ? QStringLiteral(".") : current;
        QString match;
        for (const QString &entry : namesIn(dir)) {
            // The first match in listing order wins. With data/intro.TXT on disc, "DATA\Intro.txt"
            // first matches "data", then "intro.TXT" inside it.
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

bool fileExists(const QString &name)
{
    return isRegularFile(resolve(name));
}

bool isRegularFile(const QString &realPath)
{
    // An empty name resolves to an empty path, which ends here.
    if (realPath.isEmpty()) return false;
    struct stat st;
    if (::stat(QFile::encodeName(realPath).constData(), &st) != 0) return false;
    return S_ISREG(st.st_mode);
}

QString openable(const QString &name)
{
    const QString real = resolve(name);
    return isRegularFile(real) ? real : QString();
}

void clearCache()
{
    cache().clear();
}

} // namespace DiscPath
