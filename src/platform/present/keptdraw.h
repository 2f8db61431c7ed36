// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// One drawing of a picture the X server keeps, as a request that can be
// sent again later, from any thread: a copy of a pixmap into the window, or
// a RENDER composite of a picture into the window's picture.
#include <QtGlobal>

#include <functional>
#include <vector>

struct KeptDraw {
    bool render = false;
    quint8 op = 0;
    quint32 source = 0;
    quint32 target = 0;
    quint32 gc = 0;
    qint16 sx = 0, sy = 0, dx = 0, dy = 0;
    quint16 w = 0, h = 0;
};

// Sends draws on Qt's connection to the X server (asked for now, on the
// main thread) and flushes it; the sender may be called on any thread, as
// long as the draws' pictures and windows exist. Empty where Qt has no
// such connection.
using KeptDrawSender = std::function<void(const std::vector<KeptDraw> &)>;
KeptDrawSender QtKeptDrawSender();

// Sends one draw on Qt's connection, without flushing it.
void sendKeptDraw(const KeptDraw &draw);
