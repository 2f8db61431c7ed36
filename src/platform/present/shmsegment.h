// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A picture in memory shared with the X server: a put of it hands the
// server only the rectangles to read. One segment at a time; it goes with
// the last copy of its picture, and then another picture may be shared.
//
// The server reads a put some time after it is sent. A request with a
// reply, sent after the puts, tells when it has: unlike a completion event,
// a reply does not wake the main thread, it is only looked for before the
// picture is written again.
#include <QRect>

#include <memory>
#include <vector>

class QImage;

class ShmSegment {
public:
    ShmSegment();
    ~ShmSegment();
    ShmSegment(const ShmSegment &) = delete;
    ShmSegment &operator=(const ShmSegment &) = delete;

    // Whether share() may be tried: no segment now, and the server has not
    // refused one.
    bool mayShare() const;
    // An RGB32 copy of `image` in a segment the server has attached, or a
    // null image when the server refuses (a refusal stands).
    QImage share(const QImage &image);
    // Whether `image` lies in the segment, rows one after the other.
    bool holds(const QImage &image) const;

    // Puts the part `r` of `image` (held) into `drawable` at `to`.
    void put(quint32 drawable, quint32 gc, const QImage &image, const QRect &r, QPoint to);
    // Sends the request whose reply tells that the server has done the puts
    // and everything sent before it.
    void markPuts();
    // Returns once the server has read the puts before the last
    // markPuts() (at once, unless they were sent a moment ago).
    void waitUntilRead();
    // Waits that had to wait for the server (for measurements).
    quint64 waits() const { return m_waits; }

private:
    struct Segment {
        quint32 id = 0;
        const uchar *start = nullptr;
        size_t bytes = 0;
    };
    // The segment's memory is gone: the server lets go of it.
    static void forget(Segment &segment);

    // Shared with the copies' release, which forgets the segment while this
    // lives, so that no later picture is taken for a part of it.
    std::shared_ptr<Segment> m_segment;
    bool m_refused = false;
    quint32 m_pendingSequence = 0;
    bool m_pending = false;
    quint64 m_waits = 0;
};
