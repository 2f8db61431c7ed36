// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/present/directpresent.h"

#include "platform/present/qtxcb.h"

#include <QEvent>
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <cstring>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/render.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

namespace {

// Whether a window of this depth takes RGB32 rows as they are: 32 bits per
// pixel, least significant byte first, red, green and blue in the bytes
// QImage keeps them in.
bool takesRgb32(xcb_connection_t *c, uint8_t depth, xcb_visualid_t visual)
{
    // Each check can only refuse. A visual that no screen lists falls through to the final false,
    // so an unknown window is treated as unsuitable.
    const xcb_setup_t *setup = xcb_get_setup(c);
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST || depth != 24) return false;
    bool formatOk = false;
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
        if (f.data->depth == depth) formatOk = f.data->bits_per_pixel == 32;
    if (!formatOk) return false;
    // The visual id is looked up through every screen and depth. The first match decides, and its
    // masks must put red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, as in a QRgb
    // value.
    for (auto s = xcb_setup_roots_iterator(setup); s.rem; xcb_screen_next(&s))
        for (auto d = xcb_screen_allowed_depths_iterator(s.data); d.rem; xcb_depth_next(&d))
            for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
                if (v.data->visual_id == visual)
                    return v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR &&
                           v.data->red_mask == 0xFF0000u && v.data->green_mask == 0xFF00u &&
                           v.data->blue_mask == 0xFFu;
    return false;
}

// A graphics context for drawables like `drawable` that sends no exposure
// events.
xcb_gcontext_t createGc(xcb_connection_t *c, xcb_drawable_t drawable)
{
    const xcb_gcontext_t gc = xcb_generate_id(c);
    // With this left at its default, the server answers xcb_copy_area() with exposure or
    // no-exposure events, one or more for each kept picture that is copied.
    const uint32_t noExposures = 0;
    xcb_create_gc(c, gc, drawable, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    return gc;
}

// Pictures kept on the server and not drawn for this many frames are
// dropped from it.
constexpr quint64 kKeptFrames = 300;

} // namespace

DirectPresenter::DirectPresenter(QWidget *widget) : QObject(widget), m_widget(widget) {}

DirectPresenter::~DirectPresenter()
{
    // A reply nobody collects would stay queued in xcb for as long as Qt's connection lives.
    if (m_pending)
        if (xcb_connection_t *c = QtXcbConnection()) xcb_discard_reply(c, m_pendingSequence);
    // Only the server's side is detached here. Copies of the shared image may outlive the
    // presenter, so this process's mapping stays until the last of them runs its cleanup function.
    if (m_segment)
        if (xcb_connection_t *c = QtXcbConnection()) xcb_shm_detach(c, m_segment);
    freeServerImages(true);
    releaseContext();
    // This context is tied to the depth of 32-bit pixmaps and not to a window. releaseContext()
    // therefore leaves it alone, and it is freed only here.
    if (m_argbGc)
        if (xcb_connection_t *c = QtXcbConnection()) xcb_free_gc(c, m_argbGc);
}

// Drops what was made for one X window at one factor. The ids are zeroed even without a
// connection, so that the next prepare() does not take its short way out and builds them anew.
void DirectPresenter::releaseContext()
{
    if (xcb_connection_t *c = QtXcbConnection()) {
        if (m_gc) xcb_free_gc(c, m_gc);
        if (m_windowPicture) xcb_render_free_picture(c, m_windowPicture);
        if (m_stagePicture) xcb_render_free_picture(c, m_stagePicture);
        if (m_stagePixmap) xcb_free_pixmap(c, m_stagePixmap);
    }
    m_gc = 0;
    m_window = 0;
    m_windowPicture = 0;
    m_stagePicture = 0;
    m_stagePixmap = 0;
    m_stageSize = QSize();
    // The next graphics context starts with its own foreground, so serverFill() must set the
    // colour again even if it is the same one.
    m_fillSet = false;
}

