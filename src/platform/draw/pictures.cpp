#include "platform/draw/pictures.h"

#include "platform/present/surfacescale.h"

#include <cmath>

void PictureItem::prepare()
{
    static quint64 s_generation = 0;
    m_generation = ++s_generation;
    m_prepared = picture;
    m_preparedKeyed = transparent;
    m_preparedKey = keyColour & 0x00FFFFFF;
    m_drawable = QImage();
    m_made = m_prepared.isNull();
}

const QImage &PictureItem::drawable() const
{
    if (m_made) return m_drawable;
    m_made = true;
    // The picture is shared with `picture`; no pixel is copied here.
    const QImage source = m_prepared.convertToFormat(QImage::Format_RGB32);
    if (!m_preparedKeyed) {
        m_drawable = source;
        return m_drawable;
    }
    // Every pixel ends up either fully opaque or fully transparent (0), for
    // which the premultiplied and the plain form are the same bits: one pass
    // from the RGB32 picture into the drawable.
    const int w = source.width(), h = source.height();
    QImage keyed(w, h, QImage::Format_ARGB32_Premultiplied);
    if (source.isNull() || keyed.isNull()) return m_drawable;
    const QRgb key = m_preparedKey;
    for (int y = 0; y < h; ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        auto *out = reinterpret_cast<QRgb *>(keyed.scanLine(y));
        for (int x = 0; x < w; ++x)
            out[x] = (in[x] & 0x00FFFFFF) == key ? 0u : (in[x] | 0xFF000000u);
    }
    m_drawable = keyed;
    return m_drawable;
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
    const QImage &image = drawable();
    const int w = image.width(), h = image.height();
    if (image.format() != QImage::Format_ARGB32_Premultiplied) {
        m_solid = image.rect();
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
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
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
