// SPDX-License-Identifier: GPL-2.0-or-later
// The frame loop of the main view: steering, hover, sprite and page motion,
// drawing back to front, and the pointer handlers that feed it.
#include "loop/frameloop.h"

#include "data/settings.h"
#include "data/startlayout.h"
#include "page/pagetext.h"
#include "page/pagetimers.h"
#include "page/video.h"
#include "platform/base/timers.h"
#include "platform/draw/drawsurface.h"
#include "platform/draw/frametimer.h"
#include "scene/frameflags.h"
#include "scene/pagelayout.h"
#include "scene/scene.h"
#include "strip/tabstrip.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>

namespace {

constexpr int W = kViewWidth;
constexpr int H = kViewHeight;
constexpr int kSpeedDivisor = 15;
constexpr int kFlightStep = 40;
constexpr int kSlideStep = 4;
constexpr int kLeaderGap = 40;

// Strictly inside an item's rectangle.
bool inside(const SceneItem &item, int px, int py)
{
    return item.X < px && px < item.X + item.width() && item.Y < py && py < item.Y + item.height();
}

// Keeps the first item of a row at least a gap left of the second.
void gapRule(SceneItem &first, const SceneItem &second)
{
    if (first.X + first.width() > second.X - kLeaderGap)
        first.X = second.X - first.width() - kLeaderGap;
}

// Pointer moves over the parts of the window that are not the main view: the
// form itself, the left and bottom bars and the tab strip.
class PointerWatch : public QObject {
public:
    PointerWatch(FrameLoop *loop, QObject *parent) : QObject(parent), m_loop(loop) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseMove) m_loop->pointerLeftView();
        return false;
    }

private:
    FrameLoop *m_loop;
};

// Input anywhere in the program (a dialog's grid switch, a key, a click on a
// banner, a window shown) may change what the next frame shows: it wakes the
// frame timer.
class InputWatch : public QObject {
public:
    explicit InputWatch(FrameLoop *loop) : m_loop(loop) {}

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
        case QEvent::WindowStateChange: m_loop->wake(); break;
        default: break;
        }
        return false;
    }

private:
    FrameLoop *m_loop;
};

// Wraps a row of items round once it has left the view on either side:
// the whole row moves by the view's width plus its own span, and the first
// item is then kept a gap left of the second (a row of one keeps its place:
// there is no second item to keep a gap from). False when the row is still
// in view.
template <size_t N> bool wrapRow(std::array<SceneItem, N> &row, int count)
{
    SceneItem &first = row[0];
    const SceneItem &last = row[static_cast<size_t>(count - 1)];
    int shift;
    if (last.X + last.width() < 0)
        shift = W + (last.X + last.width() - first.X);
    else if (first.X > W)
        shift = -(W + (last.X + last.width() - first.X));
    else
        return false;
    for (int k = 0; k < count; ++k)
        row[static_cast<size_t>(k)].X += shift;
    if (count >= 2) gapRule(first, row[1]);
    return true;
}

} // namespace

FrameLoop::FrameLoop(Scene &scene, FrameFlags &frame, const Settings &settings, PageText &page,
                     PageTimers &timers, Video &video, TabStrip &strip)
    : m_scene(scene), m_frame(frame), m_settings(settings), m_page(page), m_timers(timers),
      m_video(video), m_strip(strip)
{
}

FrameLoop::~FrameLoop() = default;

void FrameLoop::connectControls(const Controls &controls)
{
    m_controls = controls;
    QWidget *window = controls.window;
    QObject::connect(controls.mainView, &DrawSurface::mouseMoved, window,
                     [this](int x, int y) { pointerMoved(x, y); });
    auto *watch = new PointerWatch(this, window);
    window->installEventFilter(watch);
    controls.leftBar->installEventFilter(watch);
    controls.bottomBar->installEventFilter(watch);
    controls.stripView->installEventFilter(watch);
    QObject::connect(controls.frameTimer, &FrameTimer::tick, window, [this] { onFrame(); });

    m_inputWatch = std::make_unique<InputWatch>(this);
    qApp->installEventFilter(m_inputWatch.get());
    for (QTimer *timer : {&m_timers.openEntryPageTimer, &m_timers.openSpritePageTimer,
                          &m_timers.driftSlowdownTimer, &m_timers.showTextTimer})
        QObject::connect(timer, &QTimer::timeout, window, [this] { wakeIfChanged(); });
    const VideoEvents &events = m_video.events;
    for (auto signal : {&VideoEvents::started, &VideoEvents::stopped, &VideoEvents::failed})
        QObject::connect(&events, signal, window, [this] { wake(); });
}

