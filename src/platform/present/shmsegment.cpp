// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/present/shmsegment.h"

#include "platform/present/qtxcb.h"

#include <QImage>
#include <cstdlib>
#include <cstring>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>
#include <xcb/xcbext.h>

// Keeps one picture in System V shared memory that the X server has attached too, so that a put
// sends only rectangles and an offset. share() creates and fills the segment, and put() may be
// given only images for which holds() is true. After the puts, markPuts() sends a request with a
// reply, and waitUntilRead() collects that reply before the memory is written again. The picture's
// release function has access to the Segment record and resets it when the last copy goes, after
// which mayShare() is true again.
ShmSegment::ShmSegment() : m_segment(std::make_shared<Segment>()) {}

ShmSegment::~ShmSegment()
{
    if (m_pending)
        if (xcb_connection_t *c = QtXcbConnection()) xcb_discard_reply(c, m_pendingSequence);
    forget(*m_segment);
}

bool ShmSegment::mayShare() const
{
    return !m_segment->id && !m_refused;
}

void ShmSegment::forget(Segment &segment)
{
    // The server reads what was put before it detaches.
    if (segment.id)
        if (xcb_connection_t *c = QtXcbConnection()) xcb_shm_detach(c, segment.id);
    // A null start makes holds() fail for every image, and a zero id lets mayShare() allow the
    // next picture.
    segment = Segment();
}

QImage ShmSegment::share(const QImage &image)
{
    // Asked once: a refusal stands.
    m_refused = true;
    // Each early return below leaves m_refused set; only a completed attach clears it.
    xcb_connection_t *c = QtXcbConnection();
    const xcb_query_extension_reply_t *shm = xcb_get_extension_data(c, &xcb_shm_id);
    if (!shm || !shm->present) return {};
    const int w = image.width(), h = image.height();
    const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0) return {};
    void *address = shmat(id, nullptr, 0);
    if (address == reinterpret_cast<void *>(-1)) {
        // A System V segment outlives its process unless it is removed.
        shmctl(id, IPC_RMID, nullptr);
        return {};
    }
    const xcb_shm_seg_t segment = xcb_generate_id(c);
    // A server on another machine, or one that cannot see this segment,
    // refuses it.
    xcb_generic_error_t *error = xcb_request_check(c, xcb_shm_attach_checked(c, segment, id, 1));
    // Removed once both sides have let go of it.
    shmctl(id, IPC_RMID, nullptr);
    if (error) {
        free(error);
        shmdt(address);
        return {};
    }
    m_refused = false;
    *m_segment = {segment, static_cast<const uchar *>(address), bytes};
    // The picture may outlive this object. lock() then fails, the destructor having already
    // detached the server, and only the local mapping is left to undo.
    struct Release {
        std::weak_ptr<Segment> segment;
        void *address;
    };
    QImage shared(
        static_cast<uchar *>(address), w, h, static_cast<qsizetype>(w) * 4, QImage::Format_RGB32,
        [](void *info) {
            const auto *release = static_cast<Release *>(info);
            if (const std::shared_ptr<Segment> kept = release->segment.lock()) forget(*kept);
            shmdt(release->address);
            delete release;
        },
        new Release{m_segment, address});
    const QImage source = image.convertToFormat(QImage::Format_RGB32);
    // Copied row by row because an image already in RGB32 may have longer rows than the segment.
    // Nothing else refers to `shared` yet, so scanLine() writes into the segment instead of
    // detaching.
    for (int y = 0; y < h; ++y)
        std::memcpy(shared.scanLine(y), source.constScanLine(y), static_cast<size_t>(w) * 4);
    return shared;
}

bool ShmSegment::holds(const QImage &image) const
{
    const uchar *bits = image.constBits();
    const Segment &s = *m_segment;
    // The row length counts because put() tells the server only a width: a view 100 pixels wide
    // into rows of 200 has 800 bytes per line, not 400, and is turned down.
    return s.start && bits >= s.start && bits + image.sizeInBytes() <= s.start + s.bytes &&
           image.bytesPerLine() == static_cast<qsizetype>(image.width()) * 4;
}

void ShmSegment::put(quint32 drawable, quint32 gc, const QImage &image, const QRect &r, QPoint to)
{
    const auto offset = static_cast<uint32_t>(image.constBits() - m_segment->start);
    xcb_shm_put_image(QtXcbConnection(), drawable, gc, static_cast<uint16_t>(image.width()),
                      static_cast<uint16_t>(image.height()), static_cast<uint16_t>(r.left()),
                      static_cast<uint16_t>(r.top()), static_cast<uint16_t>(r.width()),
                      static_cast<uint16_t>(r.height()), static_cast<int16_t>(to.x()),
                      static_cast<int16_t>(to.y()), 24, XCB_IMAGE_FORMAT_Z_PIXMAP, 0, m_segment->id,
                      offset);
}

void ShmSegment::markPuts()
{
    xcb_connection_t *c = QtXcbConnection();
    // Requests are handled in order, so the newer reply covers the earlier puts as well.
    if (m_pending) xcb_discard_reply(c, m_pendingSequence);
    m_pendingSequence = xcb_get_input_focus(c).sequence;
    m_pending = true;
}

void ShmSegment::waitUntilRead()
{
    if (!m_pending) return;
    m_pending = false;
    xcb_connection_t *c = QtXcbConnection();
    if (!c) return;
    // By the next frame the reply has mostly arrived.
    void *reply = nullptr;
    xcb_generic_error_t *error = nullptr;
    // Zero means that the reply is still on its way; only then does the call below block.
    if (!xcb_poll_for_reply(c, m_pendingSequence, &reply, &error)) {
        ++m_waits;
        reply =
            xcb_get_input_focus_reply(c, xcb_get_input_focus_cookie_t{m_pendingSequence}, &error);
    }
    free(reply);
    free(error);
}
