// SPDX-License-Identifier: GPL-2.0-or-later
// startup_bench DISC: makes the program's windows on DISC exactly as the
// program does (the main window loads the whole disc while it is made),
// then prints the monotonic clock in seconds and its peak memory, and ends
// without waiting for the splash. bench/run.py starts it and measures from
// process start, beside empty_widgets, the reference.
#include "app/mainwindow.h"
#include "app/windowset.h"
#include "platform/desktop/application.h"
#include "platform/present/screenscale.h"

#include <QDir>
#include <QFile>
#include <cstdio>
#include <ctime>

namespace {
void report()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    long peakKb = 0;
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:"))
                peakKb = line.mid(6).trimmed().split(' ').value(0).toLong();
    std::printf("%ld.%09ld %ld\n", static_cast<long>(ts.tv_sec), ts.tv_nsec, peakKb);
    std::fflush(stdout);
}
} // namespace

int main(int argc, char **argv)
{
    // As the program does: the screen is asked for its scale first.
    ChooseScale(0, QSize(kMainWindowWidth, kMainWindowHeight));
    QraxApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2 || !QDir::setCurrent(args.at(1))) {
        std::fprintf(stderr, "startup_bench: no disc folder\n");
        return 2;
    }
    WindowSet windows;
    windows.create();
    report();
    return 0;
}
