// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// How a widget's finished pixels reach the screen. Two ways: straight into
// the window on the X server (DirectPresenter), or through Qt's painting
// (PaintPresenter: an update now, the widget's paint event later).
// presentsDirectly() is the one rule for which applies, and WidgetPresenters
// the one place that makes them and applies it.
#include "platform/present/keptdraw.h"

#include <QRect>
#include <QRegion>
#include <vector>

class QImage;
class QWidget;

class Presenter {
public:
    virtual ~Presenter() = default;

    // Shows the rectangles (widget coordinates, they may overlap) of
    // `image`, whose pixel (x, y) is the widget's pixel (x, y); `image` is
    // RGB32.
    virtual void present(const QImage &image, const std::vector<QRect> &rects) = 0;

    // An RGB32 copy of `image` that present() hands over without copying,
    // when there is such a thing, else a null image. Before such a copy is
    // written again, call waitUntilRead().
    virtual QImage sharedCopy(const QImage &image);
    // Returns once the last present() has been read from the shared copy.
    virtual void waitUntilRead() {}

    // Drawing on the X server from pictures it keeps: beginServerDrawing()
    // returns false when that cannot be done now (then present the pixels
    // instead); else it splits `rects` into `here`, to draw with the calls
    // below, and `covered`, the part widgets stacked above cover, which it
    // leaves to Qt's painting.
    virtual bool beginServerDrawing(const std::vector<QRect> &rects, std::vector<QRect> &here,
                                    QRegion &covered);
    // Fills `rect` (widget coordinates) with a raw pixel value (0x00RRGGBB).
    virtual void serverFill(const QRect &rect, quint32 raw);
    // Draws the part `source` of `image` with its top-left at `to` (widget
    // coordinates). `image` is RGB32, or ARGB32 premultiplied with every
    // pixel fully opaque or fully transparent (a transparent pixel leaves
    // what is under it).
    virtual void serverImage(const QImage &image, const QRect &source, QPoint to);
    virtual void endServerDrawing() {}
    // present() for a picture that is shown again and again unchanged (an
    // animation's frames): the server keeps it and draws it. False when it
    // cannot; then nothing was done.
    virtual bool presentKept(const QImage &image, const QRect &rect);
    // What presentKept() would send for `image`, appended to `out` instead,
    // to be sent again later (the picture is sent to the server now if it
    // is not kept there yet). False, and nothing appended, when it cannot
    // be drawn on the server now or when widgets above cover a part of
    // `rect`.
    virtual bool keptDraws(const QImage &image, const QRect &rect, std::vector<KeptDraw> &out);
};

// Whether `widget`'s pixels may go straight into its window on the X
// server: the program runs on X11, QRAX_NO_DIRECT_PRESENT is not set (read
// once), and one widget pixel is a whole number of screen pixels across.
bool presentsDirectly(const QWidget *widget);
