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
#include <optional>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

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
// The largest read asked for: one whose reply (a header page, and a page
// more when the file starts halfway into a page of the image) fits a pipe of
// 1 MB, the most an unprivileged process may grow one to
// (/proc/sys/fs/pipe-max-size), so that the library splices it.
constexpr unsigned kMaxRead = (1024 - 16) * 1024;

// A file read through its device, or, when it lies as one run of the image's
// file, spliced from that file's pages.
struct OpenFile {
    std::unique_ptr<QIODevice> device;
    std::optional<DiscFileRun> run;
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
        none.entry_timeout = kCacheSeconds;
        fuse_reply_entry(req, &none);
        return;
    }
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
    if ((fi->flags & O_ACCMODE) != O_RDONLY || (fi->flags & O_TRUNC)) {
        fuse_reply_err(req, EROFS);
        return;
    }
    std::optional<DiscFileRun> run = c.tree->fileRun(ino);
    std::unique_ptr<QIODevice> device = run ? nullptr : c.tree->open(ino);
    if (!run && !device) {
        fuse_reply_err(req, EIO);
        return;
    }
    fi->fh = reinterpret_cast<uint64_t>(new OpenFile{std::move(device), run});
    fi->keep_cache = 1;
    if (fuse_reply_open(req, fi) != 0) delete reinterpret_cast<OpenFile *>(fi->fh);
}

// The file's bytes handed to the library as a part of the image's file:
// with splice allowed they go from its pages to the kernel without a copy
// here; else the library reads them itself. The library answers a failed
// read with its errno (EIO from a damaged medium) and frees the request in
// every case.
void readRun(fuse_req_t req, const DiscFileRun &run, size_t size, off_t offset)
{
    if (offset < 0 || offset >= run.size) {
        fuse_reply_buf(req, nullptr, 0);
        return;
    }
    fuse_bufvec data = FUSE_BUFVEC_INIT(size_t(std::min<qint64>(qint64(size), run.size - offset)));
    data.buf[0].flags = fuse_buf_flags(FUSE_BUF_IS_FD | FUSE_BUF_FD_SEEK);
    data.buf[0].fd = run.fd;
    data.buf[0].pos = run.offset + offset;
    fuse_reply_data(req, &data, FUSE_BUF_SPLICE_MOVE);
}

void read(fuse_req_t req, fuse_ino_t, size_t size, off_t offset, fuse_file_info *fi)
{
    Context &c = context(req);
    OpenFile &file = *reinterpret_cast<OpenFile *>(fi->fh);
    if (file.run) {
        readRun(req, *file.run, size, offset);
        return;
    }
    QIODevice &device = *file.device;
    const qint64 length = device.size();
    if (offset < 0 || offset >= length) {
        fuse_reply_buf(req, nullptr, 0);
        return;
    }
    const qint64 wanted = std::min<qint64>(qint64(size), length - offset);
    if (c.readBuffer.size() < size_t(wanted)) c.readBuffer.resize(size_t(wanted));
    if (!device.seek(offset)) {
        fuse_reply_err(req, EIO);
        return;
    }
    qint64 done = 0;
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
    fuse_reply_err(req, 0);
}

void opendir(fuse_req_t req, fuse_ino_t ino, fuse_file_info *fi)
{
    const DiscTree::Node *n = context(req).tree->node(ino);
    if (!n || !n->isDir) {
        fuse_reply_err(req, n ? ENOTDIR : ENOENT);
        return;
    }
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
        if (need > size - used) break;
        used += need;
    }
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
    st.f_bsize = st.f_frsize = 2048;
    st.f_blocks = fsblkcnt_t(c.bytes / 2048);
    st.f_files = fsfilcnt_t(c.tree->count());
    st.f_namemax = 255;
    st.f_flag = ST_RDONLY;
    fuse_reply_statfs(req, &st);
}

// File bytes go to the kernel by splice where it offers it (see readRun),
// in reads of at most kMaxRead.
void init(void *, fuse_conn_info *conn)
{
    for (const unsigned cap : {FUSE_CAP_SPLICE_WRITE, FUSE_CAP_SPLICE_MOVE})
        if (conn->capable & cap) conn->want |= cap;
    conn->max_read = kMaxRead;
    // The disc never changes: no read needs to check first that its pages
    // are still those of the file.
    conn->want &= ~unsigned(FUSE_CAP_AUTO_INVAL_DATA);
}

const fuse_lowlevel_ops kOperations = [] {
    fuse_lowlevel_ops ops = {};
    ops.init = init;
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
    const QByteArray options =
        "ro,default_permissions,fsname=qrax-discfs,subtype=qrax-discfs,max_read=" +
        QByteArray::number(kMaxRead);
    const char *arguments[] = {"qrax-discfs", "-o", options.constData()};
    fuse_args args = FUSE_ARGS_INIT(3, const_cast<char **>(arguments));
    m_session = fuse_session_new(&args, &kOperations, sizeof kOperations, m_state.get());
    fuse_opt_free_args(&args);
    if (!m_session) {
        *error = QStringLiteral("the FUSE session cannot be made");
        return false;
    }
    if (fuse_session_mount(m_session, QFile::encodeName(folder).constData()) != 0) {
        fuse_session_destroy(m_session);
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
    if (got == -EINTR || got == -EAGAIN) return true;
    if (got <= 0 || fuse_session_exited(m_session)) return false;
    fuse_session_process_buf(m_session, &m_buffer);
    return true;
}

void DiscMount::unmount()
{
    if (!m_session) return;
    if (m_mounted) fuse_session_unmount(m_session);
    m_mounted = false;
    fuse_session_destroy(m_session);
    m_session = nullptr;
}