// Refusals come in two kinds. A hidden widget or a window not made yet just returns false and is
// tried again at the next call. A dead connection or an unsuitable window clears m_supported,
// which nothing sets again.
bool DirectPresenter::prepare()
{
    if (!m_supported || !m_widget->isVisible() || !presentsDirectly(m_widget)) return false;
    QWidget *top = m_widget->window();
    if (top->testAttribute(Qt::WA_TranslucentBackground)) return false;
    QWindow *handle = top->windowHandle();
    if (!handle) return false;
    // The filter sits on one window at a time. A widget moved to another top-level window takes it
    // off the old handle first, or expose events there would still arrive here.
    if (handle != m_watched) {
        // An exposed window shows its backing store, which has not seen the
        // pixels put here: the widget is painted again whole.
        if (m_watched) m_watched->removeEventFilter(this);
        m_watched = handle;
        handle->installEventFilter(this);
        // The pointer is cleared only if the destroyed window is still the watched one, so that a
        // window replaced earlier does not clear its successor. Passing `this` as context ends the
        // connection with the presenter.
        connect(handle, &QObject::destroyed, this, [this](QObject *gone) {
            if (gone == m_watched) m_watched = nullptr;
            releaseContext();
        });
    }
    // Pictures kept on the server are enlarged by the factor they were made
    // for.
    const int factor = qRound(m_widget->devicePixelRatioF());
    if (factor != m_factor) {
        freeServerImages(true);
        // This also sets m_window to 0, so the comparison of ids below fails and the context is
        // rebuilt for the new factor.
        releaseContext();
        m_factor = factor;
    }
    const auto id = static_cast<xcb_window_t>(handle->winId());
    // The usual way through for each frame: the same X window and a context at hand, so nothing is
    // asked of the server. Comparing the id and not the QWindow also catches a native window that
    // was made again.
    if (id == m_window && m_gc) return true;
    xcb_connection_t *c = QtXcbConnection();
    if (!c || xcb_connection_has_error(c)) {
        m_supported = false;
        return false;
    }
    releaseContext();
    // Two round trips to the server, made only for a window not seen before. Either reply is null
    // on failure, which `ok` tests before both are freed.
    xcb_get_window_attributes_reply_t *attributes =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id), nullptr);
    xcb_get_geometry_reply_t *geometry =
        xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr);
    const bool ok = attributes && geometry && takesRgb32(c, geometry->depth, attributes->visual);
    free(attributes);
    free(geometry);
    if (!ok) {
        m_supported = false;
        return false;
    }
    m_window = id;
    m_gc = createGc(c, id);
    uint32_t longest = xcb_get_maximum_request_length(c);
    // The server gives the limit in units of four bytes, and 64 bytes are kept back for the
    // request's own header. A limit of 65535 units gives 262140 - 64 = 262076 bytes of pixels.
    m_maxBytes = static_cast<size_t>(longest) * 4 - 64;
    return true;
}

QImage DirectPresenter::sharedCopy(const QImage &image)
{
    // One segment exists at a time. While copies of the last shared image live, m_segment is set
    // and the caller gets a null image.
    if (m_segment || m_shareRefused || image.isNull() || !prepare()) return {};
    // Asked once: a refusal stands.
    m_shareRefused = true;
    xcb_connection_t *c = QtXcbConnection();
    const xcb_query_extension_reply_t *shm = xcb_get_extension_data(c, &xcb_shm_id);
    if (!shm || !shm->present) return {};
    const int w = image.width(), h = image.height();
    const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0) return {};
    void *address = shmat(id, nullptr, 0);
    if (address == reinterpret_cast<void *>(-1)) {
        // A System V segment outlives its process unless it is removed, so each way out after
        // shmget() has to mark it.
        shmctl(id, IPC_RMID, nullptr);
        return {};
    }
    // The attach below is a checked one, read-only for the server, and waits for the answer. By
    // the time the segment is marked for removal the server has attached it or refused, and the
    // kernel frees it after the last detach, even if this process dies.
    const xcb_shm_seg_t segment = xcb_generate_id(c);
    // A server on another machine, or one that cannot see this segment,
    // refuses it.
    xcb_generic_error_t *error = xcb_request_check(c, xcb_shm_attach_checked(c, segment, id, 1));
    // Removed once both sides have let go of it.
    shmctl(id, IPC_RMID, nullptr);
    if (error) {
        free(error);
        shmdt(address);
        return {};
    }
    // Set before the attempts, so that each early return leaves the refusal standing. Clearing it
    // on success lets a new segment be made after forgetShared() has dropped this one.
    m_shareRefused = false;
    m_segment = segment;
    m_shared = static_cast<const uchar *>(address);
    m_sharedBytes = bytes;
    // When the last copy goes, the presenter (if it is still there) forgets
    // the segment, so that no later picture is taken for a part of it.
    struct Release {
        // Becomes null when the presenter is destroyed first. The cleanup then only unmaps the
        // memory, since the destructor has already detached the server.
        QPointer<DirectPresenter> presenter;
        void *address;
    };
    // The image wraps the segment without copying, with rows exactly w * 4 bytes apart. present()
    // requires that spacing, because the server works out where a row starts from the width alone.
    QImage shared(
        static_cast<uchar *>(address), w, h, static_cast<qsizetype>(w) * 4, QImage::Format_RGB32,
        [](void *info) {
            const auto *release = static_cast<Release *>(info);
            if (release->presenter) release->presenter->forgetShared();
            shmdt(release->address);
            delete release;
        },
        new Release{this, address});
    // Copied row by row, since the source may space its rows differently. `shared` is still the
    // only reference to its data, so scanLine() writes into the segment and does not detach to
    // private memory.
    const QImage source = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        std::memcpy(shared.scanLine(y), source.constScanLine(y), static_cast<size_t>(w) * 4);
    return shared;
}

