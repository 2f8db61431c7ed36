// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/present/coverage.h"

#include <QWidget>

// Finds which pixels of a widget Qt paints other widgets over, and cuts rectangles around them.
// coveredPart collects visible child and sibling rectangles, shifted through the window's
// coordinates into the widget's own, and splitCovered subtracts such a region from a list.
QRegion coveredPart(const QWidget *widget)
{
    QRegion region;
    const QWidget *top = widget->window();
    const QPoint origin = widget->mapTo(top, QPoint(0, 0));
    const auto add = [&](const QWidget *w) {
        if (w->isWindow() || !w->isVisible()) return;
        region += QRect(w->mapTo(top, QPoint(0, 0)) - origin, w->size());
    };
    for (QObject *child : widget->children())
        if (child->isWidgetType()) add(static_cast<QWidget *>(child));
    // Qt lists children from bottom to top, so siblings after w lie above it: of A, w, B just B is
    // added.
    for (const QWidget *w = widget; w != top && w->parentWidget(); w = w->parentWidget()) {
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
    return region & widget->rect();
}

void splitCovered(const std::vector<QRect> &rects, const QRect &bounds, const QRegion &hidden,
                  std::vector<QRect> &uncovered, QRegion &covered)
{
    uncovered.clear();
    for (const QRect &rect : rects) {
        const QRect r = rect & bounds;
        if (r.isEmpty()) continue;
        if (!hidden.intersects(r)) {
            uncovered.push_back(r);
        } else {
            covered += QRegion(r) & hidden;
            // With the top right 20x20 of a 100x100 rectangle hidden, the pieces are 80x20 and
            // 100x80.
            for (const QRect &part : QRegion(r) - hidden)
                uncovered.push_back(part);
        }
    }
}
