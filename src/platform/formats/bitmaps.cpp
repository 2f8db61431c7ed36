#include "platform/formats/bitmaps.h"

#include "platform/base/errors.h"
#include "platform/disc/discpath.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QThread>
#include <QThreadPool>
#include <QtEndian>
#include <optional>

namespace {

// The largest picture taken from a disc: far above any picture the views show
// (640x480), far below what would strain memory. A header that promises more
// is refused before anything is allocated for its pixels.
constexpr qint64 kMaxPixels = 4096 * 4096;

// What the header of a Windows bitmap promises, read before decoding: false
// when it promises more pixels than the limit, or more pixel data than the
// file holds (the decoder would leave the missing rows unset, or stop
// short of them in run-length data). Files that are
// no Windows bitmap are left to the decoder and its size check.
bool bitmapHeaderFits(QIODevice &file)
{
    const QByteArray head = file.peek(54);
    if (head.size() < 2 || !head.startsWith("BM")) return true;
    if (head.size() < 26) return false;
    const auto u16 = [&](int at) { return qFromLittleEndian<quint16>(head.constData() + at); };
    const auto u32 = [&](int at) { return qFromLittleEndian<quint32>(head.constData() + at); };
    const auto i32 = [&](int at) { return qFromLittleEndian<qint32>(head.constData() + at); };
    const quint32 offset = u32(10);
    const quint32 infoSize = u32(14);
    qint64 width, height, bits, compression = 0;
    if (infoSize == 12) {
        width = u16(18);
        height = u16(20);
        bits = u16(24);
    } else if (infoSize >= 40 && head.size() >= 54) {
        width = i32(18);
        height = qAbs(qint64(i32(22)));
        bits = u16(28);
        compression = u32(30);
    } else {
        return false;
    }
    if (width <= 0 || height <= 0 || width * height > kMaxPixels) return false;
    // Plain rows (and bit-field masks) must all be there, and so must the
    // run-length data of the size the header gives it.
    if (compression == 0 || compression == 3) {
        const qint64 stride = (width * bits + 31) / 32 * 4;
        if (qint64(offset) + stride * height > file.size()) return false;
    } else if (compression == 1 || compression == 2) {
        const quint32 dataSize = u32(34);
        if (dataSize == 0 || qint64(offset) + dataSize > file.size()) return false;
    }
    return true;
}

} // namespace

namespace {

// What LoadBitmap makes of an open file: the picture, or a null one when the
// file is refused or cannot be decoded.
QImage decodeBitmap(QIODevice &file)
{
    if (!bitmapHeaderFits(file)) return {};
    QImageReader reader(&file);
    reader.setAutoTransform(false);
    // A Windows bitmap goes to Qt's own decoder at once, which is what
    // looking at its content would choose: the format plugins (JPEG, ICO,
    // GIF) are then not loaded just to be asked.
    if (file.peek(2) == "BM") {
        reader.setFormat("bmp");
        reader.setAutoDetectImageFormat(false);
    }
    // Any other format: its header's size first, and the decoder's own limit
    // in megabytes for a format that states none.
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > kMaxPixels) return {};
    reader.setAllocationLimit(int(kMaxPixels * 4 / (1024 * 1024)));
    return reader.read();
}

// Files up to this size are read ahead whole; larger ones are left to the
// load itself, which refuses an oversized picture before reading its pixels.
constexpr qint64 kMaxReadAhead = 8 * 1024 * 1024;

} // namespace

QImage LoadBitmap(const QString &name)
{
    const std::unique_ptr<QIODevice> file = DiscPath::open(name);
    QImage image;
    if (file) image = decodeBitmap(*file);
    if (image.isNull()) raiseCannotOpen(name);
    return image;
}

BitmapPrefetch::Workers::Workers()
{
    // The caller keeps a core of its own.
    setMaxThreadCount(std::max(1, QThread::idealThreadCount() - 1));
}

BitmapPrefetch::BitmapPrefetch(const QStringList &names)
{
    // What each worker takes, in the order given: a file of a disc image is
    // read here, a file of a folder found and read by the worker.
    struct Job {
        QString name;
        std::optional<QByteArray> bytes;
        std::promise<QImage> decoded;
    };
    const int workers = std::max(1, m_workers.maxThreadCount());
    auto shares = std::make_shared<std::vector<std::vector<Job>>>(size_t(workers));
    const bool onImage = DiscPath::onImage();
    int next = 0;
    for (const QString &name : names) {
        if (m_decoded.contains(name)) continue;
        Job job{name, std::nullopt, {}};
        if (onImage) {
            const std::unique_ptr<QIODevice> file = DiscPath::open(name);
            // Missing and large files are found again by the load.
            if (!file || file->size() > kMaxReadAhead) continue;
            job.bytes = file->readAll();
        }
        m_decoded.insert(name, job.decoded.get_future().share());
        (*shares)[size_t(next)].push_back(std::move(job));
        next = (next + 1) % workers;
    }
    const auto decodeJob = [](Job &job) {
        if (job.bytes) {
            QBuffer buffer(&*job.bytes);
            buffer.open(QIODevice::ReadOnly);
            return decodeBitmap(buffer);
        }
        const QString local = DiscPath::localFile(job.name);
        QFile file(local);
        return !local.isEmpty() && file.open(QIODevice::ReadOnly) ? decodeBitmap(file) : QImage();
    };
    for (size_t w = 0; w < shares->size(); ++w) {
        if ((*shares)[w].empty()) continue;
        // The workers end before this does.
        m_workers.start([this, shares, w, decodeJob] {
            for (Job &job : (*shares)[w]) {
                QImage image;
                try {
                    if (!m_cancelled) image = decodeJob(job);
                } catch (...) {
                    image = QImage();
                }
                job.decoded.set_value(std::move(image));
            }
        });
    }
}

BitmapPrefetch::~BitmapPrefetch()
{
    m_cancelled = true;
    m_workers.waitForDone();
}

QImage BitmapPrefetch::load(const QString &name)
{
    const auto found = m_decoded.constFind(name);
    if (found == m_decoded.constEnd()) return LoadBitmap(name);
    QImage image = found->get();
    if (image.isNull()) raiseCannotOpen(name);
    return image;
}
