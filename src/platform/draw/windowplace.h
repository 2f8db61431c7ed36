#pragma once
// Lays a top-level window over part of a drawing view, on the very device
// pixels that show that part.
#include <QRect>

class QWidget;

// Shows `window` (a frameless top-level) over the buffer pixels `part` of
// `view`, a DrawSurface: its logical geometry is set first, as Qt places
// windows, on whole logical pixels. On X11 the native window is then moved
// and sized to the device pixels that show `part`, found from where the X
// server has the view's window: on a scaled screen a view may start between
// logical pixels (its window stands at an odd device position, or the
// factor is fractional), and through XWayland Qt's idea of where its window
// stands can be wrong (weston's window manager tells a placed window's old
// place).
void ShowOverSurface(QWidget *window, const QWidget *view, const QRect &part);

// Whether a window laid over a view must bypass the window manager to stand
// where it is put. So through XWayland: weston's window manager puts a
// managed window where it likes, whatever place the window asks for, while
// every Wayland compositor shows an override-redirect X window (a menu, a
// tooltip) at its own X position. Such a window is never made active.
bool OverlaysBypassWindowManager();

// The device pixels, in root window coordinates, that show the buffer pixels
// `part` of `view` when the view's top-left corner lies at device pixel
// `viewOrigin`.
QRect SurfaceToDeviceRect(const QRect &part, QPoint viewOrigin, qreal dpr);
