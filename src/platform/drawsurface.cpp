/*
 * Keeps a frame in two RGB32 images: drawing calls change only the back buffer, and nothing shows
 * until present() copies the differing pixels to the front image and schedules a repaint of them.
 * paintEvent reads the front image alone, directly at whole screen ratios and through an enlarged
 * copy at fractional ones. The scale functions tie buffer pixels to device pixels, and mouse
 * positions pass through them so that the signals carry buffer coordinates.
 */
#include "platform/drawsurface.h"

#include "platform/pictures.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <cmath>
#include <cstring>

namespace SurfaceScale {

namespace {
constexpr qreal kEpsilon = 1e-6;
}

// A device pixel belongs to the buffer pixel its centre falls in. At 1.5, device pixels 1 and 2
// have centres at 1.0 and 1.67 and both give 1. The epsilon keeps a centre lying exactly on an
// edge from slipping to the pixel before through rounding.
int deviceToSurface(int device, qreal dpr)
{
    return static_cast<int>(std::floor((device + 0.5) / dpr + kEpsilon));
}

// The first device pixel whose centre is at or past the left edge of the buffer pixel, which makes
// it the counterpart of deviceToSurface: at 1.5, buffer pixel 1 starts at device pixel 1 and
// buffer pixel 2 at 3.
int surfaceToDevice(int surface, qreal dpr)
{
    return static_cast<int>(std::ceil(surface * dpr - 0.5 - kEpsilon));
}

QPoint fromWidget(QPointF position, qreal dpr)
{
    // Qt hands over the top-left corner of the device pixel under the
    // pointer, divided by the ratio.
    const auto device = [dpr](qreal logical) {
        // Multiplying back can land just under the whole number, and the floor would then name the
        // pixel before; the epsilon prevents that.
        return static_cast<int>(std::floor(logical * dpr + kEpsilon));
    };
    return {deviceToSurface(device(position.x()), dpr), deviceToSurface(device(position.y()), dpr)};
}

int wholeFactor(qreal dpr)
{
    // The ratio rounded up, at least 1: 1.5 gives 2. The epsilon keeps a 2 with a tiny rounding
    // error from becoming 3.
    return std::max(1, static_cast<int>(std::ceil(dpr - kEpsilon)));
}

} // namespace SurfaceScale