void FrameLoop::wake()
{
    m_controls.frameTimer->wake();
}

void FrameLoop::wakeIfChanged()
{
    if (!m_controls.frameTimer->isAsleep()) return;
    stateKey(m_after);
    if (m_after != m_sleptOn) wake();
}

void FrameLoop::stateKey(QByteArray &key) const
{
    const Scene &s = m_scene;
    const FrameFlags &f = m_frame;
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
         {f.PointerX, f.PointerY, int(f.PointerOffView), f.DriftSpeed, f.HoverTarget, f.HoverSprite,
          int(f.SpriteHovered), f.LeaderHomeY, int(f.SpritesAway), int(f.PageOpen),
          int(f.PageClosing), int(f.PageTextLoaded), int(f.OpenedFromSprite),
          int(f.VideoControlsOn), int(f.TabStripDirty)})
        put(value);
    const int count = m_settings.FeatureCount;
    put(count);
    put(m_settings.UseGrid);
    put(s.GridSurface.cacheKey());
    put(m_page.textShown());
    put(m_video.panelShown());
    put(m_controls.mainView->isVisible());
    key.append(m_page.ActionFlags);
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

bool FrameLoop::timersMove() const
{
    // The drift slowdown only changes the drift speed while it is not 0.
    const PageTimers &t = m_timers;
    return t.openEntryPageTimer.isActive() || t.openSpritePageTimer.isActive() ||
           t.showTextTimer.isActive() ||
           (t.driftSlowdownTimer.isActive() && m_frame.DriftSpeed != 0);
}

void FrameLoop::pointerMoved(int X, int Y)
{
    FrameFlags &f = m_frame;
    f.PointerOffView = false;
    f.PointerX = X;
    f.PointerY = Y;
    wake();
}

void FrameLoop::pointerLeftView()
{
    m_frame.PointerOffView = true;
    wake();
}

void FrameLoop::PlaceVideoControls()
{
    Scene &s = m_scene;
    showPlayControl(s);
    s.RewControl.X = s.PagePanel.X + kRewOffset;
    s.FfwControl.X = s.PagePanel.X + kFfwOffset;
    const int y = s.PagePanel.Y + kControlsOffsetY;
    s.PauseControl.Y = s.PlayControl.Y = s.RewControl.Y = s.FfwControl.Y = y;
}

void FrameLoop::onFrame()
{
    // Nothing at all while either view cannot be drawn.
    if (!m_controls.mainView->canDraw() || !m_controls.stripView->canDraw()) return;
    // A frame after one that changed the screen is not taken for a fixed
    // point (at worst the timer sleeps one frame later), so a moving view
    // makes no keys. The key before the frame is kept in m_sleptOn: it is
    // only read once the timer sleeps, and then it is this frame's.
    const bool mayRest = m_lastFrameStill;
    if (mayRest) stateKey(m_sleptOn);
    steer();
    findHover();
    for (int n = 0; n < m_settings.FeatureCount; ++n) {
        moveSprite(n);
        highlightSprite(n);
        // The page moves one step per sprite.
        slidePage();
    }
    drawView();
    settlePage();
    const bool stripDrawn = m_frame.TabStripDirty;
    drawStrip();
    m_lastFrameStill = !stripDrawn && !m_controls.mainView->lastChanged();
    if (!mayRest || m_frame.TabStripDirty || timersMove()) return;
    stateKey(m_after);
    if (m_after == m_sleptOn) m_controls.frameTimer->sleep();
}

void FrameLoop::steer()
{
    // The drift speed follows the pointer over the view; off the view it
    // decays.
    FrameFlags &f = m_frame;
    if (!f.PointerOffView) {
        m_timers.driftSlowdownTimer.stop();
        f.DriftSpeed = (f.PointerX - W / 2) / kSpeedDivisor;
    } else {
        startIfStopped(m_timers.driftSlowdownTimer);
    }
}

