#include "shelf/recent.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {
// A line is a path; the list is a few kilobytes.
constexpr qint64 kMaxBytes = 1024 * 1024;
} // namespace

RecentDiscs::RecentDiscs(QString file) : m_file(std::move(file)) {}

QStringList RecentDiscs::read() const
{
    QFile file(m_file);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList discs;
    for (const QByteArray &line : file.read(kMaxBytes).split('\n')) {
        const QString disc = QFile::decodeName(line);
        if (!disc.isEmpty() && QFileInfo::exists(disc) && !discs.contains(disc)) discs << disc;
        if (discs.size() == kMaxRecent) break;
    }
    return discs;
}

QStringList RecentDiscs::discs() const
{
    return read();
}

bool RecentDiscs::add(const QString &disc)
{
    // A line is a path: one holding a line break cannot be kept.
    if (disc.contains(QLatin1Char('\n'))) return false;
    QStringList discs = read();
    discs.removeAll(disc);
    discs.prepend(disc);
    while (discs.size() > kMaxRecent)
        discs.removeLast();
    if (!QDir().mkpath(QFileInfo(m_file).path())) return false;
    QSaveFile file(m_file);
    if (!file.open(QIODevice::WriteOnly)) return false;
    for (const QString &d : discs)
        file.write(QFile::encodeName(d) + '\n');
    return file.commit();
}
