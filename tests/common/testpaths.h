#pragma once
// The folders and programs of this build that tests read, looked up when the
// test runs in testpaths.txt, which CMake writes beside the test programs
// (KEY=value lines). Nothing of the clone's own path is compiled into a test,
// so a clone at another path builds the tests from ccache.
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QString>

// QRAX_SOURCE_DIR, QRAX_SAMPLE_DISC, QRAX_IMAGES, QRAX_PERIOD_VIDEOS,
// QRAX_CHECK; a key the file lacks stops the test.
inline QString TestPath(const char *key)
{
    static const QHash<QString, QString> paths = [] {
        QHash<QString, QString> read;
        const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
        QFile file(QFileInfo(program).absolutePath() + QStringLiteral("/testpaths.txt"));
        if (!file.open(QIODevice::ReadOnly)) qFatal("cannot read %s", qPrintable(file.fileName()));
        for (const QByteArray &line : file.readAll().split('\n')) {
            const qsizetype equals = line.indexOf('=');
            if (equals > 0)
                read.insert(QString::fromUtf8(line.left(equals)),
                            QString::fromUtf8(line.mid(equals + 1)));
        }
        return read;
    }();
    const auto found = paths.constFind(QString::fromLatin1(key));
    if (found == paths.constEnd()) qFatal("testpaths.txt names no %s", key);
    return *found;
}
