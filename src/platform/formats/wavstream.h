#pragma once
// Reading PCM WAV files from disc and turning them into an output format,
// without ever holding the whole file: the core of the real sound stream.
#include "platform/disc/discpath.h"
#include "platform/formats/pcmformat.h"

#include <QIODevice>
#include <memory>
#include <optional>
#include <vector>

// Where the PCM data of a RIFF/WAVE file lies and what it holds.
struct WavLayout {
    PcmFormat format;
    qint64 dataOffset = 0;
    // Whole blocks only; a data chunk larger than the file is cut to what is
    // there.
    qint64 dataSize = 0;
};

// Reads the chunk list: chunks in any order, odd sizes padded to even. Only
// PCM, 8-bit unsigned or 16-bit signed, one or two channels, any rate, with at
// least one whole block of data.
std::optional<WavLayout> ReadWavLayout(QIODevice &file);

// The file side of a stream: position, looping, and the conversion of the
// file's samples into the output format (channels mixed down or doubled,
// rate changed by linear interpolation, bits changed by shifting).
class WavStream {
public:
    // Attaches a disc file by its name; false (and no file) when it cannot be
    // read as PCM WAV. Inline, so that the media module, which opens its
    // files through the program, can build this class without the disc.
    bool attach(const QString &name)
    {
        detach();
        return attach(DiscPath::open(name));
    }
    // Attaches an open device (a file, or bytes in memory); false (and no
    // device) when it does not hold PCM WAV.
    bool attach(std::unique_ptr<QIODevice> device);
    void detach();
    bool isAttached() const { return m_file && m_file->isOpen(); }
    PcmFormat format() const { return m_layout.format; }
    qint64 size() const { return m_layout.dataSize; }

    void setLooped(bool looped) { m_looped = looped; }
    bool looped() const { return m_looped; }

    // Clamped to 0 ... size-1, rounded down to a whole block.
    void seek(qint64 position);
    qint64 position() const { return m_position; }

    // Output: begin() starts converting at position(); read() hands out whole
    // output blocks (0 once a stream that does not loop has ended); finish()
    // moves the position to the sound of the given number of output frames
    // after the start, the sound heard last.
    void begin(const PcmFormat &output);
    qint64 read(char *data, qint64 maxBytes);
    bool ended() const { return m_ended; }
    qint64 framesProduced() const { return m_produced; }
    qint64 positionAfter(qint64 framesHeard) const;
    void finish(qint64 framesHeard);

private:
    qint64 frameCount() const;
    // Source frame as one signed 16-bit value (channels mixed down).
    int sampleAt(qint64 frame);
    // Source frame of an output frame counted from the start: whole part and
    // the remainder in units of 1 / output rate.
    qint64 sourceFrame(qint64 outputFrame, qint64 *remainder = nullptr) const;

    std::unique_ptr<QIODevice> m_file;
    WavLayout m_layout;
    bool m_looped = false;
    qint64 m_position = 0;

    PcmFormat m_output;
    qint64 m_startFrame = 0;
    qint64 m_produced = 0;
    bool m_ended = false;

    std::vector<qint16> m_cache;
    qint64 m_cacheStart = 0;
};
