#include "platform/draw/animationclock.h"

#include <algorithm>
#include <chrono>
#include <limits>

AnimationClock::AnimationClock(QObject *parent) : QObject(parent)
{
    // Frames are due to the millisecond; a coarse timer could move them by
    // 5 % of the wait, more than the slack for long frames.
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &AnimationClock::onTimeout);
}

qint64 AnimationClock::steadyNow()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

qint64 AnimationClock::now() const
{
    return m_source ? m_source() : steadyNow();
}

void AnimationClock::setTimeSource(std::function<qint64()> source)
{
    m_source = std::move(source);
    arm();
}

std::vector<AnimationClock::Entry>::iterator AnimationClock::find(const Client *client)
{
    return std::find_if(m_entries.begin(), m_entries.end(),
                        [client](const Entry &e) { return e.client == client; });
}

std::vector<AnimationClock::Entry>::const_iterator AnimationClock::find(const Client *client) const
{
    return std::find_if(m_entries.begin(), m_entries.end(),
                        [client](const Entry &e) { return e.client == client; });
}

AnimationClock::Together::Together(AnimationClock *clock) : m_clock(clock)
{
    if (m_clock) ++m_clock->m_together;
}

AnimationClock::Together::~Together()
{
    if (!m_clock || --m_clock->m_together > 0) return;
    const qint64 t = m_clock->now();
    for (Entry &e : m_clock->m_entries)
        if (e.scheduledAt >= 0) {
            e.due += t - e.scheduledAt;
            e.scheduledAt = -1;
        }
    m_clock->arm();
}

void AnimationClock::schedule(Client *client, qint64 due)
{
    auto it = find(client);
    if (it == m_entries.end()) it = m_entries.insert(m_entries.end(), {client, due, ++m_serial});
    it->due = due;
    it->scheduledAt = m_together > 0 ? now() : -1;
    arm();
}

void AnimationClock::cancel(Client *client)
{
    const auto it = find(client);
    if (it == m_entries.end()) return;
    m_entries.erase(it);
    arm();
}

bool AnimationClock::isScheduled(const Client *client) const
{
    return find(client) != m_entries.end();
}

qint64 AnimationClock::dueTime(const Client *client) const
{
    const auto it = find(client);
    return it == m_entries.end() ? -1 : it->due;
}

qint64 AnimationClock::nextDue() const
{
    const auto it = std::min_element(m_entries.begin(), m_entries.end(),
                                     [](const Entry &a, const Entry &b) { return a.due < b.due; });
    return it == m_entries.end() ? -1 : it->due;
}

void AnimationClock::onTimeout()
{
    const qint64 t = now();
    // The clients due now, taken before any is called: a client that
    // schedules its next frame at once (a delay of 0) gets it on the next
    // wake-up, as a movie's own timer would, instead of spinning here.
    std::vector<Entry> due;
    for (const Entry &e : m_entries)
        if (e.due <= t + kSlack) due.push_back(e);
    std::sort(due.begin(), due.end(), [](const Entry &a, const Entry &b) { return a.due < b.due; });
    m_inTimeout = true;
    for (const Entry &e : due) {
        // A client called before may have cancelled, moved or destroyed
        // another one.
        const auto it = find(e.client);
        if (it == m_entries.end() || it->serial != e.serial || it->due != e.due) continue;
        m_entries.erase(it);
        e.client->frameDue(e.due, t);
    }
    m_inTimeout = false;
    arm();
}

void AnimationClock::arm()
{
    if (m_inTimeout) return;
    const qint64 next = nextDue();
    if (next < 0) {
        m_timer.stop();
        return;
    }
    // Most calls leave the earliest frame where it was.
    if (m_timer.isActive() && next == m_armedFor) return;
    m_armedFor = next;
    const qint64 wait = std::clamp<qint64>(next - now(), 0, std::numeric_limits<int>::max());
    m_timer.start(static_cast<int>(wait));
}