// Runs from the cleanup function of the last copy. A pending reply is left as it is:
// waitUntilRead() or the next shared present() deals with it.
void DirectPresenter::forgetShared()
{
    // The server reads what was put before it detaches.
    if (m_segment)
        if (xcb_connection_t *c = QtXcbConnection()) xcb_shm_detach(c, m_segment);
    m_segment = 0;
    m_shared = nullptr;
    m_sharedBytes = 0;
}

void DirectPresenter::waitUntilRead()
{
    if (!m_pending) return;
    // Cleared before waiting, so the reply is taken once and a second call returns at once.
    m_pending = false;
    xcb_connection_t *c = QtXcbConnection();
    if (!c) return;
    // The reply to the request sent after the last puts comes once the
    // server has done them; by the next frame it has mostly arrived.
    void *reply = nullptr;
    xcb_generic_error_t *error = nullptr;
    // Zero means that neither a reply nor an error has come yet. Only then is the wait counted,
    // and the blocking call takes the same reply through a cookie rebuilt from its sequence
    // number.
    if (!xcb_poll_for_reply(c, m_pendingSequence, &reply, &error)) {
        ++m_waits;
        reply =
            xcb_get_input_focus_reply(c, xcb_get_input_focus_cookie_t{m_pendingSequence}, &error);
    }
    // What the reply says does not matter, only that it came. Either pointer may be null here.
    free(reply);
    free(error);
}

// The result is in widget coordinates. Each covering widget is taken as its full rectangle,
// whatever it really paints, so the region may be larger than what is hidden but leaves no visible
// widget out.
QRegion DirectPresenter::covered() const
{
    // Widgets stacked above the widget or above any of its ancestors, and
    // the widget's own children, drawn by Qt over its pixels.
    QRegion region;
    QWidget *top = m_widget->window();
    const QPoint origin = m_widget->mapTo(top, QPoint(0, 0));
    // Child widgets that are windows of their own are stacked by the X server and do not share
    // this window's pixels, so they are skipped like hidden ones.
    const auto add = [&](const QWidget *w) {
        if (w->isWindow() || !w->isVisible()) return;
        region += QRect(w->mapTo(top, QPoint(0, 0)) - origin, w->size());
    };
    for (QObject *child : m_widget->children())
        if (child->isWidgetType()) add(static_cast<QWidget *>(child));
    // Qt keeps siblings in stacking order, lowest first. Among children A, W, B the flag turns
    // true at W, so B is added and A is not. The same is then done for W's parent among its
    // siblings, up to the window.
    for (const QWidget *w = m_widget; w != top && w->parentWidget(); w = w->parentWidget()) {
        const QObjectList &siblings = w->parentWidget()->children();
        bool above = false;
        for (QObject *sibling : siblings) {
            if (sibling == w) {
                above = true;
                continue;
            }
            if (above && sibling->isWidgetType()) add(static_cast<QWidget *>(sibling));
        }
    }
    return region & m_widget->rect();
}

void DirectPresenter::present(const QImage &image, const QRegion &region)
{
    // The list is kept in a member so its memory is reused from frame to frame. It has to be a
    // different one from m_direct, which the call below clears while it still reads the list.
    m_rects.assign(region.begin(), region.end());
    present(image, m_rects);
}

