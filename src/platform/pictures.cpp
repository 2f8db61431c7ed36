#include "platform/pictures.h"

#include "platform/discpath.h"
#include "platform/drawsurface.h"
#include "platform/errors.h"

#include <QImageReader>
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
    // which the premultiplied and the plain form are the same bits: one
    // conversion, then one pass over the pixels.
    QImage keyed = picture.convertToFormat(QImage::Format_RGB32);
    keyed.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
    const QRgb key = keyColour & 0x00FFFFFF;
    for (int y = 0; y < keyed.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(keyed.scanLine(y));
        for (int x = 0; x < keyed.width(); ++x)
            line[x] = (line[x] & 0x00FFFFFF) == key ? 0u : (line[x] | 0xFF000000u);
    }
    m_drawable = keyed;
}

QRgb PictureItem::topLeft() const
{
    if (picture.isNull()) return qRgb(0, 0, 0);
    return picture.pixel(0, 0) | 0xFF000000u;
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

QImage LoadBitmap(const QString &name)
{
    const std::unique_ptr<QIODevice> file = DiscPath::open(name);
    if (!file || !bitmapHeaderFits(*file)) raiseCannotOpen(name);
    QImageReader reader(file.get());
    reader.setAutoTransform(false);
    // Any other format: its header's size first, and the decoder's own limit
    // in megabytes for a format that states none.
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > kMaxPixels) raiseCannotOpen(name);
    reader.setAllocationLimit(int(kMaxPixels * 4 / (1024 * 1024)));
    QImage image = reader.read();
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
