// SPDX-License-Identifier: GPL-2.0-or-later
// The FUSE low-level operations over the disc tree.
#include "platform/disc/fuse/discmount.h"

#include <QFile>
#include <QIODevice>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fuse_lowlevel.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

// Answers the kernel's requests for a read-only file tree through libfuse's low-level API. mount()
// hands the State to the session as user data, and the callbacks get it back through context().
// serve() receives one request into m_buffer and lets the library dispatch it to a function of
// kOperations, which replies before it returns. Inode numbers are the tree's node numbers,
// unchanged. The two scratch buffers are shared between requests, so serve() must not run on two
// threads at once.
struct DiscMount::State {
    DiscTree *tree;
    std::time_t time;
    qint64 bytes;
    // Reused by every request: one at a time is served.
    std::vector<char> readBuffer;
    std::vector<char> listBuffer;
};

namespace {
// The disc never changes while it is served: the kernel may keep what it
// learnt for the whole mount.
constexpr double kCacheSeconds = 365.0 * 24 * 3600;

struct OpenFile {
    std::unique_ptr<QIODevice> device;
};

using Context = DiscMount::State;

Context &context(fuse_req_t req)
{
    return *static_cast<Context *>(fuse_req_userdata(req));
}

struct stat attributes(const Context &c, fuse_ino_t ino, const DiscTree::Node &n)
{
    struct stat st = {};
    st.st_ino = ino;
    st.st_mode = n.isDir ? S_IFDIR | 0555 : S_IFREG | (n.executable ? 0555 : 0444);
    st.st_nlink = n.isDir ? 2 : 1;
    st.st_uid = getuid();
    st.st_gid = getgid();
    st.st_size = n.size;
    st.st_blksize = 64 * 1024;
    // Counted in 512-byte units whatever st_blksize says, and rounded up: 0 bytes give 0, 1 gives
    // 1, 512 gives 1 and 513 gives 2.
    st.st_blocks = (n.size + 511) / 512;
    st.st_atim.tv_sec = st.st_mtim.tv_sec = st.st_ctim.tv_sec = c.time;
    return st;
}

fuse_entry_param entryOf(const Context &c, fuse_ino_t ino, const DiscTree::Node &n)
{
    fuse_entry_param e = {};
    e.ino = ino;
    e.attr = attributes(c, ino, n);
    e.attr_timeout = kCacheSeconds;
    e.entry_timeout = kCacheSeconds;
    return e;
}

void lookup(fuse_req_t req, fuse_ino_t parent, const char *name)
{
    Context &c = context(req);
    const fuse_ino_t ino = c.tree->child(parent, QByteArray(name));
    if (!ino) {
        // A name the disc lacks stays missing: kept as a negative entry.
        fuse_entry_param none = {};
        // With ino left at 0, libfuse passes this on as a negative entry that lasts for the
        // timeout. An ENOENT error would leave the kernel nothing to keep, and the same name would
        // be asked for again.
        none.entry_timeout = kCacheSeconds;
        fuse_reply_entry(req, &none);
        return;
    }
    // child() returns only numbers of stored nodes, so node() is not null here.
    const fuse_entry_param e = entryOf(c, ino, *c.tree->node(ino));
    fuse_reply_entry(req, &e);
}

void getattr(fuse_req_t req, fuse_ino_t ino, fuse_file_info *)
{
    Context &c = context(req);
    const DiscTree::Node *n = c.tree->node(ino);
    if (!n) {
        fuse_reply_err(req, ENOENT);
        return;
    }
    const struct stat st = attributes(c, ino, *n);
    fuse_reply_attr(req, &st, kCacheSeconds);
}

void open(fuse_req_t req, fuse_ino_t ino, fuse_file_info *fi)
{
    Context &c = context(req);
    const DiscTree::Node *n = c.tree->node(ino);
    if (!n) {
        fuse_reply_err(req, ENOENT);
        return;
    }
    if (n->isDir) {
        fuse_reply_err(req, EISDIR);
        return;
    }
    // O_TRUNC is tested on its own, as it can come together with O_RDONLY.
    if ((fi->flags & O_ACCMODE) != O_RDONLY || (fi->flags & O_TRUNC)) {
        fuse_reply_err(req, EROFS);
        return;
    }
    std::unique_ptr<QIODevice> device = c.tree->open(ino);
    if (!device) {
        fuse_reply_err(req, EIO);
        return;
    }
    // The object's address serves as the file handle: the kernel sends it back with each read and
    // with the release, where it is freed.
    fi->fh = reinterpret_cast<uint64_t>(new OpenFile{std::move(device)});
    fi->keep_cache = 1;
    // A failed reply means the open was interrupted; no release follows for it, so the handle must
    // be freed here.
    if (fuse_reply_open(req, fi) != 0) delete reinterpret_cast<OpenFile *>(fi->fh);
}

void read(fuse_req_t req, fuse_ino_t, size_t size, off_t offset, fuse_file_info *fi)
{
    Context &c = context(req);
    QIODevice &device = *reinterpret_cast<OpenFile *>(fi->fh)->device;
    const qint64 length = device.size();
    // An empty reply is how a read at or past the end reports end of file. The test also keeps
    // length - offset above 0 for the next step.
    if (offset < 0 || offset >= length) {
        fuse_reply_buf(req, nullptr, 0);
        return;
    }
    // Cut at the end of the file: of 10000 bytes, a request for 4096 at offset 8192 wants 1808.
    const qint64 wanted = std::min<qint64>(qint64(size), length - offset);
    // The buffer only grows. Bytes of an earlier request may remain in it, so the reply must be
    // sized by done, not by the buffer.
    if (c.readBuffer.size() < size_t(wanted)) c.readBuffer.resize(size_t(wanted));
    if (!device.seek(offset)) {
        fuse_reply_err(req, EIO);
        return;
    }
    qint64 done = 0;
    // QIODevice::read() may return less than it was asked for. The loop goes on until the wanted
    // bytes are there; an early end gives a short reply, an error gives EIO.
    while (done < wanted) {
        const qint64 got = device.read(c.readBuffer.data() + done, wanted - done);
        if (got < 0) {
            fuse_reply_err(req, EIO);
            return;
        }
        if (got == 0) break;
        done += got;
    }
    fuse_reply_buf(req, c.readBuffer.data(), size_t(done));
}

void release(fuse_req_t req, fuse_ino_t, fuse_file_info *fi)
{
    delete reinterpret_cast<OpenFile *>(fi->fh);
    // An error code of 0 is the plain "done" reply; leaving it out would keep the request open.
    fuse_reply_err(req, 0);
}

void opendir(fuse_req_t req, fuse_ino_t ino, fuse_file_info *fi)
{
    const DiscTree::Node *n = context(req).tree->node(ino);
    if (!n || !n->isDir) {
        fuse_reply_err(req, n ? ENOTDIR : ENOENT);
        return;
    }
    // cache_readdir lets the kernel store the listing, and keep_cache lets it use one stored at an
    // earlier open.
    fi->cache_readdir = 1;
    fi->keep_cache = 1;
    fuse_reply_open(req, fi);
}

// Entries from offset on: ".", "..", then the folder's children; each
// entry's offset is the number of the one after it.
void listFolder(fuse_req_t req, fuse_ino_t ino, size_t size, off_t offset, bool plus)
{
    Context &c = context(req);
    const DiscTree::Node *folder = c.tree->node(ino);
    if (!folder || !folder->isDir) {
        fuse_reply_err(req, ENOTDIR);
        return;
    }
    const std::vector<quint64> &children = c.tree->children(ino);
    c.listBuffer.resize(size);
    size_t used = 0;
    const off_t total = off_t(children.size()) + 2;
    // Example with three children, so total is 5: a call at 0 with room for two entries returns
    // "." and ".." with the offsets 1 and 2. The kernel goes on at 2, which is children[0].
    for (off_t at = std::max<off_t>(offset, 0); at < total; ++at) {
        const fuse_ino_t child = at == 0   ? ino
                                 : at == 1 ? folder->parent
                                           : children[size_t(at - 2)];
        const char *name = at == 0 ? "." : at == 1 ? ".." : c.tree->node(child)->name.constData();
        // The top's ".." lies outside the mount; the kernel fills it in.
        const DiscTree::Node *n = c.tree->node(child ? child : ino);
        const fuse_entry_param e = entryOf(c, child ? child : ino, *n);
        size_t need;
        char *out = c.listBuffer.data() + used;
        if (plus)
            need = fuse_add_direntry_plus(req, out, size - used, name, &e, at + 1);
        else
            need = fuse_add_direntry(req, out, size - used, name, &e.attr, at + 1);
        // Both calls return the room the entry needs and write nothing when it is too little. As
        // used stays put, the entry is left for the next call.
        if (need > size - used) break;
        used += need;
    }
    // With used at 0, as for an offset of total or more, the empty reply ends the listing.
    fuse_reply_buf(req, c.listBuffer.data(), used);
}

void readdir(fuse_req_t req, fuse_ino_t ino, size_t size, off_t offset, fuse_file_info *)
{
    listFolder(req, ino, size, offset, false);
}

void readdirplus(fuse_req_t req, fuse_ino_t ino, size_t size, off_t offset, fuse_file_info *)
{
    listFolder(req, ino, size, offset, true);
}

void statfs(fuse_req_t req, fuse_ino_t)
{
    const Context &c = context(req);
    struct statvfs st = {};
    // f_blocks is counted in f_frsize units, so these sizes and the divisor below must change
    // together. The division rounds down: 5000 bytes give 2 blocks.
    st.f_bsize = st.f_frsize = 2048;
    st.f_blocks = fsblkcnt_t(c.bytes / 2048);
    // This number rises as folders are looked into, since count() covers the nodes known so far.
    st.f_files = fsfilcnt_t(c.tree->count());
    st.f_namemax = 255;
    st.f_flag = ST_RDONLY;
    fuse_reply_statfs(req, &st);
}

// Operations left null are handled by libfuse itself. Among them is forget, which the tree has no
// use for, as its nodes are never removed.
const fuse_lowlevel_ops kOperations = [] {
    fuse_lowlevel_ops ops = {};
    ops.lookup = lookup;
    ops.getattr = getattr;
    ops.open = open;
    ops.read = read;
    ops.release = release;
    ops.opendir = opendir;
    ops.readdir = readdir;
    ops.readdirplus = readdirplus;
    ops.statfs = statfs;
    return ops;
}();
} // namespace

