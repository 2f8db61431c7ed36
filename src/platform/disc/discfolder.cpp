// SPDX-License-Identifier: GPL-2.0-or-later
// The folder disc: today's case-insensitive lookup below a root folder. A
// name that leads above the top names nothing.
#include "platform/disc/discfilesystem.h"
#include "platform/disc/discpath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// A disc name is first checked for leading above the top, then mapped to a real path, then
// accepted only as a regular file or a folder. The image-only queries keep the base class's empty
// answers.
class FolderFileSystem : public DiscFileSystem {
public:
    // A given root is made absolute once, so later changes of the working directory do not move
    // it; an empty one stays empty and follows them.
    explicit FolderFileSystem(const QString &root)
        : m_root(root.isEmpty() ? QString() : QFileInfo(root).absoluteFilePath())
    {
    }

    std::optional<DiscEntry> stat(const QString &name) const override
    {
        if (DiscPath::stepsOut(name)) return std::nullopt;
        return entryOf(real(name));
    }

    QList<DiscEntry> list(const QString &folder) const override
    {
        if (DiscPath::stepsOut(folder)) return {};
        QString dir = real(folder);
        // An empty path here means the working directory; left empty, the join below would give
        // "/name", at the machine's root.
        if (dir.isEmpty()) dir = QStringLiteral(".");
        if (!QFileInfo(dir).isDir()) return {};
        QList<DiscEntry> entries;
        // System entries include dangling links and FIFOs, which entryOf then drops.
        const QStringList names = QDir(dir).entryList(
            QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
        for (const QString &name : names)
            if (std::optional<DiscEntry> entry = entryOf(dir + QLatin1Char('/') + name))
                entries.append(*entry);
        return entries;
    }

    std::unique_ptr<QIODevice> open(const QString &name) const override
    {
        if (DiscPath::stepsOut(name)) return nullptr;
        const QString path = real(name);
        // Tested before opening, since opening a FIFO could wait for a writer.
        if (!DiscPath::isRegularFile(path)) return nullptr;
        auto file = std::make_unique<QFile>(path);
        if (!file->open(QIODevice::ReadOnly)) return nullptr;
        return file;
    }

    QString volumeLabel() const override
    {
        return QFileInfo(m_root.isEmpty() ? QDir::currentPath() : m_root).fileName();
    }

    QString localPath(const QString &name) const override
    {
        if (DiscPath::stepsOut(name)) return {};
        const QString path = real(name);
        // Without a root the resolved path may be relative, so it is made absolute for the caller.
        return DiscPath::isRegularFile(path) ? QFileInfo(path).absoluteFilePath() : QString();
    }

private:
    QString real(const QString &name) const
    {
        // Absolute names are files of this machine, as they always were on a
        // folder disc.
        if (m_root.isEmpty() || name.startsWith(QLatin1Char('/'))) return DiscPath::resolve(name);
        return DiscPath::resolve(m_root + QLatin1Char('/') + name);
    }

    static std::optional<DiscEntry> entryOf(const QString &path)
    {
        const QFileInfo info(path);
        const bool file = DiscPath::isRegularFile(path);
        // Folders report size 0 and no run bit, though their search permission looks like one. The
        // empty dataKey means shareData never links files of a folder disc.
        if (!file && !info.isDir()) return std::nullopt;
        return DiscEntry{
            info.fileName(), !file, file ? info.size() : 0, file && info.isExecutable(), {}, {}};
    }

    QString m_root;
};
} // namespace

std::unique_ptr<DiscFileSystem> OpenDiscFolder(const QString &path)
{
    return std::make_unique<FolderFileSystem>(path);
}