DrawSurface::DrawSurface(int width, int height, QWidget *parent)
    : QWidget(parent), m_buffer(width, height, QImage::Format_RGB32),
      m_front(width, height, QImage::Format_RGB32)
{
    m_buffer.fill(0);
    m_front.fill(0);
    // One logical unit of the widget is one buffer pixel; painting, update regions and mouse
    // mapping all rely on it.
    setFixedSize(width, height);
    // Without tracking, moves would arrive only while a button is held.
    setMouseTracking(true);
    // Qt no longer clears the background, so paintEvent has to cover the whole region it is given.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

bool DrawSurface::canDraw() const
{
    return isVisible() && !m_buffer.isNull();
}

void DrawSurface::fill(quint32 raw)
{
    m_buffer.fill(raw | 0xFF000000u);
}

void DrawSurface::copyKeyed(const QImage &surface)
{
    if (surface.isNull()) return;
    const QImage src = surface.format() == QImage::Format_RGB32
                           ? surface
                           : surface.convertToFormat(QImage::Format_RGB32);
    const int w = std::min(src.width(), m_buffer.width());
    const int h = std::min(src.height(), m_buffer.height());
    // Whether the surface holds key pixels at all is worked out once per
    // picture; without any, rows are copied whole.
    if (src.cacheKey() != m_keyScanKey) {
        // The key changes when the picture is modified through QImage, so a redrawn surface is
        // scanned again. The scan ends at the first key pixel.
        m_keyScanKey = src.cacheKey();
        m_keyScanHasKey = false;
        for (int y = 0; y < src.height() && !m_keyScanHasKey; ++y) {
            const auto *s = reinterpret_cast<const quint32 *>(src.constScanLine(y));
            for (int x = 0; x < src.width(); ++x)
                if (!(s[x] & 0x00FFFFFFu)) {
                    m_keyScanHasKey = true;
                    break;
                }
        }
    }
    for (int y = 0; y < h; ++y) {
        const auto *s = reinterpret_cast<const quint32 *>(src.constScanLine(y));
        auto *d = reinterpret_cast<quint32 *>(m_buffer.scanLine(y));
        if (!m_keyScanHasKey) {
            std::memcpy(d, s, static_cast<size_t>(w) * 4);
            continue;
        }
        // The top byte is ignored: 0xFF000000 counts as a key pixel too and leaves the buffer's
        // pixel as it was.
        for (int x = 0; x < w; ++x)
            d[x] = (s[x] & 0x00FFFFFFu) ? s[x] : d[x];
    }
}

void DrawSurface::draw(const PictureItem *item, int x, int y)
{
    if (!item) return;
    const QImage &img = item->drawable();
    if (img.isNull()) return;
    // The visible range in picture coordinates. With x = -3 and a picture 10 wide, columns 3 to 9
    // remain and land on buffer columns 0 to 6. A picture wholly outside gives an empty range.
    const int sx = std::max(0, -x), sy = std::max(0, -y);
    const int ex = std::min(img.width(), m_buffer.width() - x);
    const int ey = std::min(img.height(), m_buffer.height() - y);
    if (sx >= ex || sy >= ey) return;
    // Here the whole 32-bit value decides, not just the colour: opaque black, 0xFF000000, is
    // drawn, while copyKeyed would leave it out.
    const bool keyed = img.format() != QImage::Format_RGB32;
    for (int row = sy; row < ey; ++row) {
        const auto *s = reinterpret_cast<const quint32 *>(img.constScanLine(row));
        auto *d = reinterpret_cast<quint32 *>(m_buffer.scanLine(y + row)) + x;
        if (!keyed) {
            std::memcpy(d + sx, s + sx, static_cast<size_t>(ex - sx) * 4);
            continue;
        }
        // Key pixels were made fully transparent (0) when prepared.
        for (int col = sx; col < ex; ++col)
            d[col] = s[col] ? s[col] : d[col];
    }
}

void DrawSurface::drawText(int x, int y, const QString &text, const QFont &font, QRgb colour)
{
    QFont plain = font;
    plain.setStyleStrategy(QFont::NoAntialias);
    QPainter painter(&m_buffer);
    painter.setFont(plain);
    painter.setPen(QColor::fromRgb(colour));
    // QPainter takes the baseline, so the ascent is added to make y the top of the text.
    painter.drawText(QPoint(x, y + QFontMetrics(plain).ascent()), text);
}

void DrawSurface::present()
{
    // Counts every call, including those that find nothing changed.
    ++m_presents;
    // Rows are compared with the frame shown before; runs of changed rows
    // become one rectangle each, from the leftmost to the rightmost changed
    // pixel of the run, and only those reach the window.
    const int w = m_buffer.width(), h = m_buffer.height();
    const size_t rowBytes = static_cast<size_t>(w) * 4;
    QRegion changed;
    int bandTop = -1, bandLeft = w, bandRight = -1;
    // Ends the open run, if there is one; `bottom` is the first row after it. Rows 5 to 7 with
    // changes spanning columns 8 to 20 give a rectangle at 8, 5 of size 13 x 3.
    const auto closeBand = [&](int bottom) {
        if (bandTop < 0) return;
        changed += QRect(bandLeft, bandTop, bandRight - bandLeft + 1, bottom - bandTop);
        bandTop = -1;
        bandLeft = w;
        bandRight = -1;
    };
    for (int y = 0; y < h; ++y) {
        const auto *back = reinterpret_cast<const quint32 *>(m_buffer.constScanLine(y));
        auto *front = reinterpret_cast<quint32 *>(m_front.scanLine(y));
        if (std::memcmp(back, front, rowBytes) == 0) {
            closeBand(y);
            continue;
        }
        // Neither scan needs a bounds check: the rows differ, so each stops at a differing pixel
        // at the latest.
        int left = 0, right = w - 1;
        while (back[left] == front[left])
            ++left;
        while (back[right] == front[right])
            --right;
        std::memcpy(front + left, back + left, static_cast<size_t>(right - left + 1) * 4);
        if (bandTop < 0) bandTop = y;
        bandLeft = std::min(bandLeft, left);
        bandRight = std::max(bandRight, right);
    }
    // A run reaching the last row has no unchanged row after it to close it.
    closeBand(h);
    m_lastChange = changed;
    if (changed.isEmpty()) return;
    m_upscaledStale = true;
    // At fractional scales a pixel's smoothing reaches into its neighbours.
    const qreal dpr = devicePixelRatioF();
    if (std::abs(dpr - SurfaceScale::wholeFactor(dpr)) >= 1e-6) {
        QRegion grown;
        for (const QRect &r : changed)
            grown += r.adjusted(-1, -1, 1, 1);
        update(grown);
    } else {
        update(changed);
    }
}

void DrawSurface::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const qreal dpr = devicePixelRatioF();
    const int factor = SurfaceScale::wholeFactor(dpr);
    if (std::abs(dpr - factor) < 1e-6) {
        // Whole factors: every buffer pixel becomes a square of screen pixels.
        // The widget's coordinates are the buffer's.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        for (const QRect &r : event->region())
            painter.drawImage(r, m_front, r);
        return;
    }
    // Fractional factors: crisp up to the next whole factor, then one smooth
    // step down, so edges stay sharp and no column is wider than another.
    if (m_upscaledStale || m_upscaled.size() != m_front.size() * factor) {
        m_upscaled =
            m_front.scaled(m_front.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        m_upscaledStale = false;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // The whole picture is drawn each time; the clip limits it to what needs repainting.
    painter.setClipRegion(event->region());
    painter.drawImage(rect(), m_upscaled);
}

QPoint DrawSurface::surfacePoint(const QMouseEvent *event) const
{
    return SurfaceScale::fromWidget(event->position(), devicePixelRatioF());
}

void DrawSurface::mouseMoveEvent(QMouseEvent *event)
{
    // While a button is held, moves also arrive from outside the widget, so the coordinates may be
    // negative or past the buffer's edge.
    const QPoint p = surfacePoint(event);
    emit mouseMoved(p.x(), p.y());
}

void DrawSurface::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = surfacePoint(event);
    m_click.press(event);
    emit mousePressed(event->button(), p.x(), p.y());
}

void DrawSurface::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_click.release(event, rect())) emit clicked();
}