// Keeps the tree's address only, so the tree must outlive the mount.
DiscMount::DiscMount(DiscTree &tree, std::time_t time, qint64 bytes)
    : m_state(new State{&tree, time, bytes, {}, {}})
{
}

DiscMount::~DiscMount()
{
    unmount();
    std::free(m_buffer.mem);
}

bool DiscMount::mount(const QString &folder, QString *error)
{
    // fsname and subtype name it in the mount table ("fuse.qrax-discfs").
    const char *arguments[] = {"qrax-discfs", "-o",
                               "ro,default_permissions,fsname=qrax-discfs,subtype=qrax-discfs"};
    fuse_args args = FUSE_ARGS_INIT(3, const_cast<char **>(arguments));
    m_session = fuse_session_new(&args, &kOperations, sizeof kOperations, m_state.get());
    // The library may have put an allocated copy into args, so it is released before the result is
    // looked at, on both outcomes.
    fuse_opt_free_args(&args);
    if (!m_session) {
        *error = QStringLiteral("the FUSE session cannot be made");
        return false;
    }
    if (fuse_session_mount(m_session, QFile::encodeName(folder).constData()) != 0) {
        fuse_session_destroy(m_session);
        // Keeps fd() at -1 and stops unmount() from destroying the session a second time.
        m_session = nullptr;
        *error = QStringLiteral("the disc cannot be mounted at %1 (is /dev/fuse there, and "
                                "fusermount3?)")
                     .arg(folder);
        return false;
    }
    m_mounted = true;
    return true;
}

int DiscMount::fd() const
{
    return m_session ? fuse_session_fd(m_session) : -1;
}

bool DiscMount::serve()
{
    if (!m_session) return false;
    const int got = fuse_session_receive_buf(m_session, &m_buffer);
    // No request was read, but the mount still stands, so the caller should keep polling.
    if (got == -EINTR || got == -EAGAIN) return true;
    if (got <= 0 || fuse_session_exited(m_session)) return false;
    fuse_session_process_buf(m_session, &m_buffer);
    return true;
}

void DiscMount::unmount()
{
    // A second call ends here, which the destructor relies on when the mount was already taken
    // down.
    if (!m_session) return;
    if (m_mounted) fuse_session_unmount(m_session);
    m_mounted = false;
    fuse_session_destroy(m_session);
    m_session = nullptr;
}
