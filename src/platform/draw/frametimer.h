#pragma once
// The frame timer: ticks once per display refresh while it is enabled, the
// application is active and the frame loop has not put it to sleep. A plain
// interval timer, so there is never a busy loop and never more than one
// pending tick.
#include <QObject>
#include <QTimer>

class FrameTimer : public QObject {
    Q_OBJECT
public:
    explicit FrameTimer(QObject *parent = nullptr);

    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    // Follows the application's activation (true while active).
    void setActive(bool active);
    bool isActive() const { return m_active; }
    // The frame loop puts the timer to sleep when the next frame would equal
    // the last; whatever can change that wakes it. Enabling or activation
    // wakes it too.
    void sleep();
    void wake();
    bool isAsleep() const { return m_asleep; }
    int interval() const { return m_timer.interval(); }

signals:
    void tick();

private:
    void update();

    QTimer m_timer;
    bool m_enabled = false;
    bool m_active = false;
    bool m_asleep = false;
};
