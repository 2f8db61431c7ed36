// SPDX-License-Identifier: GPL-2.0-or-later
// Keeps a window off the task bar: on X11 the window carries
// _NET_WM_STATE_SKIP_TASKBAR, set on the native window before it is mapped.
#include "platform/desktop/notask.h"

#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

namespace {
// The atom's reply to a request already sent.
xcb_atom_t atom(xcb_connection_t *c, xcb_intern_atom_cookie_t cookie)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(c, cookie, nullptr);
    if (!reply) return XCB_ATOM_NONE;
    const xcb_atom_t a = reply->atom;
    free(reply);
    return a;
}

xcb_intern_atom_cookie_t ask(xcb_connection_t *c, const char *name)
{
    return xcb_intern_atom(c, 0, static_cast<uint16_t>(strlen(name)), name);
}
} // namespace

void HideFromTaskbar(QWidget *window)
{
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !window) return;
    xcb_connection_t *c = x11->connection();
    if (!c) return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    // Both names are asked before either answer is awaited: one round trip.
    const xcb_intern_atom_cookie_t stateAsked = ask(c, "_NET_WM_STATE");
    const xcb_intern_atom_cookie_t skipAsked = ask(c, "_NET_WM_STATE_SKIP_TASKBAR");
    const xcb_atom_t state = atom(c, stateAsked);
    const xcb_atom_t skip = atom(c, skipAsked);
    if (state == XCB_ATOM_NONE || skip == XCB_ATOM_NONE) return;

    // Keep the states already set (stay on top) and add the skip state.
    std::vector<xcb_atom_t> atoms;
    xcb_get_property_cookie_t cookie = xcb_get_property(c, 0, id, state, XCB_ATOM_ATOM, 0, 64);
    if (xcb_get_property_reply_t *reply = xcb_get_property_reply(c, cookie, nullptr)) {
        const auto *values = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
        const int n = xcb_get_property_value_length(reply) / static_cast<int>(sizeof(xcb_atom_t));
        atoms.assign(values, values + n);
        free(reply);
    }
    if (std::find(atoms.begin(), atoms.end(), skip) != atoms.end()) return;
    atoms.push_back(skip);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(atoms.size()), atoms.data());
    xcb_flush(c);
}
