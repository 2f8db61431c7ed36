#pragma once
// ISO 9660 images made byte by byte, for what no image maker writes: folder
// records that name another folder's extent.
#include <QByteArray>
#include <QList>
#include <QtEndian>
#include <algorithm>

namespace IsoFixture {
// Writes a both-endian 32-bit field of a directory record.
inline void patch(QByteArray &iso, qint64 field, quint32 value)
{
    qToLittleEndian(value, iso.data() + field);
    qToBigEndian(value, iso.data() + field + 4);
}

// A directory record (ISO 9660's layout; dates left zero), padded to an even
// length.
inline QByteArray dirRecord(quint32 extent, quint32 size, bool folder, const QByteArray &name)
{
    QByteArray record(33 + name.size() + (name.size() % 2 == 0 ? 1 : 0), '\0');
    record[0] = char(record.size());
    patch(record, 2, extent);
    patch(record, 10, size);
    record[25] = folder ? 2 : 0;
    record[28] = record[31] = 1; // volume sequence number 1, both ways
    record[32] = char(name.size());
    record.replace(33, name.size(), name);
    return record;
}

// The records as a folder's sectors: none crosses a sector's end.
inline QByteArray dirSectors(const QList<QByteArray> &records)
{
    QByteArray out;
    for (const QByteArray &record : records) {
        if (out.size() % 2048 + record.size() > 2048) out.append(2048 - out.size() % 2048, '\0');
        out += record;
    }
    out.append((2048 - out.size() % 2048) % 2048, '\0');
    return out;
}

// An image whose root holds `records` folder records onto `leaves` folders
// (record n names folder n % leaves, so that each folder is named by several
// records), each folder holding `files` files of the 5 bytes "hello", all in
// one sector. With `joliet`, a Joliet tree of the same shape too. Padded with
// zeros to `sectors` sectors at least.
inline QByteArray SharedFolderImage(int records, int leaves, int files, bool joliet,
                                    qint64 sectors = 0)
{
    const int trees = joliet ? 2 : 1;
    const quint32 data = 16 + quint32(trees) + 1; // after the volume descriptors
    QByteArray image(2048 * qsizetype(data + 1), '\0');
    image.replace(2048 * data, 5, "hello");
    for (int tree = 0; tree < trees; ++tree) {
        const auto name = [ucs2 = tree == 1](const QByteArray &plain) {
            QByteArray wide;
            for (char c : plain)
                wide.append('\0').append(c);
            return ucs2 ? wide : plain;
        };
        const quint32 root = quint32(image.size() / 2048);
        const auto rootSectors = [&](quint32 rootBytes) {
            const quint32 firstLeaf = root + rootBytes / 2048;
            QList<QByteArray> all{dirRecord(root, rootBytes, true, QByteArray(1, 0)),
                                  dirRecord(root, rootBytes, true, QByteArray(1, 1))};
            for (int n = 0; n < records; ++n)
                all << dirRecord(firstLeaf + quint32(n % leaves), 2048, true,
                                 name("D" + QByteArray::number(1000 + n)));
            return dirSectors(all);
        };
        const quint32 rootBytes = quint32(rootSectors(0).size());
        image += rootSectors(rootBytes);
        for (int leaf = 0; leaf < leaves; ++leaf) {
            QList<QByteArray> all{
                dirRecord(quint32(image.size() / 2048), 2048, true, QByteArray(1, 0)),
                dirRecord(root, rootBytes, true, QByteArray(1, 1))};
            for (int f = 0; f < files; ++f)
                all << dirRecord(data, 5, false,
                                 tree == 1 ? name("F" + QByteArray::number(f) + ".TXT")
                                           : "F" + QByteArray::number(f) + ".TXT;1");
            const QByteArray sector = dirSectors(all);
            if (sector.size() != 2048) qFatal("a folder of %d files is more than a sector", files);
            image += sector;
        }
        const qint64 vd = 2048 * (16 + tree);
        image[vd] = char(tree == 0 ? 1 : 2);
        image.replace(vd + 1, 6, "CD001\1");
        image.replace(vd + 40, 32, QByteArray("SHARED").leftJustified(32, ' '));
        if (tree == 1) image.replace(vd + 88, 3, "%/E");
        image[vd + 120] = image[vd + 123] = image[vd + 124] = image[vd + 127] = 1;
        image[vd + 129] = image[vd + 130] = 8; // 2048-byte blocks, both ways
        image.replace(vd + 156, 34, image.mid(2048 * qsizetype(root), 34));
        image[vd + 881] = 1;
    }
    // libisofs reads the sector after a folder's last one.
    image.append(std::max<qint64>(2048, 2048 * sectors - image.size()), '\0');
    for (int tree = 0; tree < trees; ++tree)
        patch(image, 2048 * (16 + tree) + 80, quint32(image.size() / 2048));
    const qint64 end = 2048 * (16 + trees);
    image[end] = char(255);
    image.replace(end + 1, 6, "CD001\1");
    return image;
}
} // namespace IsoFixture
