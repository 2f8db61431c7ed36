// SPDX-License-Identifier: GPL-2.0-or-later
// Banner files through the real set-up: three files written into a scratch
// disc, the banners' set-up (files read, picks drawn, entries shown) run on
// slots of an off-screen window. It either fails with the error of a strict
// list or picks, per slot, an entry that exists.
#include "banners/banners.h"
#include "check.h"
#include "data/bannerentries.h"
#include "data/random.h"
#include "platform/base/errors.h"
#include "platform/disc/discpath.h"
#include "platform/draw/gifbanner.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdint>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>

namespace {

QTemporaryDir *g_disc = nullptr;
QWidget *g_window = nullptr;

void writeFile(const QString &name, const std::string &bytes)
{
    QFile file(g_disc->path() + QLatin1Char('/') + name);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// The entry count, counted the plain way: the highest n in 0 .. LineCount
// whose key line exists, else the previous count.
int referenceCount(const ControlList &list, int previous)
{
    int count = previous;
    for (int n = 0; n <= list.LineCount(); ++n)
        if (list.HasLine('*' + QByteArray::number(n))) count = n;
    return count;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
    // Statics made after the application go before it at exit.
    static QTemporaryDir disc;
    static QWidget window;
    g_disc = &disc;
    g_window = &window;
    QDir(g_disc->path()).mkpath(QStringLiteral("DATABASE/CONTROL"));
    QDir::setCurrent(g_disc->path());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    FuzzedDataProvider provider(bytes, size);
    const std::string files[3] = {provider.ConsumeRandomLengthString(),
                                  provider.ConsumeRandomLengthString(),
                                  provider.ConsumeRemainingBytesAsString()};
    for (int k = 0; k < 3; ++k)
        writeFile(QStringLiteral("DATABASE/CONTROL/GBAN%1.TXT").arg(k + 1), files[k]);
    DiscPath::clearCache();

    Banners banners;
    banners.createControls(g_window, nullptr);
    ControlList lists[3];
    int expected[3];
    for (int k = 0; k < 3; ++k) {
        lists[k].setLines(ControlList::splitLines(QByteArray::fromStdString(files[k])));
        expected[k] = lists[k].LineCount() <= 400 ? referenceCount(lists[k], 0) : -1;
    }
    bool loaded = true;
    try {
        BannerSlots counts = banners.readBannerFiles();
        const BannerSlots picks = PickBannerEntries(counts, ProgramRandom());
        banners.showBanners(counts, picks);
    } catch (const QraxError &e) {
        loaded = false;
        FUZZ_CHECK(e.message().startsWith(QStringLiteral("List index out of bounds (")));
    }
    FUZZ_CHECK(banners.bannerLists[1].lines() == lists[0].lines());
    FUZZ_CHECK(banners.bannerLists[3].lines() == lists[2].lines());
    for (int k = 1; k <= 3; ++k) {
        const ControlList &list = lists[k - 1];
        const int count = banners.BannerEntryCount[k];
        FUZZ_CHECK(count >= 0 && count <= qMax(1, list.LineCount()));
        if (expected[k - 1] >= 2) FUZZ_CHECK(count == expected[k - 1]);
        if (!loaded) continue;
        FUZZ_CHECK(count >= 1);
        FUZZ_CHECK(list.lines().contains(banners.BannerPicture[k]));
        FUZZ_CHECK(list.lines().contains(banners.BannerTarget[k]));
    }
    delete banners.bannerViews[1];
    delete banners.bannerViews[2];
    delete banners.bannerViews[3];
    delete banners.magazineLink;
    return 0;
}
