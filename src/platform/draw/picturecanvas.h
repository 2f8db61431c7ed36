#pragma once
// A view's frame drawn into a picture of its own, in software and without a
// window (any thread may draw one): the steps are recorded as a view records
// them and drawn by the same drawer.
#include "platform/draw/drawtarget.h"
#include "platform/draw/stepdrawer.h"

class PictureCanvas : public DrawTarget {
public:
    // A black picture of the view's size, as a view's first back buffer.
    PictureCanvas(int width, int height);

    // The frame with every step drawn so far (RGB32).
    QImage picture();

protected:
    StepList &steps() override { return m_steps; }
    const QImage &buffer() const override { return m_buffer; }

private:
    StepList m_steps;
    StepDrawer m_drawer;
    QImage m_buffer;
};
