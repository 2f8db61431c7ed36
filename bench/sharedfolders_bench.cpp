// SPDX-License-Identifier: GPL-2.0-or-later
// sharedfolders_bench [--runs N]: an image's whole tree opened and listed
// folder by folder through the disc interface, where the image's root holds
// 3000 folder records onto 1000 folders (each folder named by three records)
// of 40 files each, all naming one data sector; beside the same listing
// of an image of the same size where each folder is named once. The median
// of N runs of each, taken in turns.
#include "common/isofixture.h"
#include "measure.h"
#include "platform/disc/discfilesystem.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int at = int(args.indexOf(QStringLiteral("--runs")));
    const int runs = at > 0 && at + 1 < args.size() ? std::max(1, args[at + 1].toInt()) : 5;
    const QByteArray shared = IsoFixture::SharedFolderImage(3000, 1000, 40, false);
    const QByteArray single =
        IsoFixture::SharedFolderImage(1000, 1000, 40, false, shared.size() / 2048);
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
