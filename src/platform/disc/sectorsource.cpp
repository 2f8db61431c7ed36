/*
 * Gives out the 2048 data bytes of disc sectors from a file or from memory. A byte source comes
 * from OpenByteFile or ByteSourceOf, DetectSectorLayout can probe it for its layout, and
 * SectorSource then turns sector numbers into byte offsets and drops what surrounds the data.
 * Ranges are checked twice, by SectorSource against the track's sector count and by the byte
 * source against its own size.
 */
#include "platform/disc/sectorsource.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
class FileBytes : public ByteSource {
public:
    FileBytes(int fd, qint64 size) : m_fd(fd), m_size(size) {}
    ~FileBytes() override { ::close(m_fd); }
    FileBytes(const FileBytes &) = delete;
    FileBytes &operator=(const FileBytes &) = delete;

    qint64 size() const override { return m_size; }
    bool readAt(qint64 offset, char *out, qint64 count) const override
    {
        // Subtracting instead of adding offset and count keeps the test from overflowing. Of 100
        // bytes, offset 90 with count 20 is refused because 90 > 80.
        if (offset < 0 || count < 0 || count > m_size || offset > m_size - count) return false;
        while (count > 0) {
            const ssize_t got = ::pread(m_fd, out, static_cast<size_t>(count), offset);
            if (got < 0 && errno == EINTR) continue;
            // pread may return less than asked, so the loop goes on; 0 means the file ended before
            // its recorded size. On failure out may already be partly filled.
            if (got <= 0) return false;
            out += got;
            offset += got;
            count -= got;
        }
        return true;
    }

private:
    int m_fd;
    qint64 m_size;
};

class MemoryBytes : public ByteSource {
public:
    explicit MemoryBytes(const QByteArray &bytes) : m_bytes(bytes) {}
    qint64 size() const override { return m_bytes.size(); }
    bool readAt(qint64 offset, char *out, qint64 count) const override
    {
        if (offset < 0 || count < 0 || count > size() || offset > size() - count) return false;
        std::memcpy(out, m_bytes.constData() + offset, static_cast<size_t>(count));
        return true;
    }

private:
    QByteArray m_bytes;
};
} // namespace

std::shared_ptr<const ByteSource> OpenByteFile(const QString &path, QString *error)
{
    // O_NONBLOCK: opening a FIFO must not wait for a writer.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return nullptr;
    }
    struct stat st;
    // Checks the open descriptor, not the path, so the file tested is the one that will be read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        *error = QStringLiteral("not a regular file");
        return nullptr;
    }
    // The descriptor now belongs to FileBytes, whose destructor closes it.
    return std::make_shared<FileBytes>(fd, static_cast<qint64>(st.st_size));
}

std::shared_ptr<const ByteSource> ByteSourceOf(const QByteArray &bytes)
{
    return std::make_shared<MemoryBytes>(bytes);
}

SectorSource::SectorSource(std::shared_ptr<const ByteSource> bytes, qint64 start,
                           SectorLayout layout, qint64 count)
    : m_bytes(std::move(bytes)), m_start(start), m_layout(layout)
{
    // The division drops an incomplete last sector: 5000 bytes of plain sectors hold 2. A start
    // outside the bytes gives an empty track.
    const qint64 held =
        start >= 0 && start <= m_bytes->size() ? (m_bytes->size() - start) / layout.sectorSize : 0;
    m_count = std::clamp<qint64>(count, 0, held);
}

bool SectorSource::read(qint64 lba, int count, char *out) const
{
    // Of 10 sectors, lba 8 with count 2 passes and lba 9 with count 2 fails; a count above m_count
    // makes the right side negative, so it fails too.
    if (lba < 0 || count < 0 || lba > m_count - count) return false;
    const qint64 offset = m_start + lba * m_layout.sectorSize;
    // Plain sectors lie back to back with nothing between them, so they are read straight into
    // out.
    if (m_layout == SectorLayouts::kPlain)
        return m_bytes->readAt(offset, out, qint64(count) * kSectorData);
    std::vector<char> raw(static_cast<size_t>(count) * static_cast<size_t>(m_layout.sectorSize));
    if (!m_bytes->readAt(offset, raw.data(), static_cast<qint64>(raw.size()))) return false;
    // For 2352-byte sectors with data at 16, sector 1 of the run is copied from raw byte 2368 to
    // out byte 2048.
    for (int i = 0; i < count; ++i)
        std::memcpy(out + qint64(i) * kSectorData,
                    raw.data() + qint64(i) * m_layout.sectorSize + m_layout.dataOffset,
                    kSectorData);
    return true;
}

std::optional<SectorLayout> DetectSectorLayout(const ByteSource &bytes, qint64 start)
{
    for (const SectorLayout &layout : {SectorLayouts::kPlain, SectorLayouts::kMode1Raw,
                                       SectorLayouts::kMode2Raw, SectorLayouts::kMode2Xa}) {
        char id[6];
        // From start 0 this is byte 32768 for plain sectors and 37648 for kMode1Raw. A file too
        // short for one layout fails that read and the next is tried.
        const qint64 at = start + 16 * qint64(layout.sectorSize) + layout.dataOffset;
        if (bytes.readAt(at, id, sizeof id) && std::memcmp(id + 1, "CD001", 5) == 0) return layout;
    }
    return std::nullopt;
}
