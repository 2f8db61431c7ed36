#include "platform/pictures.h"

#include "platform/discpath.h"
#include "platform/drawsurface.h"
#include "platform/errors.h"

#include <QImageReader>
#include <cmath>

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
    const QString real = DiscPath::openable(name);
    if (real.isEmpty()) raiseCannotOpen(name);
    QImageReader reader(real);
    reader.setAutoTransform(false);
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
