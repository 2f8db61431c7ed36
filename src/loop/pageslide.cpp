#include "loop/pageslide.h"

#include "data/startlayout.h"
#include "data/viewsize.h"
#include "loop/pointertrack.h"
#include "page/pagechange.h"
#include "page/pagetext.h"
#include "page/video.h"
#include "scene/pagelayout.h"
#include "scene/scene.h"

namespace {
constexpr int kSlideStep = 4;
} // namespace

PageSlide::PageSlide(Scene &scene, PageChange &change, PageText &page, Video &video,
                     PointerTrack &pointer)
    : m_scene(scene), m_change(change), m_page(page), m_video(video), m_pointer(pointer)
{
}

void PageSlide::step()
{
    Scene &s = m_scene;
    const PageChange &c = m_change;
    const bool spritesGone = c.spritesAway && s.Sprites[0].Y >= kViewHeight;
    if ((!c.pageOpen && s.PagePanel.X >= kPageOpenX) || c.pageClosing) {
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
    if (c.pageOpen && s.PagePanel.X < kPageOpenX && spritesGone) {
        // In, once the sprites have flown out.
        s.PagePanel.X += kSlideStep;
        s.FeaturePicture.X += kSlideStep;
        m_pointer.pageMovedIn();
    }
    if (c.pageClosing && s.PagePanel.X < -s.PagePanel.width() &&
        s.PageBanner.X < -s.PageBanner.width()) {
        m_change.pageGone();
        s.PageBanner.X = kBannerParkedRight - s.PageBanner.width();
    }
    if (c.pageOpen && s.PageBanner.X < kBannerOpenX && spritesGone) s.PageBanner.X += kSlideStep;
}

void PageSlide::loadArrivedText()
{
    // The text counts as loaded before it loads, so a load that fails is
    // reported once, not on every frame after.
    if (m_page.textLoaded || m_scene.PagePanel.X < kPageTextX || m_video.panelShown()) return;
    placeVideoControls();
    m_page.loadArrivedText(m_change.openedFromSprite);
}

void PageSlide::settle(bool viewShown)
{
    const Scene &s = m_scene;
    if (s.PagePanel.X < kPageOpenX || !viewShown) return;
    m_change.showTextSoon();
    if (s.PauseControl.X < 0 && s.PlayControl.X < 0) placeVideoControls();
}

void PageSlide::placeVideoControls()
{
    Scene &s = m_scene;
    s.showPlayControl();
    s.RewControl.X = s.PagePanel.X + kRewOffset;
    s.FfwControl.X = s.PagePanel.X + kFfwOffset;
    const int y = s.PagePanel.Y + kControlsOffsetY;
    s.PauseControl.Y = s.PlayControl.Y = s.RewControl.Y = s.FfwControl.Y = y;
}
