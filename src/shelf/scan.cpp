#include "shelf/scan.h"

#include "data/discfiles.h"
#include "platform/disc/cuesheet.h"
#include "platform/disc/discpath.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>

namespace {

// How deep a shelved folder is looked into: its own files are level 1.
constexpr int kLevels = 2;
// A cue sheet is a few lines; one this long is no cue sheet.
constexpr qint64 kMaxCueBytes = 64 * 1024;

bool isImageName(const QString &name)
{
    static const QStringList endings{
        QStringLiteral("iso"), QStringLiteral("bin"), QStringLiteral("cue"), QStringLiteral("img"),
        QStringLiteral("chd"), QStringLiteral("nrg"), QStringLiteral("mdf")};
    return endings.contains(QFileInfo(name).suffix().toLower());
}

// The lower-case names of the files the cue sheet names: its FILE names'
// last parts, which the image reader looks up beside the sheet.
QSet<QString> namedByCue(const QString &sheet)
{
    QFile file(sheet);
    if (file.size() > kMaxCueBytes || !file.open(QIODevice::ReadOnly)) return {};
    QSet<QString> names;
    for (const CueFile &named : ParseCueSheet(file.read(kMaxCueBytes)).sheet.files)
        names.insert(QFileInfo(QString(named.name).replace(QLatin1Char('\\'), QLatin1Char('/')))
                         .fileName()
                         .toLower());
    return names;
}

// Adds the discs of `folder` (at `level` below `top`) to `found`; with
// `first`, stops at the first one.
void collect(const QString &top, const QString &folder, int level, QList<DiscCandidate> &found,
             bool first = false)
{
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    QSet<QString> ofCues;
    for (const QFileInfo &entry : entries)
        if (entry.isFile() && entry.suffix().toLower() == QLatin1String("cue"))
            ofCues.unite(namedByCue(entry.absoluteFilePath()));
    const QDir base(top);
    for (const QFileInfo &entry : entries) {
        if (first && !found.isEmpty()) return;
        const QString path = entry.absoluteFilePath();
        if (entry.isDir()) {
            if (IsDiscFolder(path))
                found.append({path, base.relativeFilePath(path), true});
            else if (level < kLevels)
                collect(top, path, level + 1, found, first);
        } else if (isImageName(entry.fileName()) && !ofCues.contains(entry.fileName().toLower())) {
            found.append({path, base.relativeFilePath(path), false});
        }
    }
}

} // namespace

bool IsDiscFolder(const QString &folder)
{
    const DiscPath::ThreadDisc reading(OpenDiscFolder(QFileInfo(folder).absoluteFilePath()));
    return IsDiscOfThisKind();
}

QList<DiscCandidate> FindDiscs(const QString &folder)
{
    QList<DiscCandidate> found;
    collect(QFileInfo(folder).absoluteFilePath(), folder, 1, found);
    QCollator order;
    order.setNumericMode(true);
    order.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(found.begin(), found.end(),
                     [&order](const DiscCandidate &a, const DiscCandidate &b) {
                         return order.compare(a.name, b.name) < 0;
                     });
    return found;
}

bool ShelvesFolder(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isDir() || IsDiscFolder(path)) return false;
    QList<DiscCandidate> found;
    collect(info.absoluteFilePath(), path, 1, found, true);
    return !found.isEmpty();
}