void DirectPresenter::present(const QImage &image, const std::vector<QRect> &rects)
{
    m_lastDirect = false;
    // Limits everything to pixels that both the widget and the picture have, so no row outside the
    // image is read.
    const QRect bounds = m_widget->rect() & image.rect();
    m_direct.clear();
    QRegion toQt;
    // The order matters: prepare() brings m_factor up to date before it is compared, and
    // prepareRender() finds the window format and makes the picture that stage() and the enlarged
    // draws rely on. A failure anywhere sends all rectangles to Qt.
    const bool direct = image.format() == QImage::Format_RGB32 && prepare() &&
                        (m_factor == 1 || (prepareRender() && stage(image.size())));
    if (direct) {
        splitCovered(rects, bounds, toQt);
    } else {
        for (const QRect &rect : rects)
            toQt += rect & bounds;
    }
    if (!toQt.isEmpty()) m_widget->update(toQt);
    // Also the way out when presenting directly was refused, since m_direct is then still empty.
    if (m_direct.empty()) return;
    xcb_connection_t *c = QtXcbConnection();
    const QPoint at = m_widget->mapTo(m_widget->window(), QPoint(0, 0));
    const uchar *bits = image.constBits();
    // A shared picture is known by its address: its bytes must lie wholly inside the segment. The
    // copy from sharedCopy() starts at m_shared and so gets offset 0. Any other image goes through
    // putImage() below.
    if (m_shared && bits >= m_shared && bits + image.sizeInBytes() <= m_shared + m_sharedBytes &&
        image.bytesPerLine() == static_cast<qsizetype>(image.width()) * 4) {
        // The server reads the rectangles from the shared picture. A request
        // with a reply sent after them tells when it has: unlike a completion
        // event, a reply does not wake the main thread, it is only looked
        // for before the next frame is drawn.
        const auto offset = static_cast<uint32_t>(bits - m_shared);
        // At 1 the rectangles go into the window, else into the picture
        // enlarged from.
        const QPoint put = m_factor == 1 ? at : QPoint();
        // With the widget at x = 100 and a rectangle at x = 10, the pixels land at 110 in the
        // window at factor 1. At factor 2 they land at 10 in the stage pixmap, which has the
        // picture's own coordinates.
        for (const QRect &r : m_direct)
            xcb_shm_put_image(
                c, m_factor == 1 ? m_window : m_stagePixmap, m_gc,
                static_cast<uint16_t>(image.width()), static_cast<uint16_t>(image.height()),
                static_cast<uint16_t>(r.left()), static_cast<uint16_t>(r.top()),
                static_cast<uint16_t>(r.width()), static_cast<uint16_t>(r.height()),
                static_cast<int16_t>(put.x() + r.left()), static_cast<int16_t>(put.y() + r.top()),
                24, XCB_IMAGE_FORMAT_Z_PIXMAP, 0, m_segment, offset);
        // The server handles requests in order, so every put has reached the stage before the
        // first enlarged draw reads it.
        if (m_factor > 1)
            for (const QRect &r : m_direct)
                drawEnlarged(XCB_RENDER_PICT_OP_SRC, m_stagePicture, r, onServer(r, at).topLeft());
        // One reply is enough: the newer request comes after the older puts too, so its reply
        // covers them and the older one is not needed.
        if (m_pending) xcb_discard_reply(c, m_pendingSequence);
        m_pendingSequence = xcb_get_input_focus(c).sequence;
        m_pending = true;
        xcb_flush(c);
        m_lastDirect = true;
        return;
    }
    // Here the pixels travel inside the requests, so the caller may write to the picture again at
    // once and nothing is left pending.
    for (const QRect &r : m_direct) {
        if (m_factor == 1) {
            putImage(m_window, m_gc, 24, image, r, at + r.topLeft());
        } else {
            putImage(m_stagePixmap, m_gc, 24, image, r, r.topLeft());
            drawEnlarged(XCB_RENDER_PICT_OP_SRC, m_stagePicture, r, onServer(r, at).topLeft());
        }
    }
    xcb_flush(c);
    m_lastDirect = true;
}

// Place and size are scaled together. At factor 2, a 20 by 8 rectangle at (10, 5) in a widget at
// (100, 50) becomes 40 by 16 at (220, 110).
QRect DirectPresenter::onServer(const QRect &rect, QPoint at) const
{
    return {(at + rect.topLeft()) * m_factor, rect.size() * m_factor};
}

