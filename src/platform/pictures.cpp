#include "platform/pictures.h"

#include "platform/discpath.h"
#include "platform/drawsurface.h"
#include "platform/errors.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QThread>
#include <QThreadPool>
#include <QtEndian>
#include <cmath>

namespace {

// The largest picture taken from a disc: far above any picture of the design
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

void PictureItem::prepare()
{
    static quint64 s_generation = 0;
    m_generation = ++s_generation;
    if (picture.isNull()) {
        m_drawable = QImage();
        return;
    }
    if (!transparent) {
        m_drawable = picture.convertToFormat(QImage::Format_RGB32);
        return;
    }
    // Every pixel ends up either fully opaque or fully transparent (0), for
    // which the premultiplied and the plain form are the same bits: one pass
    // from the RGB32 picture into the drawable.
    const QImage source = picture.convertToFormat(QImage::Format_RGB32);
    const int w = source.width(), h = source.height();
    QImage keyed(w, h, QImage::Format_ARGB32_Premultiplied);
    if (source.isNull() || keyed.isNull()) {
        m_drawable = QImage();
        return;
    }
    const QRgb key = keyColour & 0x00FFFFFF;
    for (int y = 0; y < h; ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        auto *out = reinterpret_cast<QRgb *>(keyed.scanLine(y));
        for (int x = 0; x < w; ++x)
            out[x] = (in[x] & 0x00FFFFFF) == key ? 0u : (in[x] | 0xFF000000u);
    }
    m_drawable = keyed;
}

QRgb PictureItem::topLeft() const
{
    if (picture.isNull()) return qRgb(0, 0, 0);
    return picture.pixel(0, 0) | 0xFF000000u;
}

QRect PictureItem::solidRect() const
{
    if (m_solidGeneration == m_generation) return m_solid;
    m_solidGeneration = m_generation;
    m_solid = QRect();
    const int w = m_drawable.width(), h = m_drawable.height();
    if (m_drawable.format() != QImage::Format_ARGB32_Premultiplied) {
        m_solid = m_drawable.rect();
        return m_solid;
    }
    // Row by row, the run of pixels without a key above each column gives a
    // histogram; the largest rectangle under it, found with a stack of
    // rising bars, is the largest ending on that row.
    std::vector<int> height(static_cast<size_t>(w) + 1, 0);
    std::vector<int> rising;
    rising.reserve(static_cast<size_t>(w) + 1);
    qint64 best = 0;
    for (int y = 0; y < h; ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(m_drawable.constScanLine(y));
        for (int x = 0; x < w; ++x)
            height[static_cast<size_t>(x)] = row[x] ? height[static_cast<size_t>(x)] + 1 : 0;
        rising.clear();
        for (int x = 0; x <= w; ++x) {
            // The bar at w is 0 and ends every run.
            while (!rising.empty() &&
                   height[static_cast<size_t>(rising.back())] >= height[static_cast<size_t>(x)]) {
                const int bar = height[static_cast<size_t>(rising.back())];
                rising.pop_back();
                const int left = rising.empty() ? 0 : rising.back() + 1;
                const qint64 area = qint64(bar) * (x - left);
                if (area > best) {
                    best = area;
                    m_solid = QRect(left, y - bar + 1, x - left, bar);
                }
            }
            rising.push_back(x);
        }
    }
    return m_solid;
}

ImageList::ImageList(int count, QRgb keyColour, bool transparent)
{
    m_items.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        auto item = std::make_unique<PictureItem>();
        item->keyColour = keyColour;
        item->transparent = transparent;
        m_items.push_back(std::move(item));
    }
}

namespace {

// What LoadBitmap makes of an open file: the picture, or a null one when the
// file is refused or cannot be decoded.
QImage decodeBitmap(QIODevice &file)
{
    if (!bitmapHeaderFits(file)) return {};
    QImageReader reader(&file);
    reader.setAutoTransform(false);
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
    const auto decodeLater = [this](const QString &name, auto decode) {
        auto task = std::make_shared<std::packaged_task<QImage()>>(
            // The workers end before this does.
            [this, decode = std::move(decode)]() mutable {
                return m_cancelled ? QImage() : decode();
            });
        m_decoded.insert(name, task->get_future().share());
        m_workers.start([task] { (*task)(); });
    };
    for (const QString &name : names) {
        if (m_decoded.contains(name)) continue;
        // A file of a folder is read by the worker, one of a disc image here.
        if (const QString local = DiscPath::localFile(name); !local.isEmpty()) {
            decodeLater(name, [local] {
                QFile file(local);
                return file.open(QIODevice::ReadOnly) ? decodeBitmap(file) : QImage();
            });
            continue;
        }
        const std::unique_ptr<QIODevice> file = DiscPath::open(name);
        // Missing and large files are found again by the load.
        if (!file || file->size() > kMaxReadAhead) continue;
        decodeLater(name, [bytes = file->readAll()]() mutable {
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::ReadOnly);
            return decodeBitmap(buffer);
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

QImage ScaledForScreen(const QImage &picture, qreal dpr)
{
    const int factor = SurfaceScale::wholeFactor(dpr);
    if (picture.isNull() || (factor == 1 && dpr <= 1)) return picture;
    QImage scaled =
        picture.scaled(picture.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    const QSize device(static_cast<int>(std::ceil(picture.width() * dpr - 1e-6)),
                       static_cast<int>(std::ceil(picture.height() * dpr - 1e-6)));
    if (scaled.size() != device)
        scaled = scaled.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(dpr);
    return scaled;
}
