#include "platform/draw/drawsurface.h"

#include "platform/present/directpresent.h"
#include "platform/draw/pictures.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace SurfaceScale {

namespace {
constexpr qreal kEpsilon = 1e-6;
}

int deviceToSurface(int device, qreal dpr)
{
    return static_cast<int>(std::floor((device + 0.5) / dpr + kEpsilon));
}

int surfaceToDevice(int surface, qreal dpr)
{
    return static_cast<int>(std::ceil(surface * dpr - 0.5 - kEpsilon));
}

QPoint fromWidget(QPointF position, qreal dpr)
{
    // Qt hands over the top-left corner of the device pixel under the
    // pointer, divided by the ratio.
    const auto device = [dpr](qreal logical) {
        return static_cast<int>(std::floor(logical * dpr + kEpsilon));
    };
    return {deviceToSurface(device(position.x()), dpr), deviceToSurface(device(position.y()), dpr)};
}

int wholeFactor(qreal dpr)
{
    return std::max(1, static_cast<int>(std::ceil(dpr - kEpsilon)));
}

} // namespace SurfaceScale

DrawSurface::DrawSurface(int width, int height, QWidget *parent)
    : QWidget(parent), m_buffer(width, height, QImage::Format_RGB32),
      m_front(width, height, QImage::Format_RGB32), m_presenter(new DirectPresenter(this))
{
    m_buffer.fill(0);
    m_front.fill(0);
    setFixedSize(width, height);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

bool DrawSurface::canDraw() const
{
    return isVisible() && !m_buffer.isNull();
}

QImage &DrawSurface::backBuffer()
{
    beginDirect();
    return m_buffer;
}

const QImage &DrawSurface::frontBuffer()
{
    // Between presents the back buffer holds the presented frame, unless it
    // is being written directly.
    if (m_direct) return m_front;
    syncBuffer();
    return m_buffer;
}

void DrawSurface::syncBuffer()
{
    if (m_stale.empty()) return;
    // The last frame's steps draw every pixel from scratch (see
    // drawOnServer()): drawn again where the server drew them, they give
    // the buffer the frame shown.
    m_presenter->waitUntilRead();
    drawSteps(m_lastOps, m_stale);
    m_stale.clear();
}

void DrawSurface::beginDirect()
{
    syncBuffer();
    m_presenter->waitUntilRead();
    if (!m_direct) {
        // Keep the presented frame to compare with at the next present.
        std::memcpy(m_front.bits(), m_buffer.constBits(),
                    static_cast<size_t>(m_buffer.sizeInBytes()));
        m_direct = true;
        // This frame's steps start afresh.
        m_lastOps.clear();
    }
    m_whole.assign(1, m_buffer.rect());
    flush(m_whole);
}

bool DrawSurface::Op::sameAs(const Op &other) const
{
    return kind == other.kind && raw == other.raw && item == other.item &&
           generation == other.generation && at == other.at && rect == other.rect;
}

void DrawSurface::fill(quint32 raw)
{
    Op op;
    op.kind = Op::Fill;
    op.raw = raw;
    op.rect = m_buffer.rect();
    m_ops.push_back(std::move(op));
}

void DrawSurface::copyKeyed(const QImage &surface)
{
    if (surface.isNull()) return;
    Op op;
    op.kind = Op::Copy;
    op.surface = surface;
    op.generation = static_cast<quint64>(surface.cacheKey());
    op.rect = surface.rect() & m_buffer.rect();
    m_ops.push_back(std::move(op));
}

void DrawSurface::draw(const PictureItem *item, int x, int y)
{
    if (!item || item->drawable().isNull()) return;
    const QRect rect = QRect(QPoint(x, y), item->drawable().size()) & m_buffer.rect();
    if (rect.isEmpty()) return;
    Op op;
    op.kind = Op::Picture;
    op.item = item;
    // The picture as drawn now, should the item be prepared anew before the
    // step is drawn again.
    op.surface = item->drawable();
    op.solid = item->solidRect().translated(x, y) & rect;
    op.generation = item->generation();
    op.at = QPoint(x, y);
    op.rect = rect;
    m_ops.push_back(std::move(op));
}

namespace {

// Cuts `hole` out of each piece; what is left of a piece is at most four
// rectangles around the hole.
void cutOut(std::vector<QRect> &pieces, const QRect &hole)
{
    for (size_t i = 0; i < pieces.size();) {
        const QRect p = pieces[i];
        const QRect h = p & hole;
        if (h.isEmpty()) {
            ++i;
            continue;
        }
        pieces[i] = pieces.back();
        pieces.pop_back();
        if (h.top() > p.top()) pieces.emplace_back(p.left(), p.top(), p.width(), h.top() - p.top());
        if (h.bottom() < p.bottom())
            pieces.emplace_back(p.left(), h.bottom() + 1, p.width(), p.bottom() - h.bottom());
        if (h.left() > p.left())
            pieces.emplace_back(p.left(), h.top(), h.left() - p.left(), h.height());
        if (h.right() < p.right())
            pieces.emplace_back(h.right() + 1, h.top(), p.right() - h.right(), h.height());
        // The pieces put at the end lie outside the hole: no need to look
        // at them again, but the one moved into place i must be.
    }
}

} // namespace

bool DrawSurface::surfaceHasKey(const QImage &src)
{
    // Whether a surface holds key pixels at all is worked out once per
    // picture.
    if (src.cacheKey() != m_keyScanKey) {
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
    return m_keyScanHasKey;
}

QRect DrawSurface::solidPart(const Op &op)
{
    switch (op.kind) {
    case Op::Fill: return op.rect;
    case Op::Copy:
        return op.surface.format() == QImage::Format_RGB32 && !surfaceHasKey(op.surface) ? op.rect
                                                                                         : QRect();
    case Op::Picture: return op.solid;
    }
    return {};
}

void DrawSurface::flush(const std::vector<QRect> &clip)
{
    m_presenter->waitUntilRead();
    drawSteps(m_ops, clip);
    // Kept to compare the next frame with; their pictures stay alive with
    // the items that own them.
    m_lastOps.insert(m_lastOps.end(), std::make_move_iterator(m_ops.begin()),
                     std::make_move_iterator(m_ops.end()));
    m_ops.clear();
}

void DrawSurface::drawSteps(const std::vector<Op> &ops, const std::vector<QRect> &clip)
{
    // A step's pixels under the solid part of a step drawn later would only
    // be overwritten: they are left out.
    m_opaqueSteps.clear();
    m_solids.resize(ops.size());
    for (size_t i = 0; i < ops.size(); ++i) {
        m_solids[i] = solidPart(ops[i]);
        if (!m_solids[i].isEmpty()) m_opaqueSteps.push_back(i);
    }
    for (size_t i = 0; i < ops.size(); ++i) {
        const Op &op = ops[i];
        for (const QRect &r : clip) {
            const QRect part = r & op.rect;
            if (part.isEmpty()) continue;
            m_pieces.assign(1, part);
            for (auto j = std::upper_bound(m_opaqueSteps.begin(), m_opaqueSteps.end(), i);
                 j != m_opaqueSteps.end() && !m_pieces.empty(); ++j)
                if (m_solids[*j].intersects(part)) cutOut(m_pieces, m_solids[*j]);
            for (const QRect &piece : m_pieces) {
                switch (op.kind) {
                case Op::Fill: drawFill(op.raw, piece); break;
                case Op::Copy: drawCopy(op.surface, piece); break;
                case Op::Picture: drawPicture(op.surface, op.at, m_solids[i], piece); break;
                }
            }
        }
    }
}

void DrawSurface::drawFill(quint32 raw, const QRect &part)
{
    const quint32 value = raw | 0xFF000000u;
    const qsizetype stride = m_buffer.bytesPerLine();
    uchar *bits = m_buffer.bits();
    for (int y = part.top(); y <= part.bottom(); ++y) {
        auto *d = reinterpret_cast<quint32 *>(bits + y * stride);
        std::fill(d + part.left(), d + part.right() + 1, value);
    }
}

void DrawSurface::drawCopy(const QImage &surface, const QRect &part)
{
    const QImage src = surface.format() == QImage::Format_RGB32
                           ? surface
                           : surface.convertToFormat(QImage::Format_RGB32);
    // Without key pixels, rows are copied whole.
    const bool keyed = surfaceHasKey(src);
    const QRect r = part & src.rect();
    const qsizetype stride = m_buffer.bytesPerLine();
    uchar *bits = m_buffer.bits();
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const auto *s = reinterpret_cast<const quint32 *>(src.constScanLine(y));
        auto *d = reinterpret_cast<quint32 *>(bits + y * stride);
        if (!keyed) {
            std::memcpy(d + r.left(), s + r.left(), static_cast<size_t>(r.width()) * 4);
            continue;
        }
        for (int x = r.left(); x <= r.right(); ++x)
            d[x] = (s[x] & 0x00FFFFFFu) ? s[x] : d[x];
    }
}

void DrawSurface::drawPicture(const QImage &img, QPoint at, const QRect &solid, const QRect &part)
{
    // The part of the picture inside `part`, in picture coordinates.
    const QRect r = part.translated(-at) & img.rect();
    if (r.isEmpty()) return;
    // The part without key pixels is copied row by row.
    const QRect copied = solid.translated(-at) & r;
    const qsizetype stride = m_buffer.bytesPerLine();
    uchar *bits = m_buffer.bits();
    for (int row = r.top(); row <= r.bottom(); ++row) {
        const auto *s = reinterpret_cast<const quint32 *>(img.constScanLine(row));
        auto *d = reinterpret_cast<quint32 *>(bits + (at.y() + row) * stride) + at.x();
        // Key pixels were made fully transparent (0) when prepared.
        const auto keyed = [&](int from, int to) {
            for (int col = from; col <= to; ++col)
                d[col] = s[col] ? s[col] : d[col];
        };
        if (copied.isEmpty() || row < copied.top() || row > copied.bottom()) {
            keyed(r.left(), r.right());
            continue;
        }
        keyed(r.left(), copied.left() - 1);
        std::memcpy(d + copied.left(), s + copied.left(), static_cast<size_t>(copied.width()) * 4);
        keyed(copied.right() + 1, r.right());
    }
}

void DrawSurface::drawText(int x, int y, const QString &text, const QFont &font, QRgb colour)
{
    beginDirect();
    QFont plain = font;
    plain.setStyleStrategy(QFont::NoAntialias);
    QPainter painter(&m_buffer);
    painter.setFont(plain);
    painter.setPen(QColor::fromRgb(colour));
    painter.drawText(QPoint(x, y + QFontMetrics(plain).ascent()), text);
}

namespace {

qint64 area(const QRect &r)
{
    return qint64(r.width()) * r.height();
}

// Adds a changed rectangle, joined with each one it overlaps whose joint box
// costs no more pixels than the two apart: a moving picture's old and new
// place become one rectangle, and a frame a few rectangles, not the many
// slivers an exact region would cut them into. Rectangles may still
// overlap: drawing a frame's steps twice over a pixel gives the same pixel.
void addChange(std::vector<QRect> &rects, QRect r)
{
    if (r.isEmpty()) return;
    for (size_t i = 0; i < rects.size();) {
        const QRect joint = rects[i] | r;
        if (rects[i].intersects(r) && area(joint) <= area(rects[i]) + area(r)) {
            r = joint;
            rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(i));
            i = 0;
        } else {
            ++i;
        }
    }
    rects.push_back(r);
}

} // namespace

