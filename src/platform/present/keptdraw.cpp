// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/present/keptdraw.h"

#include "platform/present/qtxcb.h"

#include <xcb/render.h>

namespace {

// A composite uses `op` and takes both ids as pictures; a plain copy uses `gc` and takes them as
// drawables.
void send(xcb_connection_t *c, const KeptDraw &d)
{
    if (d.render)
        xcb_render_composite(c, d.op, d.source, XCB_NONE, d.target, d.sx, d.sy, 0, 0, d.dx, d.dy,
                             d.w, d.h);
    else
        xcb_copy_area(c, d.source, d.target, d.gc, d.sx, d.sy, d.dx, d.dy, d.w, d.h);
}

} // namespace

KeptDrawSender QtKeptDrawSender()
{
    xcb_connection_t *c = QtXcbConnection();
    if (!c) return {};
    // The connection is captured here, so the sender need not ask Qt for it on another thread. One
    // flush serves the whole batch.
    return [c](const std::vector<KeptDraw> &draws) {
        for (const KeptDraw &d : draws)
            send(c, d);
        xcb_flush(c);
    };
}

void sendKeptDraw(const KeptDraw &draw)
{
    send(QtXcbConnection(), draw);
}
