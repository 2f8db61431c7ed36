// SPDX-License-Identifier: GPL-2.0-or-later
// empty_widgets: the start-up reference, an empty Qt Widgets program linked
// against Qt Widgets alone. It shows one empty window of the main window's
// size, prints the monotonic clock and its peak memory as startup_bench
// does, and ends.
#include <QApplication>
#include <QFile>
#include <QWidget>
#include <cstdio>
#include <ctime>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(639, 482);
    window.show();
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    long peakKb = 0;
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:"))
                peakKb = line.mid(6).trimmed().split(' ').value(0).toLong();
    std::printf("%ld.%09ld %ld\n", static_cast<long>(ts.tv_sec), ts.tv_nsec, peakKb);
    return 0;
}
