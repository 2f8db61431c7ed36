#pragma once
// Qt's own connection to the X server.
#include <xcb/xcb.h>

// The connection Qt's windows live on, or nullptr when Qt does not run on X
// (offscreen, Wayland) or no application exists yet.
xcb_connection_t *QtXcbConnection();
