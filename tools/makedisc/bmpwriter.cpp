/*
 * Turns a QImage into a Windows bitmap file below a root folder: 24-bit, or 8-bit with a palette
 * and optional run-length coding. The pixel bytes and the palette are built first, since the
 * headers that precede them in the file hold their sizes and the pixel offset. Header fields are
 * appended low byte first, whatever the host's byte order. Rows are stored bottom up, as a
 * positive height in the header means.
 */
#include "makedisc.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <stdexcept>

namespace {
void put16(QByteArray &b, quint16 v)
{
    b.append(static_cast<char>(v & 0xFF));
    b.append(static_cast<char>(v >> 8));
}
void put32(QByteArray &b, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// BI_RLE8 encoding of one row of palette indices (runs and literal runs).
void encodeRle8Row(QByteArray &out, const uchar *row, int w)
{
    int x = 0;
    while (x < w) {
        int run = 1;
        while (x + run < w && run < 255 && row[x + run] == row[x])
            ++run;
        // With fewer than three pixels left no literal run is possible, so even short runs are
        // written as count and index.
        if (run >= 3 || w - x < 3) {
            out.append(static_cast<char>(run));
            out.append(static_cast<char>(row[x]));
            x += run;
            continue;
        }
        // Literal run: until the next run of 3 equal indices.
        int lit = 0;
        // No run of three starts at x here, so lit ends at 1 or more and the outer loop moves on.
        // The indices 5 5 7 7 7 give lit = 2, then a run of three 7s.
        while (x + lit < w && lit < 255) {
            if (x + lit + 2 < w && row[x + lit] == row[x + lit + 1] &&
                row[x + lit] == row[x + lit + 2])
                break;
            ++lit;
        }
        // After a zero byte, 0, 1 and 2 mean end of line, end of bitmap and a position jump, so a
        // literal run needs at least 3 indices; shorter ones become runs of one.
        if (lit < 3) {
            for (int i = 0; i < lit; ++i) {
                out.append(char(1));
                out.append(static_cast<char>(row[x + i]));
            }
        } else {
            out.append(char(0));
            out.append(static_cast<char>(lit));
            out.append(reinterpret_cast<const char *>(row + x), lit);
            // Literal runs are padded to an even length: 3 indices take 00 03, three bytes and a
            // zero.
            if (lit & 1) out.append(char(0));
        }
        x += lit;
    }
    out.append(char(0));
    out.append(char(0)); // end of line
}
} // namespace

namespace makedisc {

// bits must be 8 or 24: it goes into the header as given, and anything but 8 is stored as 24-bit
// pixels. rle counts only with 8.
void writeBmp(const QString &root, const QString &path, const QImage &source, int bits, bool rle)
{
    const QString file = root + QLatin1Char('/') + path;
    QDir().mkpath(QFileInfo(file).absolutePath());

    QImage image;
    if (bits == 8) {
        image =
            source.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
        // The header declares 256 colours, so a shorter table is filled up with black to give a
        // palette of 1024 bytes.
        if (image.colorCount() < 256) {
            QList<QRgb> table = image.colorTable();
            while (table.size() < 256)
                table.append(qRgb(0, 0, 0));
            image.setColorTable(table);
        }
    } else {
        image = source.convertToFormat(QImage::Format_RGB888);
    }
    const int w = image.width(), h = image.height();

    QByteArray pixels;
    if (bits == 8 && rle) {
        for (int y = h - 1; y >= 0; --y)
            encodeRle8Row(pixels, image.constScanLine(y), w);
        pixels.append(char(0));
        pixels.append(char(1)); // end of bitmap
    } else {
        // Rows are padded to a multiple of 4 bytes: 65 pixels of 24 bits are 195 bytes, stored as
        // 196.
        const int rowBytes = ((w * bits / 8) + 3) & ~3;
        for (int y = h - 1; y >= 0; --y) {
            QByteArray row(rowBytes, '\0');
            const uchar *src = image.constScanLine(y);
            if (bits == 8) {
                memcpy(row.data(), src, static_cast<size_t>(w));
            } else {
                for (int x = 0; x < w; ++x) { // RGB888 -> BGR
                    row[3 * x] = static_cast<char>(src[3 * x + 2]);
                    row[3 * x + 1] = static_cast<char>(src[3 * x + 1]);
                    row[3 * x + 2] = static_cast<char>(src[3 * x]);
                }
            }
            pixels.append(row);
        }
    }

    QByteArray palette;
    if (bits == 8) {
        for (QRgb c : image.colorTable()) {
            palette.append(static_cast<char>(qBlue(c)));
            palette.append(static_cast<char>(qGreen(c)));
            palette.append(static_cast<char>(qRed(c)));
            palette.append(char(0));
        }
    }

    QByteArray out;
    const quint32 offset = 14 + 40 + static_cast<quint32>(palette.size());
    out.append("BM");
    put32(out, offset + static_cast<quint32>(pixels.size()));
    put32(out, 0);
    put32(out, offset);
    put32(out, 40);
    put32(out, static_cast<quint32>(w));
    put32(out, static_cast<quint32>(h));
    put16(out, 1);
    put16(out, static_cast<quint16>(bits));
    put32(out, (bits == 8 && rle) ? 1 : 0);
    put32(out, static_cast<quint32>(pixels.size()));
    put32(out, 2835);
    put32(out, 2835);
    put32(out, bits == 8 ? 256 : 0);
    put32(out, 0);
    out.append(palette);
    out.append(pixels);

    QFile f(file);
    if (!f.open(QIODevice::WriteOnly) || f.write(out) != out.size())
        throw std::runtime_error(("cannot write " + file).toStdString());
}

} // namespace makedisc
