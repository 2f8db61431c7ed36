#include "platform/draw/drawsurface.h"

#include "platform/draw/serversteps.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// A black picture on zeroed memory from calloc: a block this large comes
// from the kernel already zeroed, so no pixel is written (and no page
// touched) until something is drawn.
QImage zeroedPicture(int width, int height)
{
    const qsizetype bytesPerLine = qsizetype(width) * 4;
    const size_t bytes = size_t(bytesPerLine) * size_t(std::max(height, 0));
    void *data = bytes ? std::calloc(bytes, 1) : nullptr;
    if (!data) return {};
    return QImage(
        static_cast<uchar *>(data), width, height, bytesPerLine, QImage::Format_RGB32,
        [](void *pixels) { std::free(pixels); }, data);
}

} // namespace

DrawSurface::DrawSurface(int width, int height, QWidget *parent)
    : QWidget(parent), m_steps(QRect(0, 0, width, height)), m_buffer(zeroedPicture(width, height)),
      m_front(zeroedPicture(width, height)), m_presenters(this)
{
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
    m_presenters.waitUntilRead();
    m_drawer.draw(m_buffer, m_steps.last(), m_stale);
    m_stale.clear();
}

void DrawSurface::beginDirect()
{
    syncBuffer();
    m_presenters.waitUntilRead();
    if (!m_direct) {
        // Keep the presented frame to compare with at the next present.
        std::memcpy(m_front.bits(), m_buffer.constBits(),
                    static_cast<size_t>(m_buffer.sizeInBytes()));
        m_direct = true;
        // This frame's steps start afresh.
        m_steps.forgetLast();
    }
    m_whole.assign(1, m_buffer.rect());
    flush(m_whole);
}

void DrawSurface::flush(const std::vector<QRect> &clip)
{
    m_presenters.waitUntilRead();
    m_drawer.draw(m_buffer, m_steps.current(), clip);
    // Kept to compare the next frame with.
    m_steps.keep();
}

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
        // Every pixel outside the changed part is covered by the same steps
        // as before and comes out the same. The same steps as before change
        // nothing and are not drawn.
        m_steps.changes(m_changed);
        if (m_changed.empty()) {
            m_steps.dropCurrent();
        } else if (drawOnServer()) {
            m_lastDirect = false;
            return;
        } else {
            // Only the changed part is drawn again: elsewhere the same steps
            // would give the same pixels.
            syncBuffer();
            m_steps.forgetLast();
            flush(m_changed);
        }
    }
    m_lastDirect = written;
    m_direct = false;
    if (!m_changed.empty()) show();
}

void DrawSurface::show()
{
    m_presenters.painted().frameChanged();
    Presenter &to = m_presenters.now();
    // Straight to the window, from a buffer the X server reads itself where
    // it can.
    if (!m_sharedBuffer) {
        QImage shared = to.sharedCopy(m_buffer);
        if (!shared.isNull()) {
            m_buffer = shared;
            m_sharedBuffer = true;
        }
    }
    to.present(m_buffer, m_changed);
}

bool DrawSurface::drawOnServer()
{
    // The buffer waits until its pixels are wanted.
    if (!drawStepsOnServer(m_steps.current(), m_changed, m_buffer.rect(), m_drawer,
                           m_presenters.now(), m_serverRects, m_serverCovered))
        return false;
    for (const QRect &r : m_changed)
        addChange(m_stale, r);
    // Past a few pieces the buffer is drawn whole when it is wanted.
    if (m_stale.size() > 32) m_stale.assign(1, m_buffer.rect());
    m_steps.replaceLast();
    m_presenters.painted().frameChanged();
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
    m_presenters.painted().paint(painter, event->region(), frontBuffer());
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
