// SPDX-License-Identifier: GPL-2.0-or-later
// growth_bench [--what video|pages|tracks] [--cycles N] [--every K] [DISC]:
// resident memory of the program over many repeats of one thing a user does
// again and again, on a 27-feature copy of DISC. Prints "cycle kB" after the
// first cycle and then every K cycles (10 by default), the current RSS each.
//
//   video   (the default) the first feature's page stands open; each cycle
//           presses play, lets the video play for a moment and presses rew,
//           which closes it
//   pages   each cycle opens the next feature's page from the tab strip
//   tracks  each cycle switches the music to the other track, as the
//           settings dialog does
//
// Run it under heaptrack to see what the growth is made of: it ends without
// tearing anything down, so everything live at the end counts as leaked, and
// the leaks of a short run subtracted from those of a long one are what the
// extra cycles left behind.
#include "app/mainwindow.h"
#include "app/windowset.h"
#include "benchdisc.h"
#include "benchwindow.h"
#include "data/discfiles.h"
#include "platform/desktop/application.h"
#include "sound/musicoutput.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <cstdio>
#include <cstdlib>

namespace {

// Lets the event loop and the streaming threads run for a while.
void runFor(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
}

// Play, until the video has played a third of a second (or three seconds
// have gone by), then rew.
bool videoCycle(MainWindow &window)
{
    window.video.playPressed();
    if (!window.video.VideoPlaying()) return false;
    QElapsedTimer clock;
    clock.start();
    while (window.video.player->position() < 330 && clock.elapsed() < 3000)
        runFor(20);
    window.video.rewPressed();
    runFor(30);
    return !window.video.VideoPlaying();
}

bool trackCycle(MainWindow &window, int cycle)
{
    window.music.stop();
    window.music.playTrack(cycle % 2 + 1);
    runFor(200);
    return true;
}
} // namespace

int main(int argc, char **argv)
{
    QraxApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    QString what = QStringLiteral("video");
    int cycles = 200;
    int every = 10;
    QString source = QStringLiteral(QRAX_SAMPLE_DISC_DIR);
    while (!args.isEmpty()) {
        const QString arg = args.takeFirst();
        if (arg == QLatin1String("--what") && !args.isEmpty())
            what = args.takeFirst();
        else if (arg == QLatin1String("--cycles") && !args.isEmpty())
            cycles = args.takeFirst().toInt();
        else if (arg == QLatin1String("--every") && !args.isEmpty())
            every = qMax(1, args.takeFirst().toInt());
        else
            source = arg;
    }
    QTemporaryDir disc;
    if (!makeBenchDisc(source, disc)) return 2;
    WindowSet windows;
    windows.create();
    MainWindow &window = *windows.main;
    window.show();
    if (window.settings.FeatureCount != 27) {
        std::fprintf(stderr, "growth_bench: the disc did not load with 27 features\n");
        return 2;
    }
    if (what == QLatin1String("video") && !openPage(window, 0)) {
        std::fprintf(stderr, "growth_bench: the first page never opened\n");
        return 2;
    }
    for (int cycle = 1; cycle <= cycles; ++cycle) {
        bool ok = false;
        if (what == QLatin1String("video"))
            ok = videoCycle(window);
        else if (what == QLatin1String("pages"))
            ok = openPage(window, cycle % 27);
        else if (what == QLatin1String("tracks"))
            ok = trackCycle(window, cycle);
        if (!ok) {
            std::fprintf(stderr, "growth_bench: %s cycle %d failed\n", qPrintable(what), cycle);
            return 2;
        }
        if (cycle == 1 || cycle % every == 0) {
            std::printf("%d %ld\n", cycle, statusKb("VmRSS:"));
            std::fflush(stdout);
        }
    }
    std::fflush(stdout);
    disc.remove();
    std::_Exit(0);
}
