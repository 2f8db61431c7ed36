// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The parts of a widget that Qt draws over its pixels: widgets stacked
// above it or above any of its ancestors, and its own children. Pixels put
// straight into the window must leave them alone.
#include <QRect>
#include <QRegion>

#include <vector>

class QWidget;

// The covered part of `widget` (widget coordinates).
QRegion coveredPart(const QWidget *widget);

// Splits `rects`, each clipped to `bounds`, into the pieces outside
// `hidden`, which replace `uncovered`, and the part inside it, which joins
// `covered`.
void splitCovered(const std::vector<QRect> &rects, const QRect &bounds, const QRegion &hidden,
                  std::vector<QRect> &uncovered, QRegion &covered);
