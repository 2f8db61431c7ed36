#pragma once
// The discs opened from the shelf, most recent first: at most kMaxRecent
// paths, one a line, in a file written whole or not at all.
#include <QString>
#include <QStringList>

inline constexpr int kMaxRecent = 100;

class RecentDiscs {
public:
    // The list kept in `file` (RecentFile() by default).
    explicit RecentDiscs(QString file);

    // The discs, most recent first; those no longer there are left out.
    QStringList discs() const;
    // Puts a disc first (where it stood before, it goes) and keeps the list;
    // those no longer there are dropped. False when it cannot be written
    // (or the path holds a line break).
    bool add(const QString &disc);

private:
    QStringList read() const;

    QString m_file;
};
