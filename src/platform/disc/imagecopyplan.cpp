#include "platform/disc/imagecopyplan.h"

#include "platform/base/xdgfolders.h"
#include "platform/disc/copymanifest.h"

#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QStorageInfo>

namespace {
// Deeper folders than this are not copied: no disc of the period has them,
// and a damaged image cannot make the copy go on for ever.
constexpr int kMaxDepth = 32;

// A block charged for each file and folder a copy makes, whatever it holds:
// empty files cost the image nothing, but each is written here.
constexpr qint64 kEntryBlock = 4096;

// Lists the folder `name` into items, depth first, below `to`.
QString planFolder(const DiscFileSystem &disc, const QString &name, const QString &to, int depth,
                   QList<CopyItem> &items)
{
    if (depth > kMaxDepth) return QStringLiteral("\"%1\" lies too deep").arg(name);
    items.append({name, to, true, 0, false, {}, -1});
    for (const DiscEntry &entry : disc.list(name)) {
        // A name that would step out of the copy is not taken.
        if (entry.name.isEmpty() || entry.name == QLatin1String(".") ||
            entry.name == QLatin1String("..") || entry.name.contains(QLatin1Char('/')))
            continue;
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
    QHash<QByteArray, int> first;
    qint64 bytes = 0;
    for (int i = 0; i < items.size(); ++i) {
        CopyItem &item = items[i];
        if (item.isDir) continue;
        const QByteArray key = item.dataKey.isEmpty()
                                   ? QByteArray()
                                   : item.dataKey + char(item.executable ? 'x' : '-');
        if (!key.isEmpty()) {
            const auto seen = first.constFind(key);
            if (seen != first.constEnd()) {
                item.sameAs = *seen;
                continue;
            }
            first.insert(key, i);
        }
        bytes += item.size;
    }
    return bytes;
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

// The nearest folder of `path` (itself or above it) that exists.
QString existingFolder(QString path)
{
    while (!QFileInfo(path).isDir() && path.size() > 1)
        path = QFileInfo(path).absolutePath();
    return path;
}

QString sizeText(qint64 bytes)
{
    return QLocale::c().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}
} // namespace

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