void DirectPresenter::setEnlarging(quint32 picture)
{
    xcb_connection_t *c = QtXcbConnection();
    // RENDER numbers are 16.16 fixed point, where 65536 is 1, and the transform leads from the
    // target back to the source. Factor 2 gives 32768, or one half: target pixels 20 and 21 both
    // read source pixel 10.
    const auto shrink = static_cast<xcb_render_fixed_t>(65536 / m_factor);
    const xcb_render_transform_t transform{shrink, 0, 0, 0, shrink, 0, 0, 0, 65536};
    xcb_render_set_picture_transform(c, picture, transform);
    static const char nearest[] = "nearest";
    // The name is sent with its length, 7, without the closing zero.
    xcb_render_set_picture_filter(c, picture, sizeof nearest - 1, nearest, 0, nullptr);
}

quint32 DirectPresenter::stage(QSize size)
{
    // RENDER takes positions as signed 16-bit numbers, and drawEnlarged() multiplies by the factor
    // before narrowing. At factor 2 a side may be at most 16383; a larger picture returns 0 and
    // present() leaves it to Qt.
    if (size.width() > 0x7FFF / m_factor || size.height() > 0x7FFF / m_factor) return 0;
    if (m_stagePixmap && m_stageSize == size) return m_stagePixmap;
    xcb_connection_t *c = QtXcbConnection();
    if (m_stagePicture) xcb_render_free_picture(c, m_stagePicture);
    if (m_stagePixmap) xcb_free_pixmap(c, m_stagePixmap);
    // A new pixmap has undefined contents. That does no harm because present() draws from the
    // stage only the rectangles it has just put there.
    m_stagePixmap = xcb_generate_id(c);
    xcb_create_pixmap(c, 24, m_stagePixmap, m_window, static_cast<uint16_t>(size.width()),
                      static_cast<uint16_t>(size.height()));
    m_stagePicture = xcb_generate_id(c);
    xcb_render_create_picture(c, m_stagePicture, m_stagePixmap, m_windowFormat, 0, nullptr);
    // The transform and filter belong to the picture and not to the pixmap, so each new picture
    // needs them set.
    setEnlarging(m_stagePicture);
    m_stageSize = size;
    return m_stagePixmap;
}

// At factor 2, a source of 20 by 8 at (10, 5) is asked for as 40 by 16 at (20, 10), and the
// transform reads pixels 10 to 29 across and 5 to 12 down.
void DirectPresenter::drawEnlarged(quint8 op, quint32 picture, const QRect &source, QPoint to)
{
    // The transform takes the window's pixels back to the picture's: the
    // source rectangle is given in enlarged coordinates.
    xcb_render_composite(QtXcbConnection(), op, picture, XCB_NONE, m_windowPicture,
                         static_cast<int16_t>(source.x() * m_factor),
                         static_cast<int16_t>(source.y() * m_factor), 0, 0,
                         static_cast<int16_t>(to.x()), static_cast<int16_t>(to.y()),
                         static_cast<uint16_t>(source.width() * m_factor),
                         static_cast<uint16_t>(source.height() * m_factor));
}

bool DirectPresenter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watched && event->type() == QEvent::Expose) m_widget->update();
    // The event is only observed: the base class's answer lets it go on to the window.
    return QObject::eventFilter(watched, event);
}

void DirectPresenter::splitCovered(const std::vector<QRect> &rects, const QRect &bounds,
                                   QRegion &toQt)
{
    // m_direct is started afresh, while toQt is only added to.
    m_direct.clear();
    const QRegion hidden = covered();
    for (const QRect &rect : rects) {
        const QRect r = rect & bounds;
        if (r.isEmpty()) continue;
        // An uncovered rectangle stays whole, which means one request for it and not several.
        if (!hidden.intersects(r)) {
            m_direct.push_back(r);
        } else {
            // For a 100 by 50 rectangle at (0, 0) with its top right 20 by 20 covered, Qt gets
            // that corner. The rest becomes two rectangles: 80 by 20 at the top left and 100 by 30
            // below.
            toQt += QRegion(r) & hidden;
            for (const QRect &part : QRegion(r) - hidden)
                m_direct.push_back(part);
        }
    }
}

