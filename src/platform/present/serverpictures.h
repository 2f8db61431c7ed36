// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The pictures the X server keeps for drawing there, by the cache key of
// the image each was sent from: a picture is sent once and kept while it
// is drawn now and then, so a frame sends only what to draw where. Also
// what RENDER needs for them: the formats and the window's picture.
#include <QtGlobal>

#include <unordered_map>

class QImage;
class XWindowTarget;

class ServerPictures {
public:
    // Pictures not drawn for this many frames are dropped from the server.
    static constexpr quint64 kKeptFrames = 300;

    struct Kept {
        quint32 pixmap = 0;
        quint32 picture = 0; // keyed or enlarged pictures only
        bool keyed = false;
        quint64 lastUse = 0;
    };

    ServerPictures() = default;
    ~ServerPictures();
    ServerPictures(const ServerPictures &) = delete;
    ServerPictures &operator=(const ServerPictures &) = delete;

    // RENDER's formats, looked for once (for the window of `visual`; false
    // from then on when the server lacks what keyed pictures need), and the
    // picture of `window`, made when first needed.
    bool prepare(quint32 window, quint32 visual);
    quint32 windowPicture() const { return m_windowPicture; }
    quint32 windowFormat() const { return m_windowFormat; }
    // The window's picture is freed (the window goes or changes).
    void releaseWindow();

    // The server's copy of `image` (RGB32, or ARGB32 premultiplied:
    // keyed), sent through `target` now if it has none; drawn enlarged by
    // `factor` when above 1.
    const Kept &copyOf(const QImage &image, XWindowTarget &target, int factor);
    // A frame of drawing on the server begins, and ends: now and then the
    // pictures not drawn for a while are dropped.
    void beginFrame() { ++m_frames; }
    void endFrame();
    // Drops every picture (they are made for one factor).
    void dropAll() { drop(true); }

private:
    void drop(bool all);

    std::unordered_map<qint64, Kept> m_kept;
    // The frame count that ages the pictures.
    quint64 m_frames = 0;
    bool m_checked = false;
    bool m_ok = false;
    quint32 m_argbFormat = 0;
    quint32 m_windowFormat = 0;
    quint32 m_windowPicture = 0;
    // The graphics context for keyed pictures' pixmaps.
    quint32 m_argbGc = 0;
};
