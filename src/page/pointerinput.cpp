#include "page/pointerinput.h"

#include "app/mainform.h"
#include "app/windowset.h"
#include "data/discfiles.h"
#include "platform/disc/discpath.h"
#include "platform/desktop/errorreporter.h"
#include "render/pagelayout.h"

PointerInput::PointerInput(TMainForm &form) : m_form(form) {}

void PointerInput::connectControls()
{
    QObject::connect(m_form.DXDraw, &DrawSurface::mousePressed, m_form.DXDraw,
                     [this](Qt::MouseButton button, int x, int y) {
                         RunGuarded([&] { DXDrawMouseDown(button, x, y); });
                     });
}

void PointerInput::DXDrawMouseDown(Qt::MouseButton, int, int)
{
    // The button and the position play no part: the hover state of the
    // last frame says what was pressed.
    const FrameFlags &frame = m_form.frame;
    if (frame.HoverSprite != -1) spritePress(frame.HoverSprite);
    targetPress(frame.HoverTarget);
    if (launcherVisible()) m_form.windows->maps->close();
}

void PointerInput::FormKeyDown() {}

void PointerInput::FormClick() {}

void PointerInput::spritePress(int n)
{
    Scene &scene = m_form.scene;
    scene.PageBanner.Picture = scene.BannerList.at(n);
    m_form.frame.OpenedFromSprite = true;
    const QString file = FeatureFile(n);
    // A sprite without a feature file keeps only its banner and the flag.
    if (!DiscPath::fileExists(file)) return;
    PageText &page = m_form.page;
    page.fbox.LoadLines(file);
    page.LoadFeaturePicture();
    m_form.frame.SpritesAway = true;
    // Slides an open page out, or arms bouncer2 to slide this one in once
    // no page is on screen.
    m_form.pageTimers.BeginPageChange();
    page.LoadPageData();
}

void PointerInput::targetPress(int target)
{
    Video &video = m_form.video;
    if (target >= 0 && target <= 7) {
        m_form.launcher.RunAction(target);
        return;
    }
    switch (target) {
    case kHoverPlay: video.playPressed(); return;
    case kHoverPause: video.pausePressed(); return;
    case kHoverRew: video.rewPressed(); return;
    case kHoverFfw: video.ffwPressed(); return;
    default: break;
    }
    if (dismisses(target)) m_form.pageTimers.dismissPage();
}

bool PointerInput::dismisses(int target) const
{
    if (launcherVisible()) return false;
    const int pageX = m_form.scene.PagePanel.X;
    // Empty space counts while the page stands open (its window and banner
    // are empty space too); the feature picture counts at any position.
    const bool onEmptySpace = target == -1 && pageX >= kPageOpenX;
    const bool onPicture = target == kHoverPicture;
    return (onEmptySpace || onPicture) && pageX > kPageGoneX;
}

bool PointerInput::launcherVisible() const
{
    return m_form.windows && m_form.windows->maps && m_form.windows->maps->isVisible();
}
