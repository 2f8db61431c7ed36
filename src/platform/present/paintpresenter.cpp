// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/present/paintpresenter.h"

#include "platform/present/surfacescale.h"

#include <QPainter>
#include <QWidget>

void PaintPresenter::present(const QImage &, const std::vector<QRect> &rects)
{
    m_upscaledStale = true;
    QRegion region;
    // At fractional scales a pixel's smoothing reaches into its neighbours.
    const int grow = SurfaceScale::isWhole(m_widget->devicePixelRatioF()) ? 0 : 1;
    for (const QRect &r : rects)
        region += r.adjusted(-grow, -grow, grow, grow);
    m_widget->update(region);
}

void PaintPresenter::paint(QPainter &painter, const QRegion &region, const QImage &shown)
{
    const qreal dpr = m_widget->devicePixelRatioF();
    if (SurfaceScale::isWhole(dpr)) {
        // Whole factors: every pixel becomes a square of screen pixels. The
        // widget's coordinates are the picture's.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        for (const QRect &r : region)
            painter.drawImage(r, shown, r);
        return;
    }
    // Fractional factors: crisp up to the next whole factor, then one smooth
    // step down, so edges stay sharp and no column is wider than another.
    const int factor = SurfaceScale::wholeFactor(dpr);
    if (m_upscaledStale || m_upscaled.size() != shown.size() * factor) {
        m_upscaled =
            shown.scaled(shown.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        m_upscaledStale = false;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.setClipRegion(region);
    painter.drawImage(m_widget->rect(), m_upscaled);
}