QRegion DrawSurface::lastChange() const
{
    QRegion region;
    for (const QRect &r : m_changed)
        region += r;
    return region;
}

void DrawSurface::present()
{
    ++m_presents;
    m_changed.clear();
    const bool written = m_direct;
    if (written || m_lastDirect) {
        // Written outside the recorded steps, this frame or the one before:
        // the steps do not tell what is in the buffer, so compare it whole.
        beginDirect();
        compareRows();
    } else {
        // Steps that differ from the previous frame's step at the same place
        // in the order change their old and their new rectangle; every other
        // pixel is covered by the same steps as before and comes out the
        // same. The same steps as before change nothing and are not drawn.
        const size_t n = std::max(m_ops.size(), m_lastOps.size());
        for (size_t i = 0; i < n; ++i) {
            const Op *now = i < m_ops.size() ? &m_ops[i] : nullptr;
            const Op *before = i < m_lastOps.size() ? &m_lastOps[i] : nullptr;
            if (now && before && now->sameAs(*before)) continue;
            if (now) addChange(m_changed, now->rect);
            if (before) addChange(m_changed, before->rect);
        }
        if (m_changed.empty()) {
            m_ops.clear();
        } else if (drawOnServer()) {
            m_lastDirect = false;
            return;
        } else {
            // Only the changed part is drawn again: elsewhere the same steps
            // would give the same pixels.
            syncBuffer();
            m_lastOps.clear();
            flush(m_changed);
        }
    }
    m_lastDirect = written;
    m_direct = false;
    if (m_changed.empty()) return;
    m_upscaledStale = true;
    // At fractional scales a pixel's smoothing reaches into its neighbours.
    const qreal dpr = devicePixelRatioF();
    if (std::abs(dpr - SurfaceScale::wholeFactor(dpr)) >= 1e-6) {
        QRegion grown;
        for (const QRect &r : m_changed)
            grown += r.adjusted(-1, -1, 1, 1);
        update(grown);
    } else if (SurfaceScale::wholeFactor(dpr) == 1) {
        // One buffer pixel per screen pixel: straight to the window, from a
        // buffer the X server reads itself where it can.
        if (!m_sharedBuffer) {
            QImage shared = m_presenter->sharedCopy(m_buffer);
            if (!shared.isNull()) {
                m_buffer = shared;
                m_sharedBuffer = true;
            }
        }
        m_presenter->present(m_buffer, m_changed);
    } else {
        update(lastChange());
    }
}

