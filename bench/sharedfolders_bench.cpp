// SPDX-License-Identifier: GPL-2.0-or-later
// sharedfolders_bench [--runs N]: an image's whole tree opened and listed
// folder by folder through the disc interface, where the image's root holds
// 3000 folder records onto 1000 folders (each folder named by three records)
// of 40 empty files each, all naming one data sector; beside the same listing
// of an image of the same size where each folder is named once. The median
// of N runs of each, taken in turns.
#include "platform/disc/discfilesystem.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QtEndian>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
void patch(QByteArray &iso, qint64 field, quint32 value)
{
    qToLittleEndian(value, iso.data() + field);
    qToBigEndian(value, iso.data() + field + 4);
}

QByteArray dirRecord(quint32 extent, quint32 size, bool folder, const QByteArray &name)
{
    QByteArray record(33 + name.size() + (name.size() % 2 == 0 ? 1 : 0), '\0');
    record[0] = char(record.size());
    patch(record, 2, extent);
    patch(record, 10, size);
    record[25] = folder ? 2 : 0;
    record[28] = record[31] = 1;
    record[32] = char(name.size());
    record.replace(33, name.size(), name);
    return record;
}

QByteArray dirSectors(const QList<QByteArray> &records)
{
    QByteArray out;
    for (const QByteArray &record : records) {
        if (out.size() % 2048 + record.size() > 2048) out.append(2048 - out.size() % 2048, '\0');
        out += record;
    }
    out.append((2048 - out.size() % 2048) % 2048, '\0');
    return out;
}

// A plain ISO 9660 image: `records` root records onto `leaves` folders of
// `files` empty files, padded with zeros to `sectors` sectors.
QByteArray sharedFolderImage(int records, int leaves, int files, qint64 sectors)
{
    const quint32 data = 18;
    QByteArray image(2048 * qsizetype(data + 1), '\0');
    const quint32 root = data + 1;
    const auto rootSectors = [&](quint32 rootBytes) {
        const quint32 firstLeaf = root + rootBytes / 2048;
        QList<QByteArray> all{dirRecord(root, rootBytes, true, QByteArray(1, 0)),
                              dirRecord(root, rootBytes, true, QByteArray(1, 1))};
        for (int n = 0; n < records; ++n)
            all << dirRecord(firstLeaf + quint32(n % leaves), 2048, true,
                             "D" + QByteArray::number(10000 + n));
        return dirSectors(all);
    };
    const quint32 rootBytes = quint32(rootSectors(0).size());
    image += rootSectors(rootBytes);
    for (int leaf = 0; leaf < leaves; ++leaf) {
        QList<QByteArray> all{dirRecord(quint32(image.size() / 2048), 2048, true, QByteArray(1, 0)),
                              dirRecord(root, rootBytes, true, QByteArray(1, 1))};
        for (int f = 0; f < files; ++f)
            all << dirRecord(data, 0, false, "F" + QByteArray::number(f) + ".TXT;1");
        image += dirSectors(all);
    }
    image.append(std::max<qint64>(2048, 2048 * sectors - image.size()), '\0');
    image[16 * 2048] = 1;
    image.replace(16 * 2048 + 1, 6, "CD001\1");
    image.replace(16 * 2048 + 40, 32, QByteArray("SHARED").leftJustified(32, ' '));
    patch(image, 16 * 2048 + 80, quint32(image.size() / 2048));
    image[16 * 2048 + 120] = image[16 * 2048 + 123] = image[16 * 2048 + 124] =
        image[16 * 2048 + 127] = 1;
    image[16 * 2048 + 129] = image[16 * 2048 + 130] = 8;
    image.replace(16 * 2048 + 156, 34, image.mid(2048 * qsizetype(root), 34));
    image[16 * 2048 + 881] = 1;
    image[17 * 2048] = char(255);
    image.replace(17 * 2048 + 1, 6, "CD001\1");
    return image;
}

qint64 listAll(const DiscFileSystem &disc, const QString &folder)
{
    qint64 entries = 0;
    for (const DiscEntry &e : disc.list(folder)) {
        ++entries;
        if (e.isDir) entries += listAll(disc, folder + QLatin1Char('/') + e.name);
    }
    return entries;
}

// Milliseconds to open the image and list its whole tree; its entries.
double once(const QByteArray &image, qint64 *entries)
{
    QElapsedTimer timer;
    timer.start();
    const DiscImageOpen opened = OpenDiscImageBytes(image, QStringLiteral("bench.iso"));
    *entries = opened.disc ? listAll(*opened.disc, QString()) : -1;
    return double(timer.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int at = int(args.indexOf(QStringLiteral("--runs")));
    const int runs = at > 0 && at + 1 < args.size() ? std::max(1, args[at + 1].toInt()) : 5;
    const QByteArray shared = sharedFolderImage(3000, 1000, 40, 0);
    const QByteArray single = sharedFolderImage(1000, 1000, 40, shared.size() / 2048);
    std::vector<double> sharedMs, singleMs;
    qint64 sharedEntries = 0, singleEntries = 0;
    for (int n = 0; n < runs; ++n) {
        sharedMs.push_back(once(shared, &sharedEntries));
        singleMs.push_back(once(single, &singleEntries));
    }
    std::printf("shared folders: shared %.1f ms (%lld entries, %.1f MB), each once %.1f ms "
                "(%lld entries, %.1f MB)\n",
                median(sharedMs), static_cast<long long>(sharedEntries), shared.size() / 1e6,
                median(singleMs), static_cast<long long>(singleEntries), single.size() / 1e6);
    return 0;
}
