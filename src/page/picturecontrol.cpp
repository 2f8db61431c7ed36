/*
 * Keeps a picture and paints it at its own logical size, choosing between a plain draw and a
 * two-step enlargement by the screen's scale.
 */
#include "page/picturecontrol.h"

#include "platform/present/surfacescale.h"

#include <QPainter>
#include <cmath>

PictureControl::PictureControl(QWidget *parent) : QWidget(parent) {}

void PictureControl::setPicture(const QImage &picture)
{
    m_picture = picture;
    resize(picture.size());
    // An equal size makes resize do nothing, so the repaint is asked for explicitly.
    update();
}

void PictureControl::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull()) return;
    QPainter p(this);
    // Scaled as the main view scales its picture, so the copy looks the same
    // at every screen scale.
    const qreal dpr = devicePixelRatioF();
    const int factor = SurfaceScale::wholeFactor(dpr);
    if (std::abs(dpr - factor) < 1e-6) {
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        p.drawImage(0, 0, m_picture);
        return;
    }
    // Enlarging by a whole factor first keeps pixels square; the smooth draw then fits the result
    // to the fractional scale.
    const QImage upscaled =
        m_picture.scaled(m_picture.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.drawImage(QRect(QPoint(0, 0), m_picture.size()), upscaled);
}