bool DrawSurface::drawOnServer()
{
    // Frames whose first step covers the whole buffer with solid pixels do
    // not depend on what was there before: the X server can draw their
    // changed part from the steps alone, from the pictures it keeps, while
    // the buffer waits until its pixels are wanted. Keyed copies are left
    // to the buffer, and so is every scale but one buffer pixel per screen
    // pixel.
    if (m_ops.empty() || solidPart(m_ops.front()) != m_buffer.rect() || devicePixelRatioF() != 1.0)
        return false;
    // Pictures of a size no design calls for stay with the buffer too: the
    // server might refuse to keep them.
    constexpr int kLargest = 2048;
    const auto tooLarge = [](const QImage &image) {
        return image.width() > kLargest || image.height() > kLargest;
    };
    for (const Op &op : m_ops) {
        if (op.kind == Op::Copy && (solidPart(op).isEmpty() || tooLarge(op.surface))) return false;
        if (op.kind == Op::Picture && tooLarge(op.surface)) return false;
    }
    if (!m_presenter->beginServerDrawing(m_changed, m_serverRects, m_serverCovered)) return false;
    for (const QRect &r : m_serverRects) {
        for (const Op &op : m_ops) {
            const QRect part = r & op.rect;
            if (part.isEmpty()) continue;
            switch (op.kind) {
            case Op::Fill: m_presenter->serverFill(part, op.raw); break;
            case Op::Copy: m_presenter->serverImage(op.surface, part, part.topLeft()); break;
            case Op::Picture:
                m_presenter->serverImage(op.surface, part.translated(-op.at), part.topLeft());
                break;
            }
        }
    }
    m_presenter->endServerDrawing();
    for (const QRect &r : m_changed)
        addChange(m_stale, r);
    // Past a few pieces the buffer is drawn whole when it is wanted.
    if (m_stale.size() > 32) m_stale.assign(1, m_buffer.rect());
    m_lastOps = std::move(m_ops);
    m_ops.clear();
    m_upscaledStale = true;
    if (!m_serverCovered.isEmpty()) update(m_serverCovered);
    return true;
}

