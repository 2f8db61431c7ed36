// SPDX-License-Identifier: GPL-2.0-or-later
// memory_bench [DISC]: peak resident memory of the program on a 27-feature
// copy of DISC after every feature's page has been opened once, the way the
// tab strip opens them (choice, fly-out, slide-in, text). Prints the peak in
// kB.
#include "app/mainform.h"
#include "app/windowset.h"
#include "benchdisc.h"
#include "platform/application.h"

#include <QFile>
#include <cstdio>

namespace {
long peakKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// Runs frames and the page timers until the chosen page stands open with its
// text loaded; false when it never does.
bool openPage(TMainForm &form, int n)
{
    form.strip.SelectRow("P" + EntryNumber(n) + "Feature");
    for (int i = 0; i < 3000; ++i) {
        form.frameLoop.DXTimerTimer();
        if (form.pageTimers.bouncer.isActive()) form.pageTimers.bouncerTimer();
        if (form.pageTimers.bouncer2.isActive()) form.pageTimers.bouncer2Timer();
        QCoreApplication::processEvents();
        if (!form.pageTimers.bouncer.isActive() && form.frame.PageOpen &&
            form.frame.PageTextLoaded && form.scene.PagePanel.X >= 30)
            return true;
    }
    return false;
}
} // namespace

int main(int argc, char **argv)
{
    QraxApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    QTemporaryDir disc;
    if (!makeBenchDisc(args.value(1, QStringLiteral(QRAX_SAMPLE_DISC_DIR)), disc)) return 2;
    WindowSet windows;
    windows.create();
    TMainForm &form = *windows.main;
    form.show();
    if (form.settings.FeatureCount != 27) {
        std::fprintf(stderr, "memory_bench: the disc did not load with 27 features\n");
        return 2;
    }
    for (int n = 0; n < 27; ++n)
        if (!openPage(form, n)) {
            std::fprintf(stderr, "memory_bench: page %d never opened\n", n);
            return 2;
        }
    std::printf("%ld\n", peakKb());
    return 0;
}
