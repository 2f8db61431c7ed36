// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Presenting through Qt's painting: present() schedules an update of the
// changed part and the widget's paint event draws it with paint(). The
// picture fills the widget at every screen scale: whole factors repeat each
// pixel, fractional factors repeat each pixel up to the next whole factor
// and then scale down smoothly once ("sharp bilinear").
#include "platform/present/presenter.h"

#include <QImage>

class QPainter;

class PaintPresenter : public Presenter {
public:
    explicit PaintPresenter(QWidget *widget) : m_widget(widget) {}

    void present(const QImage &image, const std::vector<QRect> &rects) override;
    // The picture shown has changed (however it reached the screen).
    void frameChanged() { m_upscaledStale = true; }
    // Paints `region` (widget coordinates) of `shown`, the picture on
    // screen, whose pixel (x, y) is the widget's pixel (x, y).
    void paint(QPainter &painter, const QRegion &region, const QImage &shown);

private:
    QWidget *m_widget;
    // The picture repeated by the next whole factor, for fractional scales;
    // rebuilt when a new frame is painted.
    QImage m_upscaled;
    bool m_upscaledStale = true;
};
