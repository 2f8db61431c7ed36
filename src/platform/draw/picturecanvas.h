#pragma once
// A view's frame drawn into a picture of its own, in software and without a
// window (any thread may draw one): the steps are recorded as a view records
// them and drawn by the same drawer.
#include "platform/draw/drawsteps.h"
#include "platform/draw/drawtarget.h"
#include "platform/draw/stepdrawer.h"

class PictureCanvas : public DrawTarget {
public:
    // A black picture of the view's size, as a view's first back buffer.
    PictureCanvas(int width, int height);

    void fill(quint32 raw) override;
    void copyKeyed(const QImage &surface) override;
    void draw(const PictureItem *item, int x, int y) override;
    void drawText(int x, int y, const QString &text, const QFont &font, QRgb colour) override;

    // The frame with every step drawn so far (RGB32).
    QImage picture();

private:
    StepList m_steps;
    StepDrawer m_drawer;
    QImage m_buffer;
};
