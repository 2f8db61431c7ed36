/*
 * Places a top-level window over part of a view in two passes: Qt's logical geometry first, then,
 * when there is an XCB connection, a configure request in device pixels. The second pass adds the
 * view's offset inside its window to the origin the X server reports, then scales the rectangle
 * from there. A separate check, answered once per process, tells whether the X server is XWayland.
 */
#include "platform/draw/windowplace.h"

#include "platform/draw/drawsurface.h"
#include "platform/present/qtxcb.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cstring>
#include <optional>
#include <xcb/xcb.h>

namespace {

// The root position of a native window's client origin, in device pixels.
std::optional<QPoint> rootPosition(xcb_connection_t *c, xcb_window_t id)
{
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_translate_coordinates_reply_t *reply =
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, id, root, 0, 0), nullptr);
    if (!reply) return std::nullopt;
    const QPoint at(reply->dst_x, reply->dst_y);
    // xcb hands over replies allocated with malloc, and the caller has to free them.
    free(reply);
    return at;
}

// Whether the X server is XWayland: it names its outputs XWAYLAND0, 1, ...
// (Qt's screens carry those names), or, from XWayland 23 on, carries the
// extension of that name.
bool serverIsXWayland()
{
    xcb_connection_t *c = QtXcbConnection();
    if (!c) return false;
    for (const QScreen *screen : QGuiApplication::screens())
        if (screen->name().startsWith(QLatin1String("XWAYLAND"))) return true;
    static const char name[] = "XWAYLAND";
    xcb_query_extension_reply_t *reply = xcb_query_extension_reply(
        c, xcb_query_extension(c, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    // A failed query gives a null reply, which counts as not present; free accepts null.
    const bool present = reply && reply->present;
    free(reply);
    return present;
}

} // namespace

bool OverlaysBypassWindowManager()
{
    // The first call fixes the answer, so a call made before there is a connection would keep it
    // at false.
    static const bool bypass = serverIsXWayland();
    return bypass;
}

QRect SurfaceToDeviceRect(const QRect &part, QPoint viewOrigin, qreal dpr)
{
    using SurfaceScale::surfaceToDevice;
    const int left = surfaceToDevice(part.left(), dpr);
    const int top = surfaceToDevice(part.top(), dpr);
    // Both edges are scaled and the size is their difference, so neighbouring parts meet without
    // gap or overlap. At 1.5, left 1 and width 1 give edges 1 and 3; the next pixel starts at 3.
    const int right = surfaceToDevice(part.left() + part.width(), dpr);
    const int bottom = surfaceToDevice(part.top() + part.height(), dpr);
    return {viewOrigin.x() + left, viewOrigin.y() + top, right - left, bottom - top};
}

void ShowOverSurface(QWidget *window, const QWidget *view, const QRect &part)
{
    window->setGeometry(QRect(view->mapToGlobal(part.topLeft()), part.size()));
    window->show();

    xcb_connection_t *c = QtXcbConnection();
    if (!c) return;
    const qreal dpr = view->devicePixelRatioF();
    const QWidget *top = view->window();
    const auto client = rootPosition(c, static_cast<xcb_window_t>(top->winId()));
    // Without an answer from the server the geometry Qt was given above stays.
    if (!client) return;
    // The view's corner in its window, as the window's painter places it.
    const QPointF offset = QPointF(view->mapTo(top, QPoint(0, 0))) * dpr;
    const QPoint origin = *client + QPoint(qRound(offset.x()), qRound(offset.y()));
    const QRect device = SurfaceToDeviceRect(part, origin, dpr);
    // The values must stand in the order of the mask bits: x, y, width, height. A negative
    // position keeps its bit pattern, which the server reads as signed.
    const uint32_t values[] = {static_cast<uint32_t>(device.x()), static_cast<uint32_t>(device.y()),
                               static_cast<uint32_t>(device.width()),
                               static_cast<uint32_t>(device.height())};
    xcb_configure_window(c, static_cast<xcb_window_t>(window->winId()),
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                             XCB_CONFIG_WINDOW_HEIGHT,
                         values);
    // The request is only queued until the connection is flushed.
    xcb_flush(c);
}
