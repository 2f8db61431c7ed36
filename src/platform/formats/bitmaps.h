#pragma once
// Bitmap files of the disc: loaded at once, or decoded ahead on worker
// threads while the caller goes on.
#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <atomic>
#include <future>

// Loads a bitmap from the disc; raises "Cannot open file %s" (the name as
// given) when it is missing or cannot be decoded, when its header promises
// more than 4096 x 4096 pixels (refused before decoding), or when a plain
// Windows bitmap holds fewer pixel rows than its header says.
QImage LoadBitmap(const QString &name);

// Bitmaps decoded while the caller goes on: the files named are looked up,
// read and decoded in the order given on worker threads (one fewer than the
// cores, at least one; a disc image's files are read here, as the image is
// read by one thread at a time). load(name) gives exactly what
// LoadBitmap(name) gives, errors included, and waits for the decoding when it
// has not ended yet; a name not given, or an image's file too large to read
// ahead, is loaded then.
class BitmapPrefetch {
public:
    explicit BitmapPrefetch(const QStringList &names);
    // Waits for the decoding still running; what has not started is dropped.
    ~BitmapPrefetch();
    BitmapPrefetch(const BitmapPrefetch &) = delete;
    BitmapPrefetch &operator=(const BitmapPrefetch &) = delete;

    QImage load(const QString &name);

private:
    struct Workers : QThreadPool {
        Workers();
    };
    std::atomic<bool> m_cancelled{false};
    QHash<QString, std::shared_future<QImage>> m_decoded;
    Workers m_workers;
};