namespace {

// The RENDER format of 32-bit pixels with alpha in the top byte, then red,
// green and blue, and the format of `visual`.
void findFormats(const xcb_render_query_pict_formats_reply_t *reply, xcb_visualid_t visual,
                 quint32 &argb, quint32 &window)
{
    // An output with no match keeps the value it came with. The caller passes members that start
    // at 0 and takes 0 to mean not found.
    for (auto f = xcb_render_query_pict_formats_formats_iterator(reply); f.rem;
         xcb_render_pictforminfo_next(&f)) {
        const xcb_render_pictforminfo_t &info = *f.data;
        const xcb_render_directformat_t &d = info.direct;
        if (info.type == XCB_RENDER_PICT_TYPE_DIRECT && info.depth == 32 && d.alpha_mask == 0xFF &&
            d.alpha_shift == 24 && d.red_mask == 0xFF && d.red_shift == 16 &&
            d.green_mask == 0xFF && d.green_shift == 8 && d.blue_mask == 0xFF && d.blue_shift == 0)
            argb = info.id;
    }
    for (auto s = xcb_render_query_pict_formats_screens_iterator(reply); s.rem;
         xcb_render_pictscreen_next(&s))
        for (auto d = xcb_render_pictscreen_depths_iterator(s.data); d.rem;
             xcb_render_pictdepth_next(&d))
            for (auto v = xcb_render_pictdepth_visuals_iterator(d.data); v.rem;
                 xcb_render_pictvisual_next(&v))
                if (v.data->visual == visual) window = v.data->format;
}

} // namespace

// Needs a prepare() that returned true just before, for the connection and for m_window.
bool DirectPresenter::prepareRender()
{
    xcb_connection_t *c = QtXcbConnection();
    // The formats are asked for once. Each early return below leaves m_renderOk false, so a
    // failure stands and later calls cost nothing.
    if (!m_renderChecked) {
        m_renderChecked = true;
        const xcb_query_extension_reply_t *render = xcb_get_extension_data(c, &xcb_render_id);
        if (!render || !render->present) return false;
        xcb_render_query_pict_formats_reply_t *formats =
            xcb_render_query_pict_formats_reply(c, xcb_render_query_pict_formats(c), nullptr);
        if (!formats) return false;
        xcb_get_window_attributes_reply_t *attributes =
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, m_window), nullptr);
        if (attributes) findFormats(formats, attributes->visual, m_argbFormat, m_windowFormat);
        free(attributes);
        free(formats);
        // Both formats are required even if only opaque pictures are drawn, since serverCopy()
        // relies on either without checking again.
        m_renderOk = m_argbFormat && m_windowFormat;
    }
    if (!m_renderOk) return false;
    // Unlike the formats, this picture belongs to one window. releaseContext() zeroes it, and it
    // is made again here.
    if (!m_windowPicture) {
        m_windowPicture = xcb_generate_id(c);
        xcb_render_create_picture(c, m_windowPicture, m_window, m_windowFormat, 0, nullptr);
    }
    return true;
}

// Opens a frame: serverFill() and serverImage() follow, then endServerDrawing(). Those calls do
// not clip to covering widgets, so the caller must keep to the rectangles in `here` and leave
// `covered` to Qt. On false both outputs are empty.
bool DirectPresenter::beginServerDrawing(const std::vector<QRect> &rects, std::vector<QRect> &here,
                                         QRegion &covered)
{
    here.clear();
    covered = QRegion();
    if (!prepare() || !prepareRender()) return false;
    const QRect bounds = m_widget->rect();
    splitCovered(rects, bounds, covered);
    // Copied out, because m_direct is overwritten by the next present() or frame.
    here = m_direct;
    // The widget's place is taken once, and all draws of the frame are measured from it.
    m_serverAt = m_widget->mapTo(m_widget->window(), QPoint(0, 0));
    ++m_serverFrames;
    return true;
}

void DirectPresenter::serverFill(const QRect &rect, quint32 raw)
{
    xcb_connection_t *c = QtXcbConnection();
    // The foreground is sent only when it changes. A separate flag is needed because any value of
    // `raw`, 0 included, can be a real colour.
    if (!m_fillSet || m_fillRaw != raw) {
        xcb_change_gc(c, m_gc, XCB_GC_FOREGROUND, &raw);
        m_fillRaw = raw;
        m_fillSet = true;
    }
    const QRect device = onServer(rect, m_serverAt);
    const xcb_rectangle_t r{static_cast<int16_t>(device.x()), static_cast<int16_t>(device.y()),
                            static_cast<uint16_t>(device.width()),
                            static_cast<uint16_t>(device.height())};
    xcb_poly_fill_rectangle(c, m_window, m_gc, 1, &r);
}

