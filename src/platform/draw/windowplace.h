#pragma once
// Lays a top-level window over part of a drawing view, on the very device
// pixels that show that part.
#include <QRect>

class QWidget;

// Shows `window` (a frameless top-level) over the buffer pixels `part` of
// `view`, a DrawSurface: its logical geometry is set first, as Qt places
// windows, on whole logical pixels. On a scaled X11 screen a view may start
// between logical pixels (its window stands at an odd device position, or
// the factor is fractional), so once shown the native window is moved and
// sized to the device pixels that show `part`.
void ShowOverSurface(QWidget *window, const QWidget *view, const QRect &part);

// The device pixels, in root window coordinates, that show the buffer pixels
// `part` of `view` when the view's top-left corner lies at device pixel
// `viewOrigin`.
QRect SurfaceToDeviceRect(const QRect &part, QPoint viewOrigin, qreal dpr);
