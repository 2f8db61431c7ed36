// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The X window a widget's pixels go into, on Qt's connection: taken only
// when it keeps RGB32 rows as they are, with a graphics context for it and
// the largest request the server takes, in which pixels are put into it or
// into pixmaps made for it.
#include <QRect>

#include <vector>

class QImage;

class XWindowTarget {
public:
    XWindowTarget() = default;
    ~XWindowTarget();
    XWindowTarget(const XWindowTarget &) = delete;
    XWindowTarget &operator=(const XWindowTarget &) = delete;

    // Whether `id` is the window taken now.
    bool holds(quint32 id) const { return id == m_window && m_gc; }
    // Takes the window `id` (after release()); false when that cannot be,
    // and from then on supported() is false: the connection has failed, or
    // the window's pixels are not RGB32.
    bool take(quint32 id);
    void release();
    bool supported() const { return m_supported; }

    quint32 window() const { return m_window; }
    quint32 gc() const { return m_gc; }
    quint32 visual() const { return m_visual; }

    // Puts the part `source` of `image` (RGB32, or ARGB32 premultiplied for
    // a depth of 32) into `drawable` at `to`, in requests the server takes.
    void put(quint32 drawable, quint32 gc, quint8 depth, const QImage &image, const QRect &source,
             QPoint to);

private:
    quint32 m_window = 0;
    quint32 m_gc = 0;
    quint32 m_visual = 0;
    bool m_supported = true;
    // Bytes one request may carry.
    size_t m_maxBytes = 0;
    std::vector<quint32> m_scratch;
};

// A graphics context on Qt's connection for drawables like `drawable`, that
// sends no exposure events.
quint32 createGc(quint32 drawable);
