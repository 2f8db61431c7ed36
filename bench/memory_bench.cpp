// SPDX-License-Identifier: GPL-2.0-or-later
// memory_bench [DISC]: peak resident memory of the program on a 27-feature
// copy of DISC after every feature's page has been opened once, the way the
// tab strip opens them (choice, fly-out, slide-in, text). Prints the peak in
// kB.
#include "app/mainwindow.h"
#include "app/windowset.h"
#include "benchdisc.h"
#include "benchwindow.h"
#include "platform/desktop/application.h"

#include <QFile>
#include <cstdio>

int main(int argc, char **argv)
{
    QraxApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    QTemporaryDir disc;
    if (!makeBenchDisc(args.value(1, QStringLiteral(QRAX_SAMPLE_DISC_DIR)), disc)) return 2;
    WindowSet windows;
    windows.create();
    MainWindow &window = *windows.main;
    window.show();
    if (window.settings.FeatureCount != 27) {
        std::fprintf(stderr, "memory_bench: the disc did not load with 27 features\n");
        return 2;
    }
    for (int n = 0; n < 27; ++n)
        if (!openPage(window, n)) {
            std::fprintf(stderr, "memory_bench: page %d never opened\n", n);
            return 2;
        }
    std::printf("%ld\n", statusKb("VmHWM:"));
    return 0;
}
