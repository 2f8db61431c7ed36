/*
 * Emits tick() from a QTimer set to the primary screen's refresh interval. The setters only change
 * flags; update() combines them and is where the timer starts and stops.
 */
#include "platform/draw/frametimer.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QScreen>
#include <cmath>

FrameTimer::FrameTimer(QObject *parent) : QObject(parent)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    qreal rate = 60.0;
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const qreal r = screen->refreshRate();
        if (r >= 20.0 && r <= 500.0) rate = r;
    }
    // Whole milliseconds: 60 Hz gives 16.67, rounded to 17, and 144 Hz gives 7. A missing screen
    // or a rate outside 20 to 500 leaves 60 Hz.
    m_timer.setInterval(std::max(1, static_cast<int>(std::lround(1000.0 / rate))));
    connect(&m_timer, &QTimer::timeout, this, &FrameTimer::tick);
}

void FrameTimer::setEnabled(bool enabled)
{
    m_enabled = enabled;
    m_asleep = false;
    update();
}

void FrameTimer::setActive(bool active)
{
    m_active = active;
    m_asleep = false;
    update();
}

void FrameTimer::sleep()
{
    m_asleep = true;
    update();
}

void FrameTimer::wake()
{
    if (!m_asleep) return;
    m_asleep = false;
    update();
}

Q_LOGGING_CATEGORY(lcFrameTimer, "qrax.frametimer", QtWarningMsg)

void FrameTimer::update()
{
    const bool run = m_enabled && m_active && !m_asleep;
    if (run != m_timer.isActive())
        qCDebug(lcFrameTimer) << (run ? "ticks" : "stands") << "enabled" << m_enabled << "active"
                              << m_active << "asleep" << m_asleep;
    // A running timer is left alone, since start() would begin its interval again and put off the
    // pending tick.
    if (run && !m_timer.isActive())
        m_timer.start();
    else if (!run)
        m_timer.stop();
}
