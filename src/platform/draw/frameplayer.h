#pragma once
// Plays endless loops of frames the X server keeps, from a thread of its
// own, while nothing else happens in the program: a still main view whose
// banners animate then costs no wake-up of the main thread at all, only the
// player's short sends.
//
// A loop is handed over with the frame on screen and the time its next
// frame is due, and comes back through its owner's callback with the same
// two, as if the main thread had shown every frame itself. Every loop comes
// back, before the event is delivered, as soon as any event reaches an
// object of the main thread other than the animation clock's timer: paints,
// moves, resizes, input, activation, timers, posted calls. So nothing the
// main thread draws or changes is ever overtaken by a frame of the player,
// and a loop's pictures and window outlive its playing.
#include "platform/draw/animationclock.h"
#include "platform/present/keptdraw.h"

#include <QObject>
#include <QPointer>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class FramePlayer : public QObject {
public:
    // Quiet this long (no event but the clock's) before loops are taken.
    static constexpr qint64 kQuietMs = 1000;

    struct Frame {
        std::vector<KeptDraw> draws;
        // How long the frame stays, in milliseconds (at least 1).
        qint64 delay = 0;
    };
    // Where a loop stands: the frame on screen and when the next is due
    // (clock milliseconds).
    struct Position {
        int frame = 0;
        qint64 due = 0;
    };
    using Back = std::function<void(Position)>;

    // `send` draws (on the player's thread); the loops keep to `clock`,
    // whose time must be its steady time, and whose timer's events do not
    // count as the program doing something.
    FramePlayer(KeptDrawSender send, AnimationClock *clock, QObject *parent = nullptr);
    ~FramePlayer() override;

    // A player for `clock` sending on Qt's connection to the X server,
    // stopped when the application is about to quit; nullptr where there is
    // no such connection.
    static std::unique_ptr<FramePlayer> onQtConnection(AnimationClock *clock);

    // The clock the loops keep to.
    AnimationClock *clock() const { return m_clock; }

    // Whether no event but the clock's has reached the main thread for
    // kQuietMs.
    bool quiet() const;

    // Plays `frames` endlessly from `at` (the frame on screen, the next
    // one's time); returns the loop's number. `back` is called on the main
    // thread when the loop comes back.
    int play(std::vector<Frame> frames, Position at, Back back);
    bool playing(int loop) const;
    // Brings the loop back now (its callback is called before this
    // returns); nothing once it is back.
    void takeBack(int loop);
    void takeBackAll();
    // Ends the thread; every loop comes back. Called when the application
    // is about to quit, before its connection to the server closes.
    void stop();

    // One step of a loop at `now`: when its next frame is due within the
    // clock's slack, that frame is shown (true) and the next one's time set,
    // counted from when the frame was due, or from now after a stall longer
    // than the slack (as the clock's clients count).
    static bool advance(Position &at, const std::vector<qint64> &delays, qint64 now);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Loop {
        int id;
        std::vector<Frame> frames;
        std::vector<qint64> delays;
        Position at;
        Back back;
    };
    void run();
    void giveBack(std::vector<Loop> loops);

    KeptDrawSender m_send;
    QPointer<AnimationClock> m_clock;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::vector<Loop> m_loops;
    std::atomic<int> m_count{0};
    std::thread m_thread;
    bool m_stopped = false;
    int m_nextId = 0;
    qint64 m_lastEvent = 0;
};