void DrawSurface::compareRows()
{
    // Rows are compared with the frame shown before (kept when direct writing
    // began); runs of changed rows become one rectangle each, from the
    // leftmost to the rightmost changed pixel of the run.
    const int w = m_buffer.width(), h = m_buffer.height();
    const size_t rowBytes = static_cast<size_t>(w) * 4;
    int bandTop = -1, bandLeft = w, bandRight = -1;
    const auto closeBand = [&](int bottom) {
        if (bandTop < 0) return;
        m_changed.push_back(QRect(bandLeft, bandTop, bandRight - bandLeft + 1, bottom - bandTop));
        bandTop = -1;
        bandLeft = w;
        bandRight = -1;
    };
    for (int y = 0; y < h; ++y) {
        const auto *back = reinterpret_cast<const quint32 *>(m_buffer.constScanLine(y));
        const auto *front = reinterpret_cast<const quint32 *>(m_front.constScanLine(y));
        if (std::memcmp(back, front, rowBytes) == 0) {
            closeBand(y);
            continue;
        }
        int left = 0, right = w - 1;
        while (back[left] == front[left])
            ++left;
        while (back[right] == front[right])
            --right;
        if (bandTop < 0) bandTop = y;
        bandLeft = std::min(bandLeft, left);
        bandRight = std::max(bandRight, right);
    }
    closeBand(h);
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
        const QImage &shown = frontBuffer();
        for (const QRect &r : event->region())
            painter.drawImage(r, shown, r);
        return;
    }
    // Fractional factors: crisp up to the next whole factor, then one smooth
    // step down, so edges stay sharp and no column is wider than another.
    if (m_upscaledStale || m_upscaled.size() != m_buffer.size() * factor) {
        m_upscaled = frontBuffer().scaled(m_buffer.size() * factor, Qt::IgnoreAspectRatio,
                                          Qt::FastTransformation);
        m_upscaledStale = false;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.setClipRegion(event->region());
    painter.drawImage(rect(), m_upscaled);
}

QPoint DrawSurface::surfacePoint(const QMouseEvent *event) const
{
    return SurfaceScale::fromWidget(event->position(), devicePixelRatioF());
}

void DrawSurface::mouseMoveEvent(QMouseEvent *event)
{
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
