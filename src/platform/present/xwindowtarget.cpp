// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/present/xwindowtarget.h"

#include "platform/present/qtxcb.h"

#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Whether a window of this depth takes RGB32 rows as they are: 32 bits per
// pixel, least significant byte first, red, green and blue in the bytes
// QImage keeps them in.
bool takesRgb32(xcb_connection_t *c, uint8_t depth, xcb_visualid_t visual)
{
    const xcb_setup_t *setup = xcb_get_setup(c);
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST || depth != 24) return false;
    // A depth of 24 does not settle the size of a pixel: servers may pack it in 24 bits or pad it
    // to 32, and only the padded form matches RGB32.
    bool formatOk = false;
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
        if (f.data->depth == depth) formatOk = f.data->bits_per_pixel == 32;
    if (!formatOk) return false;
    // Visuals are listed per depth and per screen, so all the lists are searched; an id found in
    // none counts as unsuitable.
    for (auto s = xcb_setup_roots_iterator(setup); s.rem; xcb_screen_next(&s))
        for (auto d = xcb_screen_allowed_depths_iterator(s.data); d.rem; xcb_depth_next(&d))
            for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
                if (v.data->visual_id == visual)
                    return v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR &&
                           v.data->red_mask == 0xFF0000u && v.data->green_mask == 0xFF00u &&
                           v.data->blue_mask == 0xFFu;
    return false;
}

} // namespace

// The id is made on the client's side, so it returns without waiting for the server. The caller
// owns the context and has to free it.
quint32 createGc(quint32 drawable)
{
    xcb_connection_t *c = QtXcbConnection();
    const xcb_gcontext_t gc = xcb_generate_id(c);
    const uint32_t noExposures = 0;
    xcb_create_gc(c, gc, drawable, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    return gc;
}

XWindowTarget::~XWindowTarget()
{
    release();
}

void XWindowTarget::release()
{
    // Without a connection there is nothing to free, as the server drops a client's contexts with
    // it. Zeroing both ids makes a second release() do nothing and holds() false.
    if (m_gc)
        if (xcb_connection_t *c = QtXcbConnection()) xcb_free_gc(c, m_gc);
    m_gc = 0;
    m_window = 0;
}

bool XWindowTarget::take(quint32 id)
{
    xcb_connection_t *c = QtXcbConnection();
    if (!c || xcb_connection_has_error(c)) {
        m_supported = false;
        return false;
    }
    // Both calls wait for the server. A window that no longer exists gives null replies, which
    // count as unsupported.
    xcb_get_window_attributes_reply_t *attributes =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id), nullptr);
    xcb_get_geometry_reply_t *geometry =
        xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr);
    const bool ok = attributes && geometry && takesRgb32(c, geometry->depth, attributes->visual);
    // Copied out before the reply that contains it is freed.
    if (ok) m_visual = attributes->visual;
    free(attributes);
    free(geometry);
    if (!ok) {
        m_supported = false;
        return false;
    }
    // Overwrites the old ids without freeing them, hence the release() needed first.
    m_window = id;
    m_gc = createGc(id);
    uint32_t longest = xcb_get_maximum_request_length(c);
    // The server states its limit in units of four bytes, and 64 bytes are kept back for the
    // request's own fields: 65535 units give 262140 - 64 = 262076 bytes of pixels.
    m_maxBytes = static_cast<size_t>(longest) * 4 - 64;
    return true;
}

void XWindowTarget::put(quint32 drawable, quint32 gc, quint8 depth, const QImage &image,
                        const QRect &source, QPoint to)
{
    xcb_connection_t *c = QtXcbConnection();
    const size_t rowBytes = static_cast<size_t>(source.width()) * 4;
    // Whole rows lying one after the other in the picture are sent from it;
    // parts of rows are gathered first.
    const bool inPlace = source.left() == 0 && source.width() == image.width() &&
                         image.bytesPerLine() == static_cast<qsizetype>(rowBytes);
    // With 262076 bytes and a source 1000 pixels wide, a row takes 4000 bytes and a request 65
    // rows; 200 rows go as 65, 65, 65 and 5. The source must not be empty, since its width is the
    // divisor.
    const int rowsPerRequest = std::max(1, static_cast<int>(m_maxBytes / rowBytes));
    for (int top = source.top(); top <= source.bottom(); top += rowsPerRequest) {
        // bottom() is the last row itself, so one is added to count it.
        const int rows = std::min(rowsPerRequest, source.bottom() + 1 - top);
        const uchar *data = image.constScanLine(top);
        if (!inPlace) {
            // The buffer is a member so that later strips and calls reuse its memory. Refilling it
            // is fine because xcb has copied or written the data by the time xcb_put_image()
            // returns.
            m_scratch.resize(static_cast<size_t>(source.width()) * static_cast<size_t>(rows));
            auto *out = reinterpret_cast<uchar *>(m_scratch.data());
            for (int y = 0; y < rows; ++y)
                std::memcpy(out + static_cast<size_t>(y) * rowBytes,
                            image.constScanLine(top + y) + static_cast<size_t>(source.left()) * 4,
                            rowBytes);
            data = out;
        }
        // Each strip lands as far below `to` as it lies below the source's top: with to.y() 10 and
        // a source from row 20, the strip from row 85 goes to 75.
        xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, drawable, gc,
                      static_cast<uint16_t>(source.width()), static_cast<uint16_t>(rows),
                      static_cast<int16_t>(to.x()),
                      static_cast<int16_t>(to.y() + top - source.top()), 0, depth,
                      static_cast<uint32_t>(rowBytes * static_cast<size_t>(rows)), data);
    }
}
