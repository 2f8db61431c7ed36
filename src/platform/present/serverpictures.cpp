// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/present/serverpictures.h"

#include "platform/present/enlarging.h"
#include "platform/present/qtxcb.h"
#include "platform/present/xwindowtarget.h"

#include <QImage>
#include <cstdlib>
#include <xcb/render.h>

namespace {

// The RENDER format of 32-bit pixels with alpha in the top byte, then red,
// green and blue, and the format of `visual`.
void findFormats(const xcb_render_query_pict_formats_reply_t *reply, xcb_visualid_t visual,
                 quint32 &argb, quint32 &window)
{
    // The masks are given before shifting, so 0xFF with shift 24 means the top byte. Without a
    // match `argb` stays as the caller set it, and prepare() takes 0 as not found.
    for (auto f = xcb_render_query_pict_formats_formats_iterator(reply); f.rem;
         xcb_render_pictforminfo_next(&f)) {
        const xcb_render_pictforminfo_t &info = *f.data;
        const xcb_render_directformat_t &d = info.direct;
        if (info.type == XCB_RENDER_PICT_TYPE_DIRECT && info.depth == 32 && d.alpha_mask == 0xFF &&
            d.alpha_shift == 24 && d.red_mask == 0xFF && d.red_shift == 16 &&
            d.green_mask == 0xFF && d.green_shift == 8 && d.blue_mask == 0xFF && d.blue_shift == 0)
            argb = info.id;
    }
    for (auto s = xcb_render_query_pict_formats_screens_iterator(reply); s.rem;
         xcb_render_pictscreen_next(&s))
        for (auto d = xcb_render_pictscreen_depths_iterator(s.data); d.rem;
             xcb_render_pictdepth_next(&d))
            for (auto v = xcb_render_pictdepth_visuals_iterator(d.data); v.rem;
                 xcb_render_pictvisual_next(&v))
                if (v.data->visual == visual) window = v.data->format;
}

} // namespace

ServerPictures::~ServerPictures()
{
    drop(true);
    releaseWindow();
    if (m_argbGc)
        if (xcb_connection_t *c = QtXcbConnection()) xcb_free_gc(c, m_argbGc);
}

bool ServerPictures::prepare(quint32 window, quint32 visual)
{
    xcb_connection_t *c = QtXcbConnection();
    if (!m_checked) {
        // Set before the early returns, so a failed lookup is remembered: m_ok stays false and
        // later calls return without asking the server again.
        m_checked = true;
        const xcb_query_extension_reply_t *render = xcb_get_extension_data(c, &xcb_render_id);
        if (!render || !render->present) return false;
        xcb_render_query_pict_formats_reply_t *formats =
            xcb_render_query_pict_formats_reply(c, xcb_render_query_pict_formats(c), nullptr);
        if (!formats) return false;
        findFormats(formats, visual, m_argbFormat, m_windowFormat);
        free(formats);
        m_ok = m_argbFormat && m_windowFormat;
    }
    if (!m_ok) return false;
    // An existing picture is kept whatever `window` is passed, so releaseWindow() must come before
    // preparing for another window.
    if (!m_windowPicture) {
        m_windowPicture = xcb_generate_id(c);
        xcb_render_create_picture(c, m_windowPicture, window, m_windowFormat, 0, nullptr);
    }
    return true;
}

void ServerPictures::releaseWindow()
{
    if (m_windowPicture)
        if (xcb_connection_t *c = QtXcbConnection()) xcb_render_free_picture(c, m_windowPicture);
    m_windowPicture = 0;
}

const ServerPictures::Kept &ServerPictures::copyOf(const QImage &image, XWindowTarget &target,
                                                   int factor)
{
    // Changing an image's pixels changes its cache key, so the altered image is sent as a new
    // entry and the old one ages out.
    auto it = m_kept.find(image.cacheKey());
    if (it == m_kept.end()) {
        xcb_connection_t *c = QtXcbConnection();
        const bool keyed = image.format() != QImage::Format_RGB32;
        const uint8_t depth = keyed ? 32 : 24;
        Kept kept;
        kept.pixmap = xcb_generate_id(c);
        xcb_create_pixmap(c, depth, kept.pixmap, target.window(),
                          static_cast<uint16_t>(image.width()),
                          static_cast<uint16_t>(image.height()));
        // A graphics context works only with drawables of its own depth, so the window's cannot
        // serve 32-bit pixmaps. One made from the first keyed pixmap serves all later ones.
        if (keyed && !m_argbGc) m_argbGc = createGc(kept.pixmap);
        target.put(kept.pixmap, keyed ? m_argbGc : target.gc(), depth, image, image.rect(),
                   QPoint(0, 0));
        kept.keyed = keyed;
        // An opaque picture at factor 1 needs no RENDER picture, since its pixmap can be copied as
        // it is; `picture` then stays 0.
        if (keyed || factor > 1) {
            kept.picture = xcb_generate_id(c);
            xcb_render_create_picture(c, kept.picture, kept.pixmap,
                                      keyed ? m_argbFormat : m_windowFormat, 0, nullptr);
            // The factor becomes part of the kept picture and is not in the key, so dropAll() is
            // needed before drawing at another one.
            if (factor > 1) setEnlarging(kept.picture, factor);
        }
        it = m_kept.emplace(image.cacheKey(), kept).first;
    }
    it->second.lastUse = m_frames;
    return it->second;
}

void ServerPictures::endFrame()
{
    // Sweeps every 300th frame only: a picture last drawn in frame 10 survives the sweep at 300
    // (310 > 300) and goes at 600.
    if (m_frames % kKeptFrames == 0) drop(false);
}

void ServerPictures::drop(bool all)
{
    xcb_connection_t *c = QtXcbConnection();
    for (auto it = m_kept.begin(); it != m_kept.end();) {
        if (!all && it->second.lastUse + kKeptFrames > m_frames) {
            ++it;
            continue;
        }
        // Entries are erased even when the connection is gone, as their ids are of no use then.
        if (c) {
            if (it->second.picture) xcb_render_free_picture(c, it->second.picture);
            xcb_free_pixmap(c, it->second.pixmap);
        }
        it = m_kept.erase(it);
    }
}
