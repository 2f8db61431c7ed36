// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/present/directpresent.h"

#include "platform/present/coverage.h"
#include "platform/present/qtxcb.h"

#include <QEvent>
#include <QImage>
#include <QWidget>
#include <QWindow>
#include <xcb/render.h>

// Puts a widget's pixels straight into its native X window and leaves to Qt's normal painting what
// other widgets cover. Each route first goes through prepare, which checks the window and the
// scale factor, and then splits its rectangles into m_direct and a covered region. present sends
// image pixels, through an enlarging stage when the factor is above 1. beginServerDrawing opens
// the other route, where fills and pictures kept on the server are drawn at the offset it stores
// in m_serverAt.
DirectPresenter::DirectPresenter(QWidget *widget) : QObject(widget), m_widget(widget) {}

void DirectPresenter::releaseContext()
{
    m_target.release();
    m_pictures.releaseWindow();
    m_stage.release();
    // The remembered fill colour was set in the gc used until now, so the next serverFill has to
    // send its colour again.
    m_fillSet = false;
}

void DirectPresenter::watch(QWindow *window)
{
    // An exposed window shows its backing store, which has not seen the
    // pixels put here: the widget is painted again whole.
    if (m_watched) m_watched->removeEventFilter(this);
    m_watched = window;
    window->installEventFilter(this);
    // This connection stays when another window is watched. The comparison keeps the end of an
    // older window from clearing the newer one; the context is released either way, and a later
    // prepare can take it again.
    connect(window, &QObject::destroyed, this, [this](QObject *gone) {
        if (gone == m_watched) m_watched = nullptr;
        releaseContext();
    });
}

bool DirectPresenter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watched && event->type() == QEvent::Expose) m_widget->update();
    return QObject::eventFilter(watched, event);
}

// Runs before every frame and returns early when the window is already held. On false nothing may
// be drawn directly.
bool DirectPresenter::prepare()
{
    if (!m_target.supported() || !m_widget->isVisible() || !presentsDirectly(m_widget))
        return false;
    QWidget *top = m_widget->window();
    if (top->testAttribute(Qt::WA_TranslucentBackground)) return false;
    QWindow *handle = top->windowHandle();
    if (!handle) return false;
    if (handle != m_watched) watch(handle);
    // Pictures kept on the server are enlarged by the factor they were made
    // for.
    const int factor = qRound(m_widget->devicePixelRatioF());
    if (factor != m_factor) {
        m_pictures.dropAll();
        releaseContext();
        m_factor = factor;
    }
    // A QWindow can get a new native window while the object stays the same, so the id is compared
    // as well as the pointer.
    const auto id = static_cast<quint32>(handle->winId());
    if (m_target.holds(id)) return true;
    releaseContext();
    return m_target.take(id);
}

QImage DirectPresenter::sharedCopy(const QImage &image)
{
    if (!m_shm.mayShare() || image.isNull() || !prepare()) return {};
    return m_shm.share(image);
}

// The server carries out requests after present has returned, so a shared picture's pixels must
// stay unchanged until this returns.
void DirectPresenter::waitUntilRead()
{
    m_shm.waitUntilRead();
}

void DirectPresenter::present(const QImage &image, const QRegion &region)
{
    m_rects.assign(region.begin(), region.end());
    present(image, m_rects);
}

// rects must not be m_direct itself, which is emptied before the rectangles are read.
void DirectPresenter::present(const QImage &image, const std::vector<QRect> &rects)
{
    m_lastDirect = false;
    const QRect bounds = m_widget->rect() & image.rect();
    m_direct.clear();
    QRegion toQt;
    // The order matters: prepare brings m_factor up to date before it is tested here. At factor 1
    // the pixels need neither server pictures nor a stage.
    const bool direct =
        image.format() == QImage::Format_RGB32 && prepare() &&
        (m_factor == 1 ||
         (m_pictures.prepare(m_target.window(), m_target.visual()) &&
          m_stage.prepare(image.size(), m_target.window(), m_pictures.windowFormat(), m_factor)));
    if (direct) {
        splitCovered(rects, bounds, toQt);
    } else {
        for (const QRect &rect : rects)
            toQt += rect & bounds;
    }
    // Comes before the early return, so a wholly covered or refused frame still gets painted by
    // Qt.
    if (!toQt.isEmpty()) m_widget->update(toQt);
    if (m_direct.empty()) return;
    putDirect(image, m_widget->mapTo(m_widget->window(), QPoint(0, 0)));
    xcb_flush(QtXcbConnection());
    m_lastDirect = true;
}

void DirectPresenter::putDirect(const QImage &image, QPoint at)
{
    // At 1 the rectangles go into the window, else into the stage, from
    // which they are drawn enlarged into the window.
    const bool enlarged = m_factor > 1;
    const quint32 drawable = enlarged ? m_stage.pixmap() : m_target.window();
    // In the stage a rectangle keeps its image coordinates; in the window it is moved by the
    // widget's offset. With the widget at (10, 20), a rectangle at (5, 5) goes to (5, 5) or (15,
    // 25).
    const QPoint put = enlarged ? QPoint() : at;
    const auto enlarge = [&](const QRect &r) {
        drawEnlarged(XCB_RENDER_PICT_OP_SRC, m_stage.picture(), m_pictures.windowPicture(), r,
                     onServer(r, at).topLeft(), m_factor);
    };
    if (m_shm.holds(image)) {
        // The server reads the rectangles from the shared picture.
        for (const QRect &r : m_direct)
            m_shm.put(drawable, m_target.gc(), image, r, put + r.topLeft());
        if (enlarged)
            for (const QRect &r : m_direct)
                enlarge(r);
        m_shm.markPuts();
        return;
    }
    for (const QRect &r : m_direct) {
        m_target.put(drawable, m_target.gc(), 24, image, r, put + r.topLeft());
        if (enlarged) enlarge(r);
    }
}

