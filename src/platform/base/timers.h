#pragma once
// Interval timers are switched on and off: switching on a timer that already
// runs changes nothing (its count goes on), unlike QTimer::start(), which
// starts the count again.
#include <QTimer>

inline void startIfStopped(QTimer &timer)
{
    if (!timer.isActive()) timer.start();
}
