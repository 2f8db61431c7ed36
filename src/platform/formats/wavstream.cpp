/*
 * Finds the format and sample data of a RIFF/WAVE file and streams them in another PCM format,
 * converting rate, channels and sample width. After attach, begin fixes the output format and
 * start frame, read delivers sound, and finish turns the frames heard back into a position. The
 * position is a byte offset into the sample data, kept on a frame boundary. Samples pass through a
 * cache of mono 16-bit values, so a stereo source comes out as the average of its channels.
 */
#include "platform/formats/wavstream.h"

#include <QtEndian>
#include <algorithm>

namespace {

constexpr quint16 kFormatPcm = 1;
constexpr quint16 kFormatExtensible = 0xFFFE;
// Source frames decoded per file read.
constexpr qint64 kCacheFrames = 4096;

quint16 u16(const QByteArray &b, int at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}

quint32 u32(const QByteArray &b, int at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

// A short read counts as failure, so after success the caller may index all `length` bytes.
bool readAt(QIODevice &file, qint64 at, qint64 length, QByteArray *out)
{
    if (!file.seek(at)) return false;
    *out = file.read(length);
    return out->size() == length;
}

// Reads the "fmt " chunk body; false when it is not PCM of a kind we play.
bool readFormat(QIODevice &file, qint64 body, quint32 size, PcmFormat *format)
{
    QByteArray b;
    if (size < 16 || !readAt(file, body, 16, &b)) return false;
    quint16 tag = u16(b, 0);
    if (tag == kFormatExtensible) {
        // The sub-format's first two bytes are the plain format tag.
        QByteArray ext;
        if (size < 40 || !readAt(file, body + 24, 2, &ext)) return false;
        tag = u16(ext, 0);
    }
    const int channels = u16(b, 2);
    const quint32 rate = u32(b, 4);
    const int blockAlign = u16(b, 12);
    const int bits = u16(b, 14);
    // The block size must agree with channels and bits because later code derives it from those
    // two alone. The rate limit keeps the value within an int.
    if (tag != kFormatPcm || (channels != 1 && channels != 2) || (bits != 8 && bits != 16) ||
        rate == 0 || rate > 1000000 || blockAlign != channels * bits / 8)
        return false;
    *format = PcmFormat{int(rate), channels, bits};
    return true;
}

} // namespace

std::optional<WavLayout> ReadWavLayout(QIODevice &file)
{
    const qint64 end = file.size();
    QByteArray header;
    if (!readAt(file, 0, 12, &header) || !header.startsWith("RIFF") || header.mid(8, 4) != "WAVE")
        return std::nullopt;

    WavLayout layout;
    bool haveFormat = false, haveData = false;
    qint64 pos = 12;
    // The two chunks may come in either order, with others between them; the first of each kind
    // counts.
    while (pos + 8 <= end && !(haveFormat && haveData)) {
        QByteArray chunk;
        if (!readAt(file, pos, 8, &chunk)) break;
        const QByteArray id = chunk.left(4);
        const quint32 size = u32(chunk, 4);
        const qint64 body = pos + 8;
        if (id == "fmt " && !haveFormat) {
            if (!readFormat(file, body, size, &layout.format)) return std::nullopt;
            haveFormat = true;
        } else if (id == "data" && !haveData) {
            layout.dataOffset = body;
            // A chunk may claim more than the file holds; only what is there is taken.
            layout.dataSize = std::min<qint64>(size, end - body);
            haveData = true;
        }
        // Chunks are padded to an even length: a size of 5 moves on by 6. The sum is 64-bit, so a
        // huge size just ends the loop.
        pos = body + size + (size & 1);
    }
    if (!haveFormat || !haveData) return std::nullopt;
    // Drops an incomplete last frame: 1003 bytes of 16-bit stereo become 1000.
    layout.dataSize -= layout.dataSize % layout.format.blockAlign();
    if (layout.dataSize <= 0) return std::nullopt;
    return layout;
}

bool WavStream::attach(std::unique_ptr<QIODevice> device)
{
    // The old file goes first, so a failed attach leaves the stream empty.
    detach();
    if (!device || !device->isOpen()) return false;
    const std::optional<WavLayout> layout = ReadWavLayout(*device);
    if (!layout) return false;
    m_file = std::move(device);
    m_layout = *layout;
    return true;
}

// Forgets the file and all progress; the looping flag and the output format stay.
void WavStream::detach()
{
    m_file.reset();
    m_layout = WavLayout{};
    m_position = 0;
    m_startFrame = m_produced = 0;
    m_ended = false;
    // The cache is looked up by frame number alone and would otherwise serve the old file's
    // samples.
    m_cache.clear();
    m_cacheStart = 0;
}

void WavStream::seek(qint64 position)
{
    const int block = m_layout.format.blockAlign();
    if (block <= 0) return;
    // With 4-byte frames and 1000 bytes of data, position 5000 becomes 999 and then 996, the last
    // frame. Reading under way is not moved, as it counts from m_startFrame, which begin sets.
    position = std::clamp<qint64>(position, 0, m_layout.dataSize - 1);
    m_position = position - position % block;
}

qint64 WavStream::frameCount() const
{
    const int block = m_layout.format.blockAlign();
    return block > 0 ? m_layout.dataSize / block : 0;
}

void WavStream::begin(const PcmFormat &output)
{
    m_output = output;
    const int block = m_layout.format.blockAlign();
    m_startFrame = block > 0 ? m_position / block : 0;
    m_produced = 0;
    m_ended = false;
}

// Works from the total count of output frames, so rounding errors don't add up. From 22050 to
// 44100 Hz, output frame 3 gives source frame 1 with remainder 22050, halfway to frame 2. The
// output rate must not be zero.
qint64 WavStream::sourceFrame(qint64 outputFrame, qint64 *remainder) const
{
    const qint64 num = outputFrame * m_layout.format.samplesPerSec;
    if (remainder) *remainder = num % m_output.samplesPerSec;
    qint64 frame = m_startFrame + num / m_output.samplesPerSec;
    if (m_looped) frame %= frameCount();
    return frame;
}

// `frame` must lie below frameCount(). A miss refills the cache with a block starting at that
// frame.
int WavStream::sampleAt(qint64 frame)
{
    const qint64 cached = qint64(m_cache.size());
    if (frame < m_cacheStart || frame >= m_cacheStart + cached) {
        const PcmFormat &f = m_layout.format;
        const qint64 count = std::min(kCacheFrames, frameCount() - frame);
        QByteArray bytes;
        if (m_file->seek(m_layout.dataOffset + frame * f.blockAlign()))
            bytes = m_file->read(count * f.blockAlign());
        // A file cut short since it was attached plays silence.
        bytes.resize(count * f.blockAlign(), f.bitsPerSample == 8 ? char(0x80) : 0);
        m_cache.resize(count);
        const uchar *p = reinterpret_cast<const uchar *>(bytes.constData());
        for (qint64 i = 0; i < count; ++i) {
            int sum = 0;
            for (int c = 0; c < f.channels; ++c) {
                if (f.bitsPerSample == 8) {
                    // 8-bit samples are unsigned with silence at 128: 200 becomes 72 * 256 =
                    // 18432.
                    sum += (int(*p) - 128) * 256;
                    p += 1;
                } else {
                    sum += qFromLittleEndian<qint16>(p);
                    p += 2;
                }
            }
            m_cache[i] = qint16(sum / f.channels);
        }
        m_cacheStart = frame;
    }
    return m_cache[frame - m_cacheStart];
}

qint64 WavStream::read(char *data, qint64 maxBytes)
{
    const int outBlock = m_output.blockAlign();
    if (!isAttached() || outBlock <= 0 || m_output.samplesPerSec <= 0 || m_ended) return 0;
    // Only whole output frames are written; bytes left over at the end of the buffer stay
    // untouched.
    const qint64 frames = maxBytes / outBlock;
    const qint64 total = frameCount();
    uchar *out = reinterpret_cast<uchar *>(data);
    qint64 done = 0;
    for (; done < frames; ++done) {
        qint64 remainder = 0;
        const qint64 frame = sourceFrame(m_produced, &remainder);
        // Reached only without looping, since looped frames wrap. The end then holds until begin,
        // finish or detach clears it.
        if (frame >= total) {
            m_ended = true;
            break;
        }
        int value = sampleAt(frame);
        if (remainder != 0) {
            qint64 next = frame + 1;
            // After the last frame comes the first when looping; otherwise the last is repeated
            // and the level holds.
            if (next >= total) next = m_looped ? 0 : total - 1;
            const int following = sampleAt(next);
            // Linear interpolation: 100 and 200 with remainder 22050 of 44100 give 150. The
            // product can exceed an int, hence the 64-bit step.
            value += int(qint64(following - value) * remainder / m_output.samplesPerSec);
        }
        for (int c = 0; c < m_output.channels; ++c) {
            if (m_output.bitsPerSample == 8) {
                *out++ = uchar((value >> 8) + 128);
            } else {
                qToLittleEndian<qint16>(qint16(value), out);
                out += 2;
            }
        }
        ++m_produced;
    }
    return done * outBlock;
}

qint64 WavStream::positionAfter(qint64 framesHeard) const
{
    const int block = m_layout.format.blockAlign();
    if (block <= 0 || m_output.samplesPerSec <= 0) return m_position;
    // No more can have been heard than read has produced.
    const qint64 frame = sourceFrame(std::clamp<qint64>(framesHeard, 0, m_produced));
    // When everything was heard the frame equals the count, so the last frame is taken instead.
    return std::min(frame, frameCount() - 1) * block;
}

void WavStream::finish(qint64 framesHeard)
{
    // Has to come before the resets below, as it counts from the old start frame and m_produced. A
    // later read goes on from the new start.
    m_position = positionAfter(framesHeard);
    m_startFrame = m_position / std::max(1, m_layout.format.blockAlign());
    m_produced = 0;
    m_ended = false;
}
