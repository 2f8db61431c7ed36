#include "loop/spritemotion.h"

#include "data/settings.h"
#include "data/viewsize.h"
#include "loop/pointertrack.h"
#include "page/pagechange.h"
#include "platform/base/timers.h"
#include "scene/scene.h"

namespace {

constexpr int kSpeedDivisor = 15;
constexpr int kFlightStep = 40;
constexpr int kLeaderGap = 40;

// Keeps the first item of a row at least a gap left of the second.
void gapRule(SceneItem &first, const SceneItem &second)
{
    if (first.X + first.width() > second.X - kLeaderGap)
        first.X = second.X - first.width() - kLeaderGap;
}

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
        shift = kViewWidth + (last.X + last.width() - first.X);
    else if (first.X > kViewWidth)
        shift = -(kViewWidth + (last.X + last.width() - first.X));
    else
        return false;
    for (int k = 0; k < count; ++k)
        row[static_cast<size_t>(k)].X += shift;
    if (count >= 2) gapRule(first, row[1]);
    return true;
}

} // namespace

SpriteMotion::SpriteMotion(Scene &scene, const Settings &settings, const PageChange &change,
                           const PointerTrack &pointer)
    : m_scene(scene), m_settings(settings), m_change(change), m_pointer(pointer)
{
    setUpIntervalTimer(m_driftSlowdownTimer, 100, [this] { slowDriftDown(); });
}

void SpriteMotion::steer()
{
    if (!m_pointer.offView) {
        m_driftSlowdownTimer.stop();
        driftSpeed = (m_pointer.x - kViewWidth / 2) / kSpeedDivisor;
    } else {
        startIfStopped(m_driftSlowdownTimer);
    }
}

void SpriteMotion::move(int n)
{
    // Every test sees the values changed earlier in the same pass, the
    // leader's own step included.
    Scene &s = m_scene;
    SceneItem &sprite = s.Sprites[n];
    const SceneItem &leader = s.Sprites[0];
    auto &bg = s.BgSprites;
    const bool away = m_change.spritesAway;
    if (away && leader.Y < 2 * kViewHeight) {
        // Fly out, downwards.
        sprite.Y += kFlightStep;
        if (n <= 2) bg[n].Y += kFlightStep;
    } else if (!away && leader.Y > s.leaderHomeY) {
        // Fly back.
        sprite.Y -= kFlightStep;
        if (n <= 2) bg[n].Y -= kFlightStep;
    } else {
        // Drift, wrapping the row round when it has left the view.
        if (!wrapRow(s.Sprites, m_settings.FeatureCount)) sprite.X += driftSpeed;
        // The background row wraps on its own and drifts at a third.
        if (!wrapRow(bg, 3) && n <= 2) bg[n].X += driftSpeed / 3;
    }
}

void SpriteMotion::highlight(int n, bool hovered)
{
    Scene &s = m_scene;
    s.Sprites[n].Picture = hovered ? s.hoverPictures.at(n) : s.spritePictures.at(n);
}

void SpriteMotion::slowDriftDown()
{
    if (m_pointer.offView && driftSpeed > 0)
        --driftSpeed;
    else if (m_pointer.offView && driftSpeed < 0)
        ++driftSpeed;
    else
        m_driftSlowdownTimer.stop();
}