// The offset is added before scaling: a 30x10 rectangle at (5, 5) in a widget at (10, 20) becomes
// 60x20 at (30, 50) for factor 2.
QRect DirectPresenter::onServer(const QRect &rect, QPoint at) const
{
    return {(at + rect.topLeft()) * m_factor, rect.size() * m_factor};
}

void DirectPresenter::splitCovered(const std::vector<QRect> &rects, const QRect &bounds,
                                   QRegion &toQt)
{
    ::splitCovered(rects, bounds, coveredPart(m_widget), m_direct, toQt);
}

// On true, here holds the pieces that may be drawn, possibly none, and covered is left to the
// caller. On false both are empty.
bool DirectPresenter::beginServerDrawing(const std::vector<QRect> &rects, std::vector<QRect> &here,
                                         QRegion &covered)
{
    here.clear();
    covered = QRegion();
    if (!prepare() || !m_pictures.prepare(m_target.window(), m_target.visual())) return false;
    splitCovered(rects, m_widget->rect(), covered);
    here = m_direct;
    m_serverAt = m_widget->mapTo(m_widget->window(), QPoint(0, 0));
    m_pictures.beginFrame();
    return true;
}

// Does no clipping: rect must lie within the pieces from beginServerDrawing, or the fill goes over
// covering widgets.
void DirectPresenter::serverFill(const QRect &rect, quint32 raw)
{
    xcb_connection_t *c = QtXcbConnection();
    // The foreground stays set in the gc, so a run of fills in one colour sends it once. The flag
    // is needed because 0 is a colour too.
    if (!m_fillSet || m_fillRaw != raw) {
        xcb_change_gc(c, m_target.gc(), XCB_GC_FOREGROUND, &raw);
        m_fillRaw = raw;
        m_fillSet = true;
    }
    const QRect device = onServer(rect, m_serverAt);
    const xcb_rectangle_t r{static_cast<int16_t>(device.x()), static_cast<int16_t>(device.y()),
                            static_cast<uint16_t>(device.width()),
                            static_cast<uint16_t>(device.height())};
    xcb_poly_fill_rectangle(c, m_target.window(), m_target.gc(), 1, &r);
}

bool DirectPresenter::keptDraw(const QImage &image, const QRect &source, QPoint to, KeptDraw &draw)
{
    const QRect part = source & image.rect();
    if (part.isEmpty()) return false;
    // Clipping the source moves the target equally: a source starting at x -4 is cut to 0, so a
    // target x of 50 becomes 54 before the widget's offset is added.
    to += part.topLeft() - source.topLeft() + m_serverAt;
    const ServerPictures::Kept &kept = m_pictures.copyOf(image, m_target, m_factor);
    // Enlarged, the transform takes the window's pixels back to the
    // picture's: the source rectangle is given in enlarged coordinates.
    // Otherwise a kept picture of its own (keyed) is composited over, a
    // plain pixmap copied.
    const int f = m_factor;
    // Enlarging needs the render route even for a plain picture, as a copy cannot scale.
    const bool render = f > 1 || kept.picture;
    draw.render = render;
    draw.op =
        f > 1 && !kept.keyed ? quint8(XCB_RENDER_PICT_OP_SRC) : quint8(XCB_RENDER_PICT_OP_OVER);
    draw.source = render ? kept.picture : kept.pixmap;
    draw.target = render ? m_pictures.windowPicture() : m_target.window();
    draw.gc = render ? 0 : m_target.gc();
    draw.sx = static_cast<qint16>(part.x() * f);
    draw.sy = static_cast<qint16>(part.y() * f);
    draw.dx = static_cast<qint16>(to.x() * f);
    draw.dy = static_cast<qint16>(to.y() * f);
    draw.w = static_cast<quint16>(part.width() * f);
    draw.h = static_cast<quint16>(part.height() * f);
    return true;
}

void DirectPresenter::serverImage(const QImage &image, const QRect &source, QPoint to)
{
    KeptDraw draw;
    if (keptDraw(image, source, to, draw)) sendKeptDraw(draw);
}

// All or nothing: if part of the rectangle is covered, it returns false and out is unchanged.
// Otherwise the draws are appended to what out already holds.
bool DirectPresenter::keptDraws(const QImage &image, const QRect &rect, std::vector<KeptDraw> &out)
{
    std::vector<QRect> here;
    QRegion toQt;
    if (!beginServerDrawing({rect & image.rect()}, here, toQt) || !toQt.isEmpty()) return false;
    for (const QRect &r : here) {
        KeptDraw draw;
        if (keptDraw(image, r, r.topLeft(), draw)) out.push_back(draw);
    }
    // A picture sent just now reaches the server before any draw of it.
    xcb_flush(QtXcbConnection());
    return true;
}

// Image and widget share coordinates here, so each piece is drawn where it lies in the image.
// False means nothing was drawn and no repaint was requested, unlike present, which hands a
// refused frame to Qt.
bool DirectPresenter::presentKept(const QImage &image, const QRect &rect)
{
    std::vector<QRect> here;
    QRegion toQt;
    if (!beginServerDrawing({rect & image.rect()}, here, toQt)) return false;
    for (const QRect &r : here)
        serverImage(image, r, r.topLeft());
    endServerDrawing();
    if (!toQt.isEmpty()) m_widget->update(toQt);
    return true;
}

void DirectPresenter::endServerDrawing()
{
    // Pictures not drawn for a while are dropped from the server.
    m_pictures.endFrame();
    // xcb buffers requests; without the flush the finished frame could wait there unseen.
    xcb_flush(QtXcbConnection());
}
