#pragma once
// The frame timer: ticks once per display refresh while it is enabled and
// the application is active. A plain interval timer, so there is never a busy
// loop and never more than one pending tick.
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
    // True while ticks are being delivered.
    bool isTicking() const { return m_timer.isActive(); }
    int interval() const { return m_timer.interval(); }

signals:
    void tick();

private:
    void update();

    QTimer m_timer;
    bool m_enabled = false;
    bool m_active = false;
};
