/*
 * Turns a list of images into the bytes of one animated GIF, built in memory. encodeGif writes the
 * header, colour table and optional repeat block once, then a control block, a descriptor and the
 * pixels for each frame. The pixels become palette indices, compress turns these into LZW codes,
 * BitPacker joins the codes into bytes, and putSubBlocks cuts the bytes into length-prefixed
 * pieces. Frames share only the size and the palette, since compress starts afresh each time.
 */
#include "gifwriter.h"

#include <stdexcept>
#include <vector>

namespace makedisc {
namespace {

// Low byte first, as GIF stores its numbers: 320 (0x0140) becomes 0x40, 0x01. Bits above the
// sixteenth are dropped.
void put16(QByteArray &b, int v)
{
    b.append(static_cast<char>(v & 0xFF));
    b.append(static_cast<char>((v >> 8) & 0xFF));
}

// Packs variable-width codes least significant bit first.
class BitPacker {
public:
    void write(unsigned code, int bits)
    {
        // At most 7 bits remain from the last call, so a 12-bit code brings m_acc to 19 bits at
        // most. A code wider than `bits` would spill into the one after it.
        m_acc |= code << m_count;
        m_count += bits;
        while (m_count >= 8) {
            m_bytes.append(static_cast<char>(m_acc & 0xFF));
            m_acc >>= 8;
            m_count -= 8;
        }
    }
    QByteArray finish()
    {
        if (m_count > 0) m_bytes.append(static_cast<char>(m_acc & 0xFF));
        m_acc = 0;
        m_count = 0;
        return m_bytes;
    }

private:
    QByteArray m_bytes;
    unsigned m_acc = 0;
    int m_count = 0;
};

// LZW with 8-bit pixels: codes of 9 to 12 bits, a clear code when the table
// is full.
QByteArray compress(const uchar *pixels, qsizetype count)
{
    constexpr int minCodeSize = 8;
    constexpr unsigned clearCode = 1u << minCodeSize;
    constexpr unsigned endCode = clearCode + 1;
    // next[code * 256 + pixel]: the code extending `code` by `pixel`, 0 = none.
    std::vector<quint16> next(4096 * 256, 0);

    BitPacker out;
    int codeSize = minCodeSize + 1;
    unsigned maxCode = endCode;
    out.write(clearCode, codeSize);
    if (count == 0) {
        out.write(endCode, codeSize);
        return out.finish();
    }
    unsigned current = pixels[0];
    for (qsizetype i = 1; i < count; ++i) {
        const unsigned pixel = pixels[i];
        // Four pixels of value 7 give 256, 7, 258, 7, 257: the first 7 is written and 258 comes to
        // mean "7 7", which the next two pixels then match. 0 can mean none because new codes
        // start at 258.
        const quint16 extended = next[current * 256 + pixel];
        if (extended != 0) {
            current = extended;
            continue;
        }
        out.write(current, codeSize);
        next[current * 256 + pixel] = static_cast<quint16>(++maxCode);
        // Code 512 is the first to need 10 bits, so the width grows once it is assigned, in step
        // with the decoder, which runs one entry behind.
        if (maxCode >= (1u << codeSize)) ++codeSize;
        if (maxCode == 4095) {
            out.write(clearCode, codeSize);
            std::fill(next.begin(), next.end(), 0);
            codeSize = minCodeSize + 1;
            maxCode = endCode;
        }
        current = pixel;
    }
    out.write(current, codeSize);
    // The decoder adds one more entry on reading the last code, and widens its
    // codes when that fills the current width.
    if (maxCode + 1 >= (1u << codeSize) && codeSize < 12) ++codeSize;
    out.write(endCode, codeSize);
    return out.finish();
}

// Each length must fit in one byte: 600 bytes go out as pieces of 255, 255 and 90, then a zero
// length ends the list. Empty data gives just that zero.
void putSubBlocks(QByteArray &b, const QByteArray &data)
{
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const qsizetype n = std::min<qsizetype>(255, data.size() - at);
        b.append(static_cast<char>(n));
        b.append(data.mid(at, n));
    }
    b.append('\0');
}

} // namespace

QList<QRgb> gifPalette()
{
    QList<QRgb> colours;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                colours << qRgb(r * 51, g * 51, b * 51);
    // The cube fills 216 entries, so 40 greys bring the table to the 256 that encodeGif declares
    // in its header.
    for (int i = 0; i < 40; ++i)
        colours << qRgb(i * 255 / 39, i * 255 / 39, i * 255 / 39);
    return colours;
}

QByteArray encodeGif(const QList<GifFrame> &frames, int repeat)
{
    if (frames.isEmpty()) throw std::runtime_error("a GIF needs at least one frame");
    const QSize size = frames.first().image.size();
    const QList<QRgb> palette = gifPalette();

    QByteArray b("GIF89a");
    put16(b, size.width());
    put16(b, size.height());
    b.append(static_cast<char>(0xF7)); // global table of 256 colours, 8 bits
    b.append('\0');                    // background colour index
    b.append('\0');                    // square pixels
    for (QRgb c : palette) {
        b.append(static_cast<char>(qRed(c)));
        b.append(static_cast<char>(qGreen(c)));
        b.append(static_cast<char>(qBlue(c)));
    }
    if (repeat >= 0) {
        b.append("\x21\xFF\x0B"
                 "NETSCAPE2.0"
                 "\x03\x01",
                 16);
        put16(b, repeat);
        b.append('\0');
    }
    for (const GifFrame &frame : frames) {
        if (frame.image.size() != size) throw std::runtime_error("GIF frames differ in size");
        // RGB32 drops any alpha first; the flags then pick the nearest palette colour without
        // dithering.
        const QImage indexed = frame.image.convertToFormat(QImage::Format_RGB32)
                                   .convertToFormat(QImage::Format_Indexed8, palette,
                                                    Qt::ThresholdDither | Qt::AvoidDither);
        // Graphic control: keep the frame in place, no transparency.
        b.append("\x21\xF9\x04\x04", 4);
        put16(b, frame.delayCs);
        b.append('\0');
        b.append('\0');
        // Image descriptor: whole screen, no local table, not interlaced.
        b.append('\x2C');
        put16(b, 0);
        put16(b, 0);
        put16(b, size.width());
        put16(b, size.height());
        b.append('\0');
        std::vector<uchar> pixels;
        pixels.reserve(static_cast<size_t>(size.width()) * static_cast<size_t>(size.height()));
        // Rows are copied one by one because QImage pads scan lines to 4 bytes: a row 5 pixels
        // wide takes 8.
        for (int y = 0; y < size.height(); ++y) {
            const uchar *row = indexed.constScanLine(y);
            pixels.insert(pixels.end(), row, row + size.width());
        }
        // Must equal minCodeSize in compress, as the decoder derives its first code width, 9 bits,
        // from it.
        b.append('\x08');
        putSubBlocks(b, compress(pixels.data(), static_cast<qsizetype>(pixels.size())));
    }
    b.append('\x3B');
    return b;
}

} // namespace makedisc