const DirectPresenter::ServerImage *DirectPresenter::serverCopy(const QImage &image)
{
    // QImage gives a picture a new cache key when its pixels are changed, so an altered picture is
    // sent as a new entry and the old one ages out. Plain copies share the key and the entry.
    auto it = m_serverImages.find(image.cacheKey());
    if (it == m_serverImages.end()) {
        xcb_connection_t *c = QtXcbConnection();
        // Everything that is not RGB32 is sent as 32-bit pixels with alpha, without conversion, so
        // the caller has to hand in premultiplied ARGB32.
        const bool keyed = image.format() != QImage::Format_RGB32;
        const uint8_t depth = keyed ? 32 : 24;
        ServerImage kept;
        kept.pixmap = xcb_generate_id(c);
        xcb_create_pixmap(c, depth, kept.pixmap, m_window, static_cast<uint16_t>(image.width()),
                          static_cast<uint16_t>(image.height()));
        // X requires a graphics context to match the depth of its drawable, so m_gc cannot serve
        // here. One made from the first such pixmap works for all later ones, even after that
        // pixmap is freed.
        if (keyed && !m_argbGc) m_argbGc = createGc(c, kept.pixmap);
        putImage(kept.pixmap, keyed ? m_argbGc : m_gc, depth, image, image.rect(), QPoint(0, 0));
        kept.keyed = keyed;
        // An opaque picture at factor 1 needs no RENDER picture. It keeps 0 there, which is how
        // keptDraw() knows to copy the pixmap.
        if (keyed || m_factor > 1) {
            kept.picture = xcb_generate_id(c);
            xcb_render_create_picture(c, kept.picture, kept.pixmap,
                                      keyed ? m_argbFormat : m_windowFormat, 0, nullptr);
            if (m_factor > 1) setEnlarging(kept.picture);
        }
        it = m_serverImages.emplace(image.cacheKey(), kept).first;
    }
    // Marked on every use, found or new. The returned pointer stays good while entries are added,
    // but not after freeServerImages() erases this one.
    it->second.lastUse = m_serverFrames;
    return &it->second;
}

namespace {

// Only queues the request; flushing is left to the callers, so that many draws go out together.
void SendDraw(xcb_connection_t *c, const KeptDraw &d)
{
    if (d.render)
        xcb_render_composite(c, d.op, d.source, XCB_NONE, d.target, d.sx, d.sy, 0, 0, d.dx, d.dy,
                             d.w, d.h);
    else
        xcb_copy_area(c, d.source, d.target, d.gc, d.sx, d.sy, d.dx, d.dy, d.w, d.h);
}

} // namespace

KeptDrawSender QtKeptDrawSender()
{
    xcb_connection_t *c = QtXcbConnection();
    // The caller gets an empty function when there is no connection and must test for that before
    // calling it.
    if (!c) return {};
    return [c](const std::vector<KeptDraw> &draws) {
        for (const KeptDraw &d : draws)
            SendDraw(c, d);
        xcb_flush(c);
    };
}

bool DirectPresenter::keptDraw(const QImage &image, const QRect &source, QPoint to, KeptDraw &draw)
{
    const QRect part = source & image.rect();
    if (part.isEmpty()) return false;
    // Whatever clipping cut off at the left or top moves the target by as much. A source starting
    // at x = -5 with target x = 50 draws its pixel 0 at 55, before the widget's place is added.
    to += part.topLeft() - source.topLeft() + m_serverAt;
    const ServerImage *kept = serverCopy(image);
    // Enlarged, the transform takes the window's pixels back to the
    // picture's: the source rectangle is given in enlarged coordinates.
    // Otherwise a kept picture of its own (keyed) is composited over, a
    // plain pixmap copied.
    const int f = m_factor;
    const bool render = f > 1 || kept->picture;
    draw.render = render;
    // Opaque pictures replace what is there, keyed ones are blended over it. For a plain copy the
    // field is filled in but SendDraw() does not read it.
    draw.op =
        f > 1 && !kept->keyed ? quint8(XCB_RENDER_PICT_OP_SRC) : quint8(XCB_RENDER_PICT_OP_OVER);
    draw.source = render ? kept->picture : kept->pixmap;
    // Source and target must be of one kind: two pictures for a composite, or pixmap and window
    // for a copy, which alone needs the graphics context.
    draw.target = render ? m_windowPicture : m_window;
    draw.gc = render ? 0 : m_gc;
    draw.sx = static_cast<qint16>(part.x() * f);
    draw.sy = static_cast<qint16>(part.y() * f);
    draw.dx = static_cast<qint16>(to.x() * f);
    draw.dy = static_cast<qint16>(to.y() * f);
    draw.w = static_cast<quint16>(part.width() * f);
    draw.h = static_cast<quint16>(part.height() * f);
    return true;
}

