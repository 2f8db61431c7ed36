#pragma once
// The benchmarks' disc: a copy of a built sample disc in a temporary folder,
// raised to 27 features (features without a file of their own reuse feature
// 0's), which becomes the working directory.
#include "platform/disc/discpath.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

inline bool copyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + file.mid(from.size());
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (!QFile::copy(file, target)) return false;
    }
    return true;
}

// Copies `source` into `disc`, raises it to 27 features and changes into it.
inline bool makeBenchDisc(const QString &source, const QTemporaryDir &disc)
{
    if (!copyTree(source, disc.path())) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(source));
        return false;
    }
    QDir::setCurrent(disc.path());
    DiscPath::clearCache();
    QFile ctr(DiscPath::resolve(QStringLiteral("Engine/Control/Ctr.txt")));
    if (!ctr.open(QIODevice::ReadOnly)) return false;
    QByteArray text = ctr.readAll();
    ctr.close();
    const qsizetype at = text.indexOf("*spritecount");
    const qsizetype value = text.indexOf('\n', at) + 1;
    text.replace(value, text.indexOf('\r', value) - value, "27");
    for (int n = 0; n < 27; ++n)
        if (!text.contains("*xpr" + QByteArray::number(n) + "\r"))
            text += "*xpr" + QByteArray::number(n) + "\r\nclBlack\r\n";
    if (!ctr.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    ctr.write(text);
    ctr.close();
    const QString feature0 = DiscPath::resolve(QStringLiteral("database/control/featur0.txt"));
    for (int n = 1; n < 27; ++n) {
        const QString name = QStringLiteral("database/control/featur%1.txt").arg(n);
        if (!DiscPath::fileExists(name))
            QFile::copy(feature0, QFileInfo(feature0).absolutePath() +
                                      QStringLiteral("/featur%1.txt").arg(n));
    }
    DiscPath::clearCache();
    return true;
}
