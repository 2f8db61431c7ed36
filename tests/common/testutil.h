#pragma once
// Shared helpers of the tests: a fixture disc in a temporary folder that is
// the working directory while it lives, the working folder, special files,
// raised errors, black and lit pixels. (The scene's files are in
// scenefiles.h, the recording error reporter in recordingreporter.h.)
#include "common/disclines.h"
#include "platform/base/errors.h"
#include "platform/disc/discpath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QScopeGuard>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

class FixtureDisc {
public:
    FixtureDisc() : m_previous(QDir::currentPath())
    {
        QDir::setCurrent(m_dir.path());
        DiscPath::clearCache();
    }
    ~FixtureDisc()
    {
        QDir::setCurrent(m_previous);
        DiscPath::clearCache();
    }
    FixtureDisc(const FixtureDisc &) = delete;
    FixtureDisc &operator=(const FixtureDisc &) = delete;

    QString path() const { return m_dir.path(); }

    // Writes bytes to a file of the disc (folders created; "/" separators).
    void write(const QString &name, const QByteArray &bytes) const
    {
        const QString file = m_dir.path() + QLatin1Char('/') + name;
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write fixture %s", qPrintable(file));
        f.write(bytes);
        DiscPath::clearCache();
    }
    // Writes lines joined by CR LF, with a final CR LF.
    void writeLines(const QString &name, const Lines &lines) const { write(name, crlfText(lines)); }
    // Writes a 24-bit BMP of the given size filled with one colour.
    void writeBitmap(const QString &name, int w, int h, QRgb colour = qRgb(10, 20, 30)) const
    {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(colour);
        writeImage(name, img);
    }
    void writeImage(const QString &name, const QImage &img) const
    {
        const QString file = m_dir.path() + QLatin1Char('/') + name;
        QDir().mkpath(QFileInfo(file).absolutePath());
        if (!img.save(file, "BMP")) qFatal("cannot write fixture %s", qPrintable(file));
        DiscPath::clearCache();
    }
    void remove(const QString &name) const
    {
        QFile::remove(m_dir.path() + QLatin1Char('/') + name);
        DiscPath::clearCache();
    }

private:
    QString m_previous;
    QTemporaryDir m_dir;
};

// The black 320x240 panel the page shows videos in.
inline std::unique_ptr<QWidget> makeVideoPanel()
{
    auto panel = std::make_unique<QWidget>();
    panel->resize(320, 240);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, Qt::black);
    panel->setPalette(palette);
    panel->setAutoFillBackground(true);
    return panel;
}

// A pixel of the panel's black, as filled or as a decoder gives a black
// frame: every channel below 16.
inline bool isBlack(QRgb pixel)
{
    return qRed(pixel) < 16 && qGreen(pixel) < 16 && qBlue(pixel) < 16;
}

// A pixel a picture lit, clear of the noise a decoder leaves around black: a
// channel of 24 or more. A pixel in between is neither black nor lit.
inline bool isLit(QRgb pixel)
{
    return qRed(pixel) >= 24 || qGreen(pixel) >= 24 || qBlue(pixel) >= 24;
}

// 4 KB of a fixed pattern that is no video of any kind, for a file named
// like one.
inline QByteArray garbageVideo()
{
    QByteArray garbage(4096, '\0');
    for (int i = 0; i < garbage.size(); ++i)
        garbage[i] = char(i * 7919 % 251);
    return garbage;
}

// The text of the QraxError an operation raises; empty when it raises none.
inline QString raisedBy(const std::function<void()> &operation)
{
    try {
        operation();
    } catch (const QraxError &e) {
        return e.message();
    }
    return {};
}

// Makes a special file of a kind ("fifo", "folder", else a dangling symbolic
// link) at a disc name, in place of what stood there.
inline void makeSpecial(const FixtureDisc &disc, const QString &name, const QString &kind)
{
    const QString real = disc.path() + QLatin1Char('/') + name;
    QDir().mkpath(QFileInfo(real).absolutePath());
    QFile::remove(real);
    const QByteArray path = QFile::encodeName(real);
    if (kind == QLatin1String("fifo"))
        QVERIFY(::mkfifo(path.constData(), 0644) == 0);
    else if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(real));
    else
        QVERIFY(::symlink("nowhere/at/all", path.constData()) == 0);
    DiscPath::clearCache();
}

// Runs in a folder as the working folder (the disc read from it) until it
// goes; the folder before comes back then.
class WorkingFolder {
public:
    explicit WorkingFolder(const QString &folder) : m_previous(QDir::currentPath())
    {
        m_entered = QDir::setCurrent(folder);
        DiscPath::clearCache();
    }
    ~WorkingFolder()
    {
        QDir::setCurrent(m_previous);
        DiscPath::clearCache();
    }
    WorkingFolder(const WorkingFolder &) = delete;
    WorkingFolder &operator=(const WorkingFolder &) = delete;
    bool entered() const { return m_entered; }

private:
    QString m_previous;
    bool m_entered = false;
};

// Asks a process to end, and kills it when it has not ended within 5 s; true
// when it ended when asked (or was not running).
inline bool stopProcess(QProcess &process)
{
    if (process.state() == QProcess::NotRunning) return true;
    process.terminate();
    if (process.waitForFinished(5000)) return true;
    process.kill();
    process.waitForFinished(5000);
    return false;
}