void FrameLoop::findHover()
{
    // From last frame's positions; a later hit overrides an earlier one.
    const Scene &s = m_scene;
    FrameFlags &f = m_frame;
    const int px = f.PointerX, py = f.PointerY;
    f.HoverSprite = -1;
    f.HoverTarget = kHoverNothing;
    for (int i = 0; i < 8; ++i) {
        const SceneItem &b = s.ActionButtons[i];
        // The buttons reach past the right edge: no right-hand bound.
        if (b.X < px && b.Y < py && py < b.Y + b.height()) f.HoverTarget = i;
    }
    const std::pair<const SceneItem *, HoverTarget> controls[] = {
        {&s.PlayControl, kHoverPlay},       {&s.PauseControl, kHoverPause},
        {&s.RewControl, kHoverRew},         {&s.FfwControl, kHoverFfw},
        {&s.FeaturePicture, kHoverPicture}, {&s.StopControl, kHoverStop},
    };
    for (const auto &[item, target] : controls)
        if (inside(*item, px, py)) f.HoverTarget = target;
}

void FrameLoop::moveSprite(int n)
{
    // Every test sees the values changed earlier in the same pass, the
    // leader's own step included.
    Scene &s = m_scene;
    FrameFlags &f = m_frame;
    SceneItem &sprite = s.Sprites[n];
    const SceneItem &leader = s.Sprites[0];
    auto &bg = s.BgSprites;
    if (f.SpritesAway && leader.Y < 2 * H) {
        // Fly out, downwards.
        sprite.Y += kFlightStep;
        if (n <= 2) bg[n].Y += kFlightStep;
    } else if (!f.SpritesAway && leader.Y > f.LeaderHomeY) {
        // Fly back.
        sprite.Y -= kFlightStep;
        if (n <= 2) bg[n].Y -= kFlightStep;
    } else {
        // Drift, wrapping the row round when it has left the view.
        if (!wrapRow(s.Sprites, m_settings.FeatureCount)) sprite.X += f.DriftSpeed;
        // The background row wraps on its own and drifts at a third.
        if (!wrapRow(bg, 3) && n <= 2) bg[n].X += f.DriftSpeed / 3;
    }
}

void FrameLoop::highlightSprite(int n)
{
    Scene &s = m_scene;
    FrameFlags &f = m_frame;
    SceneItem &sprite = s.Sprites[n];
    if (inside(sprite, f.PointerX, f.PointerY)) {
        f.HoverSprite = n;
        f.SpriteHovered = true;
        sprite.Picture = s.hoverPictures.at(n);
    } else {
        sprite.Picture = s.spritePictures.at(n);
    }
}

void FrameLoop::slidePage()
{
    Scene &s = m_scene;
    FrameFlags &f = m_frame;
    const bool spritesGone = f.SpritesAway && s.Sprites[0].Y >= H;
    if ((!f.PageOpen && s.PagePanel.X >= kPageOpenX) || f.PageClosing) {
        // Out: the controls hide, the page slides left until it is out of
        // the view, the video panel is parked.
        s.PauseControl.X = s.RewControl.X = s.StopControl.X = s.FfwControl.X = s.PlayControl.X =
            kHiddenX;
        if (s.PagePanel.X >= kPageSlideOutEnd) {
            s.PagePanel.X -= kSlideStep;
            s.FeaturePicture.X -= kSlideStep;
            s.PageBanner.X -= kSlideStep;
        }
        m_video.parkPanel();
    }
    if (f.PageOpen && s.PagePanel.X < kPageOpenX && spritesGone) {
        // In, once the sprites have flown out.
        s.PagePanel.X += kSlideStep;
        s.FeaturePicture.X += kSlideStep;
        f.SpriteHovered = false;
    }
    if (f.PageClosing && s.PagePanel.X < -s.PagePanel.width() &&
        s.PageBanner.X < -s.PageBanner.width()) {
        f.PageClosing = false;
        s.PageBanner.X = -50 - s.PageBanner.width();
    }
    if (f.PageOpen && s.PageBanner.X < kBannerOpenX && spritesGone) s.PageBanner.X += kSlideStep;
}

