// The frame loop of the main view: steering, hover, sprite and page motion,
// drawing back to front, and the pointer handlers that feed it.
#include "render/frameloop.h"

#include "app/mainform.h"
#include "data/startlayout.h"
#include "platform/timers.h"

#include <QEvent>

namespace {

constexpr int W = kViewWidth;
constexpr int H = kViewHeight;
constexpr int kSpeedDivisor = 15;
constexpr int kFlightStep = 40;
constexpr int kSlideStep = 4;
constexpr int kHidden = -100;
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

// Pointer moves over parts of the window that are not the main view.
class PointerWatch : public QObject {
public:
    explicit PointerWatch(TMainForm *form) : QObject(form), m_form(form) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseMove) {
            FrameLoop &loop = m_form->frameLoop;
            if (watched == m_form->botbar)
                loop.botbarMouseMove();
            else if (watched == m_form->DXDraw1)
                loop.DXDraw1MouseMove();
            else
                loop.FormMouseMove();
        }
        return false;
    }

private:
    TMainForm *m_form;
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

FrameLoop::FrameLoop(TMainForm &form) : m_form(form) {}

void FrameLoop::connectControls()
{
    TMainForm &f = m_form;
    QObject::connect(f.DXDraw, &DrawSurface::mouseMoved, &f,
                     [this](int x, int y) { DXDrawMouseMove(x, y); });
    auto *watch = new PointerWatch(&f);
    f.installEventFilter(watch);
    f.leftbar->installEventFilter(watch);
    f.botbar->installEventFilter(watch);
    f.DXDraw1->installEventFilter(watch);
    QObject::connect(&f.DXTimer, &FrameTimer::tick, &f, [this] { DXTimerTimer(); });
}

void FrameLoop::DXDrawMouseMove(int X, int Y)
{
    FrameFlags &f = m_form.frame;
    f.PointerOffView = false;
    f.PointerX = X;
    f.PointerY = Y;
}

void FrameLoop::FormMouseMove()
{
    m_form.frame.PointerOffView = true;
}

void FrameLoop::botbarMouseMove()
{
    m_form.frame.PointerOffView = true;
}

void FrameLoop::DXDraw1MouseMove()
{
    m_form.frame.PointerOffView = true;
}

void FrameLoop::PlaceVideoControls()
{
    Scene &s = m_form.scene;
    s.PauseControl.X = kHidden;
    s.PlayControl.X = s.PagePanel.X + 219;
    s.RewControl.X = s.PagePanel.X + 176;
    s.FfwControl.X = s.PagePanel.X + 259;
    const int y = s.PagePanel.Y + 257;
    s.PauseControl.Y = s.PlayControl.Y = s.RewControl.Y = s.FfwControl.Y = y;
}

