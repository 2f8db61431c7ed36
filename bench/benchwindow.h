// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What the memory benchmarks share: a field of /proc/self/status in kB, and
// opening a feature's page the way the tab strip does.
#include "app/mainwindow.h"
#include "data/catalogue.h"

#include <QCoreApplication>
#include <QFile>

// The value of a /proc/self/status field such as "VmRSS:" or "VmHWM:", in kB.
inline long statusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(static_cast<qsizetype>(qstrlen(field)))
                .trimmed()
                .split(' ')
                .value(0)
                .toLong();
    return 0;
}

// Runs frames and the page change's timers until the chosen page stands open with its
// text loaded; false when it never does.
inline bool openPage(MainWindow &window, int n)
{
    window.strip.SelectRow("P" + EntryNumber(n) + "Feature");
    for (int i = 0; i < 3000; ++i) {
        window.frameLoop.onFrame();
        if (window.pageChange.openEntryPageTimer().isActive())
            window.pageChange.openEntryPageOnceGone();
        if (window.pageChange.openSpritePageTimer().isActive())
            window.pageChange.openSpritePageOnceGone();
        QCoreApplication::processEvents();
        if (!window.pageChange.openEntryPageTimer().isActive() && window.pageChange.pageOpen &&
            window.page.textLoaded && window.scene.PagePanel.X >= 30)
            return true;
    }
    return false;
}
