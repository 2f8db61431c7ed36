// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/present/enlarging.h"

#include "platform/present/qtxcb.h"

#include <xcb/render.h>

// Lets the X server do the enlarging: setEnlarging() fixes a picture's transform and filter,
// drawEnlarged() composites from such a picture, and EnlargeStage keeps a pixmap and its picture
// between presents, remaking them when the size changes.
void setEnlarging(quint32 picture, int factor)
{
    xcb_connection_t *c = QtXcbConnection();
    // RENDER's fixed-point numbers have 16 fraction bits, so 65536 is 1.0; factor 2 gives 32768,
    // half a picture pixel per window pixel.
    const auto shrink = static_cast<xcb_render_fixed_t>(65536 / factor);
    const xcb_render_transform_t transform{shrink, 0, 0, 0, shrink, 0, 0, 0, 65536};
    xcb_render_set_picture_transform(c, picture, transform);
    static const char nearest[] = "nearest";
    xcb_render_set_picture_filter(c, picture, sizeof nearest - 1, nearest, 0, nullptr);
}

void drawEnlarged(quint8 op, quint32 picture, quint32 target, const QRect &source, QPoint to,
                  int factor)
{
    // The transform takes the window's pixels back to the picture's: the
    // source rectangle is given in enlarged coordinates.
    xcb_render_composite(
        QtXcbConnection(), op, picture, XCB_NONE, target, static_cast<int16_t>(source.x() * factor),
        static_cast<int16_t>(source.y() * factor), 0, 0, static_cast<int16_t>(to.x()),
        static_cast<int16_t>(to.y()), static_cast<uint16_t>(source.width() * factor),
        static_cast<uint16_t>(source.height() * factor));
}

EnlargeStage::~EnlargeStage()
{
    release();
}

void EnlargeStage::release()
{
    // The ids are cleared even without a connection, so a second release() frees nothing twice.
    if (xcb_connection_t *c = QtXcbConnection()) {
        if (m_picture) xcb_render_free_picture(c, m_picture);
        if (m_pixmap) xcb_free_pixmap(c, m_pixmap);
    }
    m_picture = 0;
    m_pixmap = 0;
    m_size = QSize();
}

bool EnlargeStage::prepare(QSize size, quint32 window, quint32 format, int factor)
{
    // Keeps enlarged coordinates within the signed 16 bits that drawEnlarged() casts to: at factor
    // 2 the limit is 16383 pixels a side.
    if (size.width() > 0x7FFF / factor || size.height() > 0x7FFF / factor) return false;
    // Only the size is compared; a stage keeps its first factor until release().
    if (m_pixmap && m_size == size) return true;
    xcb_connection_t *c = QtXcbConnection();
    if (m_picture) xcb_render_free_picture(c, m_picture);
    if (m_pixmap) xcb_free_pixmap(c, m_pixmap);
    m_pixmap = xcb_generate_id(c);
    xcb_create_pixmap(c, 24, m_pixmap, window, static_cast<uint16_t>(size.width()),
                      static_cast<uint16_t>(size.height()));
    m_picture = xcb_generate_id(c);
    xcb_render_create_picture(c, m_picture, m_pixmap, format, 0, nullptr);
    setEnlarging(m_picture, factor);
    m_size = size;
    return true;
}
