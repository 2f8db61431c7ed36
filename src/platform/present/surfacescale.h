// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// How buffer pixels and device pixels correspond at a device pixel ratio: a
// device pixel shows the buffer pixel under its centre.
#include <QPoint>
#include <QPointF>

namespace SurfaceScale {
// The buffer pixel a device pixel shows.
int deviceToSurface(int device, qreal dpr);
// The first device pixel that shows a buffer pixel; buffer pixel s covers
// device pixels surfaceToDevice(s) .. surfaceToDevice(s + 1) - 1.
int surfaceToDevice(int surface, qreal dpr);
// The buffer pixel under a pointer position in widget (logical) coordinates.
QPoint fromWidget(QPointF position, qreal dpr);
// The whole factor the buffer is first repeated by.
int wholeFactor(qreal dpr);
// Whether the ratio is a whole factor.
bool isWhole(qreal dpr);
} // namespace SurfaceScale
