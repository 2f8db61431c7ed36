#pragma once
// The data sectors of a disc image: where each sector's 2048 bytes of user
// data stand in the file (plain ISO, raw 2352-byte sectors of mode 1 or of
// mode 2 form 1, 2336-byte mode 2 sectors), read by sector number from a file
// or from bytes in memory. Reads never block and never reach outside the
// track they were given.
#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

constexpr int kSectorData = 2048;

struct SectorLayout {
    int sectorSize = kSectorData; // bytes of one sector in the file
    int dataOffset = 0;           // where its user data starts
    const char *name = "MODE1/2048";

    bool operator==(const SectorLayout &o) const
    {
        return sectorSize == o.sectorSize && dataOffset == o.dataOffset;
    }
};

namespace SectorLayouts {
constexpr SectorLayout kPlain{2048, 0, "MODE1/2048"};
constexpr SectorLayout kMode1Raw{2352, 16, "MODE1/2352"};
constexpr SectorLayout kMode2Raw{2352, 24, "MODE2/2352"};
constexpr SectorLayout kMode2Xa{2336, 8, "MODE2/2336"};
} // namespace SectorLayouts

// Bytes read at an offset: a whole read or none.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual qint64 size() const = 0;
    virtual bool readAt(qint64 offset, char *out, qint64 count) const = 0;
};

// A regular file, read with pread (so one source serves many readers). A
// FIFO, folder or device is refused: null, with the reason in *error.
std::shared_ptr<const ByteSource> OpenByteFile(const QString &path, QString *error);
std::shared_ptr<const ByteSource> ByteSourceOf(const QByteArray &bytes);

class SectorSource {
public:
    // The track whose sector 0 starts at byte start; sectors past count, or
    // past the end of the bytes, cannot be read.
    SectorSource(std::shared_ptr<const ByteSource> bytes, qint64 start, SectorLayout layout,
                 qint64 count);

    SectorLayout layout() const { return m_layout; }
    qint64 sectorCount() const { return m_count; }
    // Copies the user data of count sectors from lba on to out (count * 2048
    // bytes); false when any of them cannot be read.
    bool read(qint64 lba, int count, char *out) const;

private:
    std::shared_ptr<const ByteSource> m_bytes;
    qint64 m_start;
    SectorLayout m_layout;
    qint64 m_count;
};

// The layout of a lone image (no cue sheet): the one that puts "CD001" at
// bytes 1 to 5 of the user data of sector 16, trying plain sectors first.
std::optional<SectorLayout> DetectSectorLayout(const ByteSource &bytes, qint64 start = 0);