void FrameLoop::DXTimerTimer()
{
    TMainForm &form = m_form;
    // 1. Nothing at all while either view cannot be drawn.
    if (!form.DXDraw->canDraw() || !form.DXDraw1->canDraw()) return;

    Scene &s = form.scene;
    FrameFlags &f = form.frame;
    const int count = form.settings.FeatureCount;
    const int px = f.PointerX, py = f.PointerY;

    // 2. Drift speed from the pointer; off the view the speed decays.
    if (!f.PointerOffView) {
        form.pageTimers.decellerator.stop();
        f.DriftSpeed = (px - W / 2) / kSpeedDivisor;
    } else {
        EnableTimer(form.pageTimers.decellerator);
    }

    // 3. What lies under the pointer, from last frame's positions; a later
    // hit overrides an earlier one.
    f.HoverSprite = -1;
    f.HoverTarget = -1;
    for (int i = 0; i < 8; ++i) {
        const SceneItem &b = s.ActionButtons[i];
        // The buttons reach past the right edge: no right-hand bound.
        if (b.X < px && b.Y < py && py < b.Y + b.height()) f.HoverTarget = i;
    }
    const std::pair<const SceneItem *, int> controls[] = {
        {&s.PlayControl, 100}, {&s.PauseControl, 101},   {&s.RewControl, 102},
        {&s.FfwControl, 103},  {&s.FeaturePicture, 104}, {&s.StopControl, 105},
    };
    for (const auto &[item, target] : controls)
        if (inside(*item, px, py)) f.HoverTarget = target;

    // 4. The sprite pass. Every test sees the values changed earlier in the
    // same pass, the leader's own step included.
    SceneItem &L = s.Sprites[0];
    auto &bg = s.BgSprites;
    for (int n = 0; n < count; ++n) {
        SceneItem &sprite = s.Sprites[n];
        if (f.SpritesAway && L.Y < 2 * H) {
            // a. Fly out, downwards.
            sprite.Y += kFlightStep;
            if (n <= 2) bg[n].Y += kFlightStep;
        } else if (!f.SpritesAway && L.Y > f.LeaderHomeY) {
            // b. Fly back.
            sprite.Y -= kFlightStep;
            if (n <= 2) bg[n].Y -= kFlightStep;
        } else {
            // c. Drift, wrapping the row round when it has left the view.
            if (!wrapRow(s.Sprites, count)) sprite.X += f.DriftSpeed;
            // The background row wraps on its own and drifts at a third.
            if (!wrapRow(bg, 3) && n <= 2) bg[n].X += f.DriftSpeed / 3;
        }

        // d. Highlight the sprite under the pointer.
        if (inside(sprite, px, py)) {
            f.HoverSprite = n;
            f.SpriteHovered = true;
            sprite.Picture = s.ImageList1.at(n);
        } else {
            sprite.Picture = s.ImageList.at(n);
        }

        // e. Page animation, one step per sprite.
        if ((!f.PageOpen && s.PagePanel.X >= 30) || f.PageClosing) {
            s.PauseControl.X = s.RewControl.X = s.StopControl.X = s.FfwControl.X = s.PlayControl.X =
                kHidden;
            if (s.PagePanel.X >= kPageSlideOutEnd) {
                s.PagePanel.X -= kSlideStep;
                s.FeaturePicture.X -= kSlideStep;
                s.PageBanner.X -= kSlideStep;
            }
            if (form.videopanel->x() != -700) form.videopanel->move(-700, form.videopanel->y());
        }
        if (f.PageOpen && s.PagePanel.X < 30 && f.SpritesAway && L.Y >= H) {
            s.PagePanel.X += kSlideStep;
            s.FeaturePicture.X += kSlideStep;
            f.SpriteHovered = false;
        }
        if (f.PageClosing && s.PagePanel.X < -s.PagePanel.width() &&
            s.PageBanner.X < -s.PageBanner.width()) {
            f.PageClosing = false;
            s.PageBanner.X = -50 - s.PageBanner.width();
        }
        if (f.PageOpen && s.PageBanner.X < 35 && f.SpritesAway && L.Y >= H)
            s.PageBanner.X += kSlideStep;
    }

    // 5. Drawing, back to front.
    DrawSurface &view = *form.DXDraw;
    const bool grid = form.settings.UseGrid;
    // Without a grid picture (none on the disc, or the grid switched on
    // later) the plain fill keeps the view from smearing.
    if (grid && !s.GridSurface.isNull())
        view.copyKeyed(s.GridSurface);
    else
        view.fill(0x808080);
    if (grid)
        for (const SceneItem &b : bg)
            view.draw(b.Picture, b.X, b.Y);

    if (s.PageBanner.X > 0 && !f.SpriteHovered) {
        const QByteArray &flags = form.page.ActionFlags;
        int y = 40, first = -1, last = 0;
        for (int i = 0; i < 8; ++i) {
            SceneItem &button = s.ActionButtons[i];
            SceneItem &caption = s.ActionCaptions[i];
            if (i < flags.size() && flags.at(i) == '1') {
                button.Y = y;
                if (i > last) last = i;
                if (first == -1) first = i;
                view.draw(button.Picture, button.X, y);
                if (i == f.HoverTarget)
                    view.draw(caption.Picture, caption.X - 8 - caption.width(),
                              y - 5 + button.height() / 2);
                y += button.height();
            } else {
                button.Y = kHidden;
                caption.Y = kHidden;
            }
        }
        // With no button offered there is nothing to mark.
        if (first != -1) {
            const SceneItem &top = s.ActionButtons[first];
            const SceneItem &bottom = s.ActionButtons[last];
            s.ListTopMarker.X = top.X + 16;
            s.ListTopMarker.Y = top.Y - 15;
            s.ListBottomMarker.X = bottom.X + 16;
            s.ListBottomMarker.Y = bottom.Y + bottom.height() - 2;
            view.draw(s.ListTopMarker.Picture, s.ListTopMarker.X, s.ListTopMarker.Y);
            view.draw(s.ListBottomMarker.Picture, s.ListBottomMarker.X, s.ListBottomMarker.Y);
        }
    }

    for (int n = 0; n < count; ++n)
        view.draw(s.Sprites[n].Picture, s.Sprites[n].X, s.Sprites[n].Y);

    // The page has arrived: its text is loaded once. The flag is set first,
    // so a load that fails is reported once, not on every frame after.
    if (!f.PageTextLoaded && s.PagePanel.X >= 33 && form.videopanel->isHidden()) {
        PlaceVideoControls();
        f.PageTextLoaded = true;
        form.page.LoadPageText(f.OpenedFromSprite ? QByteArrayLiteral("init")
                                                  : QByteArrayLiteral("fimage"));
    }

    view.draw(s.PagePanel.Picture, s.PagePanel.X, s.PagePanel.Y);
    view.draw(s.FeaturePicture.Picture, s.FeaturePicture.X + 8, s.FeaturePicture.Y + 7);
    if (s.PagePanel.X > -s.PagePanel.width())
        view.draw(s.PageBanner.Picture, s.PageBanner.X, s.PageBanner.Y);
    view.draw(s.ControlBar.Picture, s.ControlBar.X, s.ControlBar.Y);
    if (f.VideoControlsOn) {
        view.draw(s.PauseControl.Picture, s.PauseControl.X, s.PauseControl.Y);
        view.draw(s.PlayControl.Picture, s.PlayControl.X, s.PlayControl.Y);
        view.draw(s.RewControl.Picture, s.RewControl.X, s.RewControl.Y);
        view.draw(s.FfwControl.Picture, s.FfwControl.X, s.FfwControl.Y);
    }
    view.present();

    // 6. Once the page is at rest: the text box and the video controls.
    if (s.PagePanel.X >= 30 && form.DXDraw->isVisible()) {
        if (form.textbox2->isHidden()) EnableTimer(form.pageTimers.texter);
        if (s.PauseControl.X < 0 && s.PlayControl.X < 0) PlaceVideoControls();
    }

    // 7. The tab strip, when marked for drawing.
    if (f.TabStripDirty) {
        f.TabStripDirty = false;
        form.DXDraw1->copyKeyed(s.TabBackSurface);
        form.strip.RedrawTabStrip();
        form.DXDraw1->present();
    }
}