void FrameLoop::drawView()
{
    // Back to front: background, action buttons, sprites, the page.
    Scene &s = m_scene;
    DrawSurface &view = *m_controls.mainView;
    const bool grid = m_settings.UseGrid;
    // Without a grid picture (none on the disc, or the grid switched on
    // later) the plain fill keeps the view from smearing.
    if (grid && !s.GridSurface.isNull())
        view.copyKeyed(s.GridSurface);
    else
        view.fill(0x808080);
    if (grid)
        for (const SceneItem &b : s.BgSprites)
            view.draw(b.Picture, b.X, b.Y);
    if (s.PageBanner.X > 0 && !m_frame.SpriteHovered) drawActionButtons();
    for (int n = 0; n < m_settings.FeatureCount; ++n)
        view.draw(s.Sprites[n].Picture, s.Sprites[n].X, s.Sprites[n].Y);
    loadArrivedPageText();
    drawPage();
    view.present();
}

void FrameLoop::drawActionButtons()
{
    // The offered actions stack down from y 40; the hovered one shows its
    // caption left of it; markers stand above the first and below the last.
    Scene &s = m_scene;
    DrawSurface &view = *m_controls.mainView;
    const QByteArray &flags = m_page.ActionFlags;
    int y = 40, first = -1, last = 0;
    for (int i = 0; i < 8; ++i) {
        SceneItem &button = s.ActionButtons[i];
        SceneItem &caption = s.ActionCaptions[i];
        if (i < flags.size() && flags.at(i) == '1') {
            button.Y = y;
            if (i > last) last = i;
            if (first == -1) first = i;
            view.draw(button.Picture, button.X, y);
            if (i == m_frame.HoverTarget)
                view.draw(caption.Picture, caption.X - 8 - caption.width(),
                          y - 5 + button.height() / 2);
            y += button.height();
        } else {
            button.Y = kHiddenX;
            caption.Y = kHiddenX;
        }
    }
    // With no button offered there is nothing to mark.
    if (first == -1) return;
    const SceneItem &top = s.ActionButtons[first];
    const SceneItem &bottom = s.ActionButtons[last];
    s.ListTopMarker.X = top.X + 16;
    s.ListTopMarker.Y = top.Y - 15;
    s.ListBottomMarker.X = bottom.X + 16;
    s.ListBottomMarker.Y = bottom.Y + bottom.height() - 2;
    view.draw(s.ListTopMarker.Picture, s.ListTopMarker.X, s.ListTopMarker.Y);
    view.draw(s.ListBottomMarker.Picture, s.ListBottomMarker.X, s.ListBottomMarker.Y);
}

void FrameLoop::loadArrivedPageText()
{
    // The page has arrived: its text is loaded once. The flag is set first,
    // so a load that fails is reported once, not on every frame after.
    FrameFlags &f = m_frame;
    if (f.PageTextLoaded || m_scene.PagePanel.X < kPageTextX || m_video.panelShown()) return;
    PlaceVideoControls();
    f.PageTextLoaded = true;
    m_page.LoadPageText(f.OpenedFromSprite ? QByteArrayLiteral("init")
                                           : QByteArrayLiteral("fimage"));
}

void FrameLoop::drawPage()
{
    const Scene &s = m_scene;
    DrawSurface &view = *m_controls.mainView;
    view.draw(s.PagePanel.Picture, s.PagePanel.X, s.PagePanel.Y);
    view.draw(s.FeaturePicture.Picture, s.FeaturePicture.X + kFeaturePictureDX,
              s.FeaturePicture.Y + kFeaturePictureDY);
    if (s.PagePanel.X > -s.PagePanel.width())
        view.draw(s.PageBanner.Picture, s.PageBanner.X, s.PageBanner.Y);
    view.draw(s.ControlBar.Picture, s.ControlBar.X, s.ControlBar.Y);
    if (!m_frame.VideoControlsOn) return;
    for (const SceneItem *control : {&s.PauseControl, &s.PlayControl, &s.RewControl, &s.FfwControl})
        view.draw(control->Picture, control->X, control->Y);
}

void FrameLoop::settlePage()
{
    // Once the page is at rest: the text box and the video controls.
    const Scene &s = m_scene;
    if (s.PagePanel.X < kPageOpenX || !m_controls.mainView->isVisible()) return;
    if (!m_page.textShown()) startIfStopped(m_timers.showTextTimer);
    if (s.PauseControl.X < 0 && s.PlayControl.X < 0) PlaceVideoControls();
}

void FrameLoop::drawStrip()
{
    // The tab strip, when marked for drawing: the redraw copies its
    // background and presents it.
    if (!m_frame.TabStripDirty) return;
    m_frame.TabStripDirty = false;
    m_strip.RedrawTabStrip();
}
