#pragma once
// The disc tree mounted read-only through FUSE's low-level interface,
// served on the caller's thread: poll fd() and call serve() when it is
// readable. Every file reads 0444 (0555 with a run bit), every folder 0555,
// owned by the user who mounts it; the kernel refuses every write (a
// read-only mount). Attributes, names and file pages stay in the kernel's
// caches, since the disc never changes.
#include "platform/disc/fuse/disctree.h"

#include <QString>
#include <ctime>
#include <fuse_lowlevel.h>
#include <memory>

class DiscMount {
public:
    // time: the files' and folders' times; bytes: the disc's size for statfs.
    DiscMount(DiscTree &tree, std::time_t time, qint64 bytes);
    ~DiscMount();
    DiscMount(const DiscMount &) = delete;
    DiscMount &operator=(const DiscMount &) = delete;

    // Mounts at the folder; false with the reason (a sentence) in *error,
    // the library's own words going to stderr.
    bool mount(const QString &folder, QString *error);
    int fd() const;
    // Answers one request waiting on fd(); false once the mount has ended
    // (unmounted from outside, or the connection aborted).
    bool serve();
    void unmount();

    // What the operations (C functions of the library) serve from.
    struct State;

private:
    std::unique_ptr<State> m_state;
    fuse_session *m_session = nullptr;
    bool m_mounted = false;
    fuse_buf m_buffer = {}; // the library's request buffer, kept for the next request
};
