#pragma once
// What a view's frame is drawn on: one of the window's views (DrawSurface),
// or a picture made without a window (PictureCanvas).
#include <QFont>
#include <QImage>
#include <QString>

class PictureItem;

class DrawTarget {
public:
    virtual ~DrawTarget() = default;
    // Fills the frame with a raw pixel value (0x00RRGGBB).
    virtual void fill(quint32 raw) = 0;
    // Copies a whole off-screen surface to 0,0; pixels whose raw value is 0
    // (black) are not copied.
    virtual void copyKeyed(const QImage &surface) = 0;
    // Draws a prepared picture at x, y, clipped at every edge; keyed pictures
    // leave their key-coloured pixels out.
    virtual void draw(const PictureItem *item, int x, int y) = 0;
    // Draws text with its top-left corner at x, y, without antialiasing and
    // without a background.
    virtual void drawText(int x, int y, const QString &text, const QFont &font, QRgb colour) = 0;
};