// Valid only between beginServerDrawing() and endServerDrawing(), as the place comes from
// m_serverAt. A source wholly outside the image draws nothing.
void DirectPresenter::serverImage(const QImage &image, const QRect &source, QPoint to)
{
    KeptDraw draw;
    if (keptDraw(image, source, to, draw)) SendDraw(QtXcbConnection(), draw);
}

bool DirectPresenter::keptDraws(const QImage &image, const QRect &rect, std::vector<KeptDraw> &out)
{
    std::vector<QRect> here;
    QRegion toQt;
    // A covered part refuses the whole request, since draws that are sent later, perhaps from
    // another thread, leave no moment to have Qt paint that part.
    if (!beginServerDrawing({rect & image.rect()}, here, toQt) || !toQt.isEmpty()) return false;
    for (const QRect &r : here) {
        KeptDraw draw;
        if (keptDraw(image, r, r.topLeft(), draw)) out.push_back(draw);
    }
    // A picture sent just now reaches the server before any draw of it.
    xcb_flush(QtXcbConnection());
    return true;
}

// On false nothing was drawn or scheduled, and the caller has to paint in another way. On true the
// covered parts may still be waiting for Qt's next paint event.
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

// Ageing is checked only when the frame count is a multiple of kKeptFrames, so most frames do not
// walk the map.
void DirectPresenter::endServerDrawing()
{
    // Pictures not drawn for a while are dropped from the server.
    if (m_serverFrames % kKeptFrames == 0) freeServerImages(false);
    xcb_flush(QtXcbConnection());
}

void DirectPresenter::freeServerImages(bool all)
{
    xcb_connection_t *c = QtXcbConnection();
    for (auto it = m_serverImages.begin(); it != m_serverImages.end();) {
        // A picture last used in frame 1 is kept at frame 300, as 301 > 300, and dropped at frame
        // 600. One may thus stay unused for up to 599 frames.
        if (!all && it->second.lastUse + kKeptFrames > m_serverFrames) {
            ++it;
            continue;
        }
        // Without a connection the entries are still forgotten.
        if (c) {
            if (it->second.picture) xcb_render_free_picture(c, it->second.picture);
            xcb_free_pixmap(c, it->second.pixmap);
        }
        it = m_serverImages.erase(it);
    }
}

void DirectPresenter::putImage(quint32 drawable, quint32 gc, quint8 depth, const QImage &image,
                               const QRect &source, QPoint to)
{
    xcb_connection_t *c = QtXcbConnection();
    // The source must not be empty, as its row size is a divisor below. present() and keptDraw()
    // drop empty rectangles before they get here.
    const size_t rowBytes = static_cast<size_t>(source.width()) * 4;
    // Whole rows lying one after the other in the picture are sent from it;
    // parts of rows are gathered first.
    const bool inPlace = source.left() == 0 && source.width() == image.width() &&
                         image.bytesPerLine() == static_cast<qsizetype>(rowBytes);
    // With 262076 bytes allowed and rows of 1000 pixels, or 4000 bytes, a request holds 65 rows,
    // and 200 rows go out as 65, 65, 65 and 5. The lower bound of 1 keeps the loop moving.
    const int rowsPerRequest = std::max(1, static_cast<int>(m_maxBytes / rowBytes));
    for (int top = source.top(); top <= source.bottom(); top += rowsPerRequest) {
        const int rows = std::min(rowsPerRequest, source.bottom() + 1 - top);
        const uchar *data = image.constScanLine(top);
        if (!inPlace) {
            // One 32-bit element per pixel. The buffer is reused for each strip, which works
            // because xcb has taken the bytes by the time the put returns.
            m_scratch.resize(static_cast<size_t>(source.width()) * static_cast<size_t>(rows));
            auto *out = reinterpret_cast<uchar *>(m_scratch.data());
            for (int y = 0; y < rows; ++y)
                std::memcpy(out + static_cast<size_t>(y) * rowBytes,
                            image.constScanLine(top + y) + static_cast<size_t>(source.left()) * 4,
                            rowBytes);
            data = out;
        }
        // Each strip is placed by its distance from the top of the source: the second one of the
        // example above goes to to.y() + 65.
        xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, drawable, gc,
                      static_cast<uint16_t>(source.width()), static_cast<uint16_t>(rows),
                      static_cast<int16_t>(to.x()),
                      static_cast<int16_t>(to.y() + top - source.top()), 0, depth,
                      static_cast<uint32_t>(rowBytes * static_cast<size_t>(rows)), data);
    }
}
