#pragma once
// What a view's frame is drawn on: one of the window's views (DrawSurface),
// or a picture made without a window (PictureCanvas). Both record the
// frame's drawing as steps and draw them into a buffer of their own.
#include "platform/draw/drawsteps.h"

#include <QFont>
#include <QImage>
#include <QString>

class PictureItem;

class DrawTarget {
public:
    virtual ~DrawTarget() = default;
    // Fills the frame with a raw pixel value (0x00RRGGBB).
    void fill(quint32 raw) { steps().fill(raw); }
    // Copies a whole off-screen surface to 0,0; pixels whose raw value is 0
    // (black) are not copied.
    void copyKeyed(const QImage &surface) { steps().copyKeyed(surface); }
    // Draws a prepared picture at x, y, clipped at every edge; keyed pictures
    // leave their key-coloured pixels out.
    void draw(const PictureItem *item, int x, int y) { steps().draw(item, x, y); }
    // Draws text with its top-left corner at x, y, without antialiasing and
    // without a background.
    void drawText(int x, int y, const QString &text, const QFont &font, QRgb colour)
    {
        steps().text(x, y, text, font, colour, buffer());
    }

protected:
    // This frame's steps, and the buffer they are drawn into.
    virtual StepList &steps() = 0;
    virtual const QImage &buffer() const = 0;
};
