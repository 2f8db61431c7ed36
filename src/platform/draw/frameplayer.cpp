/*
 * Sends the prepared draws of looping animations from a thread of its own while the application
 * gets no event but the animation clock's timer. play() hands a loop over and starts the thread if
 * needed; run() sleeps until the earliest frame is due, then advances the due loops and sends
 * their draws. Any other event makes the application-wide filter take all loops back, and each
 * owner's callback gets the position reached. One mutex guards the loops. stop() is final: play()
 * returns -1 afterwards.
 */
#include "platform/draw/frameplayer.h"

#include <QCoreApplication>
#include <QEvent>

#include <algorithm>
#include <chrono>

FramePlayer::FramePlayer(KeptDrawSender send, AnimationClock *clock, QObject *parent)
    : QObject(parent), m_send(std::move(send)), m_clock(clock),
      m_lastEvent(AnimationClock::steadyNow())
{
    if (QCoreApplication *app = QCoreApplication::instance()) app->installEventFilter(this);
}

FramePlayer::~FramePlayer()
{
    stop();
}

std::unique_ptr<FramePlayer> FramePlayer::onQtConnection(AnimationClock *clock)
{
    KeptDrawSender send = QtKeptDrawSender();
    if (!send) return nullptr;
    auto player = std::make_unique<FramePlayer>(std::move(send), clock);
    // Before the application's connection to the server closes.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, player.get(),
            &FramePlayer::stop);
    return player;
}

bool FramePlayer::quiet() const
{
    return AnimationClock::steadyNow() - m_lastEvent >= kQuietMs;
}

// `at.due` is when the frame after `at.frame` is to be shown. With delays {100, 40}, frame 0 and
// due 1000, a call at 1003 gives frame 1, due 1040: small lateness does not add up. A call at 1020
// counts from then, due 1060, so a long stall is not made up by a burst of frames.
bool FramePlayer::advance(Position &at, const std::vector<qint64> &delays, qint64 now)
{
    if (delays.empty() || at.due > now + AnimationClock::kSlack) return false;
    const qint64 from = now - at.due > AnimationClock::kSlack ? now : at.due;
    at.frame = (at.frame + 1) % static_cast<int>(delays.size());
    at.due = from + delays[static_cast<size_t>(at.frame)];
    return true;
}

int FramePlayer::play(std::vector<Frame> frames, Position at, Back back)
{
    if (frames.empty() || at.frame < 0 || at.frame >= static_cast<int>(frames.size())) return -1;
    std::vector<qint64> delays;
    delays.reserve(frames.size());
    // A delay of 0 would leave the loop due at every pass, and run() would keep sending without a
    // wait that releases the mutex.
    for (const Frame &f : frames)
        delays.push_back(std::max<qint64>(1, f.delay));
    const std::lock_guard lock(m_mutex);
    if (m_stopped || !m_send) return -1;
    // The new thread blocks on the mutex held here until the loop is in the list.
    if (!m_thread.joinable()) m_thread = std::thread([this] { run(); });
    const int id = ++m_nextId;
    m_loops.push_back({id, std::move(frames), std::move(delays), at, std::move(back)});
    m_count = static_cast<int>(m_loops.size());
    m_wake.notify_one();
    return id;
}

bool FramePlayer::playing(int loop) const
{
    const std::lock_guard lock(m_mutex);
    return std::any_of(m_loops.begin(), m_loops.end(),
                       [loop](const Loop &l) { return l.id == loop; });
}

void FramePlayer::takeBack(int loop)
{
    std::vector<Loop> back;
    {
        // run() sends with this mutex held, so no send is under way here and none of this loop's
        // frames follows its removal.
        const std::lock_guard lock(m_mutex);
        const auto it = std::find_if(m_loops.begin(), m_loops.end(),
                                     [loop](const Loop &l) { return l.id == loop; });
        if (it == m_loops.end()) return;
        back.push_back(std::move(*it));
        m_loops.erase(it);
        m_count = static_cast<int>(m_loops.size());
    }
    giveBack(std::move(back));
}

void FramePlayer::takeBackAll()
{
    std::vector<Loop> back;
    {
        const std::lock_guard lock(m_mutex);
        back.swap(m_loops);
        m_count = 0;
    }
    giveBack(std::move(back));
}

void FramePlayer::stop()
{
    std::vector<Loop> back;
    {
        const std::lock_guard lock(m_mutex);
        m_stopped = true;
        back.swap(m_loops);
        m_count = 0;
    }
    m_wake.notify_one();
    // Joined without the mutex, which run() needs to wake and see m_stopped. A second stop() finds
    // no thread and no loops.
    if (m_thread.joinable()) m_thread.join();
    giveBack(std::move(back));
}

void FramePlayer::giveBack(std::vector<Loop> loops)
{
    // The loops are out of the player before any owner runs: an owner that
    // hands its loop over again, or an event its callback sends, finds the
    // player consistent.
    for (Loop &l : loops)
        if (l.back) l.back(l.at);
}

bool FramePlayer::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Timer || !m_clock || watched != m_clock->timer()) {
        m_lastEvent = AnimationClock::steadyNow();
        // The loops are back with their owners before the event reaches its receiver. The count
        // spares the lock for events that come while nothing plays.
        if (m_count.load(std::memory_order_relaxed) > 0) takeBackAll();
    }
    return false;
}

void FramePlayer::run()
{
    std::unique_lock lock(m_mutex);
    std::vector<KeptDraw> draws;
    while (!m_stopped) {
        if (m_loops.empty()) {
            m_wake.wait(lock);
            continue;
        }
        qint64 next = m_loops.front().at.due;
        for (const Loop &l : m_loops)
            next = std::min(next, l.at.due);
        const qint64 now = AnimationClock::steadyNow();
        if (next > now) {
            // A notify or an early wake-up goes round the loop again, so a newly added loop that
            // is due sooner shortens the wait.
            m_wake.wait_until(
                lock, std::chrono::steady_clock::time_point(std::chrono::milliseconds(next)));
            continue;
        }
        // Every frame due within the slack goes out in one send.
        draws.clear();
        for (Loop &l : m_loops)
            if (advance(l.at, l.delays, now)) {
                const std::vector<KeptDraw> &frame =
                    l.frames[static_cast<size_t>(l.at.frame)].draws;
                draws.insert(draws.end(), frame.begin(), frame.end());
            }
        if (!draws.empty()) m_send(draws);
    }
}
