#pragma once
// A timer an object keeps private, found by its object name among the
// object's children: tests see whether it runs and, to stand for an earlier
// event, start it. The program itself never reaches another object's timers.
#include <QTimer>

inline QTimer &privateTimer(const QObject &owner, const char *name)
{
    auto *timer = owner.findChild<QTimer *>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
    if (!timer) qFatal("%s has no timer %s", owner.metaObject()->className(), name);
    return *timer;
}
