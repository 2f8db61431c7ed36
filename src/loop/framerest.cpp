#include "loop/framerest.h"

#include "data/settings.h"
#include "loop/pointertrack.h"
#include "loop/spritemotion.h"
#include "page/pagechange.h"
#include "page/pagetext.h"
#include "page/video.h"
#include "platform/draw/drawsurface.h"
#include "platform/draw/frametimer.h"
#include "scene/scene.h"
#include "strip/tabstrip.h"

#include <QApplication>
#include <QEvent>

namespace {

// Input anywhere in the program (a dialog's grid switch, a key, a click on a
// banner, a window shown) may change what the next frame shows: it wakes the
// frame timer.
class InputWatch : public QObject {
public:
    explicit InputWatch(FrameRest *rest) : m_rest(rest) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::WindowStateChange: m_rest->wake(); break;
        default: break;
        }
        return false;
    }

private:
    FrameRest *m_rest;
};

} // namespace

FrameRest::FrameRest(const Sources &sources) : m_from(sources) {}

FrameRest::~FrameRest() = default;

void FrameRest::connectControls(FrameTimer *frameTimer, DrawSurface *mainView)
{
    m_frameTimer = frameTimer;
    m_view = mainView;
    m_inputWatch = std::make_unique<InputWatch>(this);
    qApp->installEventFilter(m_inputWatch.get());
    const PageChange &c = m_from.change;
    for (const QTimer *timer : {&c.openEntryPageTimer(), &c.openSpritePageTimer(),
                                &m_from.motion.driftSlowdownTimer(), &c.showTextTimer()})
        QObject::connect(timer, &QTimer::timeout, m_inputWatch.get(), [this] { wakeIfChanged(); });
    const VideoEvents &events = m_from.video.events;
    for (auto signal : {&VideoEvents::started, &VideoEvents::stopped, &VideoEvents::failed})
        QObject::connect(&events, signal, m_inputWatch.get(), [this] { wake(); });
}

void FrameRest::wake()
{
    m_frameTimer->wake();
}

void FrameRest::wakeIfChanged()
{
    if (!m_frameTimer->isAsleep()) return;
    stateKey(m_after);
    if (m_after != m_sleptOn) wake();
}

void FrameRest::frameBegins()
{
    // A frame after one that changed the screen is not taken for a fixed
    // point (at worst the timer sleeps one frame later), so a moving view
    // makes no keys. The key before the frame is kept in m_sleptOn: it is
    // only read once the timer sleeps, and then it is this frame's.
    m_mayRest = m_lastFrameStill;
    if (m_mayRest) stateKey(m_sleptOn);
}

void FrameRest::frameEnds(bool stripDrawn)
{
    m_lastFrameStill = !stripDrawn && !m_view->lastChanged();
    if (!m_mayRest || timersMove()) return;
    stateKey(m_after);
    if (m_after == m_sleptOn) m_frameTimer->sleep();
}

void FrameRest::stateKey(QByteArray &key) const
{
    const Scene &s = m_from.scene;
    const PageChange &c = m_from.change;
    const PageText &page = m_from.page;
    const PointerTrack &p = m_from.pointer;
    key.resize(0);
    const auto put = [&key](qint64 value) {
        key.append(reinterpret_cast<const char *>(&value), sizeof value);
    };
    const auto item = [&put](const SceneItem &i) {
        put(i.X);
        put(i.Y);
        put(reinterpret_cast<qintptr>(i.Picture));
        put(i.Picture ? qint64(i.Picture->generation()) : 0);
    };
    for (const int value :
         {p.x, p.y, int(p.offView), m_from.motion.driftSpeed, p.target, p.sprite,
          int(p.spriteHovered), s.leaderHomeY, int(c.spritesAway), int(c.pageOpen),
          int(c.pageClosing), int(page.textLoaded), int(c.openedFromSprite),
          int(page.videoControlsOn), int(m_from.strip.redrawDue)})
        put(value);
    const int count = m_from.settings.FeatureCount;
    put(count);
    put(m_from.settings.useGrid());
    put(s.GridSurface.cacheKey());
    put(page.textShown());
    put(m_from.video.panelShown());
    put(m_view->isVisible());
    key.append(page.ActionFlags);
    for (int n = 0; n < count; ++n)
        item(s.Sprites[n]);
    for (const auto *row : {&s.ActionButtons, &s.ActionCaptions})
        for (const SceneItem &i : *row)
            item(i);
    for (const SceneItem &i : s.BgSprites)
        item(i);
    for (const SceneItem *i : {&s.PlayControl, &s.PageBanner, &s.ControlBar, &s.PauseControl,
                               &s.StopControl, &s.PagePanel, &s.RewControl, &s.FfwControl,
                               &s.ListTopMarker, &s.ListBottomMarker, &s.FeaturePicture})
        item(*i);
}

bool FrameRest::timersMove() const
{
    // The drift slowdown only changes the drift speed while it is not 0.
    const PageChange &c = m_from.change;
    return c.openEntryPageTimer().isActive() || c.openSpritePageTimer().isActive() ||
           c.showTextTimer().isActive() ||
           (m_from.motion.driftSlowdownTimer().isActive() && m_from.motion.driftSpeed != 0);
}
