#pragma once
// One timer for every animation's frames. Each animation tells the clock when
// its next frame is due; when the timer fires, every animation whose frame is
// due within kSlack milliseconds gets it at once, so animations that run side
// by side wake the program together instead of each at its own moment. A
// frame is never shown late by the clock's choice, and at most kSlack early.
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <vector>

class AnimationClock : public QObject {
    Q_OBJECT
public:
    // How early a frame may be shown to share a wake-up with another one.
    static constexpr qint64 kSlack = 5;

    class Client {
    public:
        // The frame due at `due` (clock milliseconds) is to be shown; `now`
        // is the clock's time. The client schedules its next frame itself.
        virtual void frameDue(qint64 due, qint64 now) = 0;

    protected:
        ~Client() = default;
    };

    // While one lives, whatever is scheduled counts from the moment the last
    // one ends instead: animations started in one pass (each taking its
    // time to load) start together, and their frames due alike share
    // wake-ups from the first.
    class Together {
    public:
        explicit Together(AnimationClock *clock);
        ~Together();
        Together(const Together &) = delete;
        Together &operator=(const Together &) = delete;

    private:
        QPointer<AnimationClock> m_clock;
    };

    explicit AnimationClock(QObject *parent = nullptr);

    // Milliseconds on the monotonic clock every animation keeps to.
    static qint64 steadyNow();
    // The clock's time: steadyNow(), or `source` when set (tests).
    qint64 now() const;
    void setTimeSource(std::function<qint64()> source);

    // Sets or moves the client's next frame; cancel() forgets the client.
    void schedule(Client *client, qint64 due);
    void cancel(Client *client);
    bool isScheduled(const Client *client) const;
    // The client's next frame, or -1 when it waits for none.
    qint64 dueTime(const Client *client) const;
    // The earliest frame of all, or -1.
    qint64 nextDue() const;

    // The timer's handler: shows every frame due within the slack, each
    // client at most once, then waits for the next one.
    void onTimeout();
    // The object that receives the timer's events.
    const QObject *timer() const { return &m_timer; }

private:
    struct Entry {
        Client *client;
        qint64 due;
        // Tells an entry from a later one of a client at the same address.
        quint64 serial;
        // Scheduled while a Together lived: when, else -1.
        qint64 scheduledAt = -1;
    };
    std::vector<Entry>::iterator find(const Client *client);
    std::vector<Entry>::const_iterator find(const Client *client) const;
    void arm();

    QTimer m_timer;
    std::vector<Entry> m_entries;
    std::function<qint64()> m_source;
    // The frame the timer waits for.
    qint64 m_armedFor = -1;
    quint64 m_serial = 0;
    bool m_inTimeout = false;
    int m_together = 0;
};
