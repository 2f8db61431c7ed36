#pragma once
// Interval timers are switched on and off: switching on a timer that already
// runs changes nothing (its count goes on), unlike QTimer::start(), which
// starts the count again.
#include <QTimer>

inline void startIfStopped(QTimer &timer)
{
    if (!timer.isActive()) timer.start();
}

// Sets up an interval timer of `interval` ms, kept precise, that runs `tick`
// on each timeout.
template <class Tick> void setUpIntervalTimer(QTimer &timer, int interval, Tick tick)
{
    timer.setInterval(interval);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &timer, tick);
}
