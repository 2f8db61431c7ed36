#include "loop/pointerinput.h"

#include "data/discfiles.h"
#include "page/launcher.h"
#include "page/pageactions.h"
#include "page/pagetext.h"
#include "page/pagetimers.h"
#include "page/video.h"
#include "platform/desktop/errorreporter.h"
#include "platform/disc/discpath.h"
#include "platform/draw/drawsurface.h"
#include "scene/frameflags.h"
#include "scene/pagelayout.h"
#include "scene/scene.h"

PointerInput::PointerInput(Scene &scene, FrameFlags &frame, PageText &page, PageTimers &timers,
                           Video &video, PageActions &actions, Launcher &launcher)
    : m_scene(scene), m_frame(frame), m_page(page), m_timers(timers), m_video(video),
      m_actions(actions), m_launcher(launcher)
{
}

void PointerInput::connectControls(DrawSurface *mainView)
{
    QObject::connect(mainView, &DrawSurface::mousePressed, mainView,
                     [this](Qt::MouseButton button, int x, int y) {
                         RunGuarded([&] { viewPressed(button, x, y); });
                     });
}

void PointerInput::viewPressed(Qt::MouseButton, int, int)
{
    // The button and the position play no part: the hover state of the
    // last frame says what was pressed.
    const FrameFlags &frame = m_frame;
    if (frame.HoverSprite != -1) spritePress(frame.HoverSprite);
    targetPress(frame.HoverTarget);
    if (m_launcher.windowVisible()) m_launcher.closeWindow();
}

void PointerInput::spritePress(int n)
{
    Scene &scene = m_scene;
    scene.PageBanner.Picture = scene.titleBannerPictures.at(n);
    m_frame.OpenedFromSprite = true;
    const QString file = FeatureFile(n);
    // A sprite without a feature file keeps only its banner and the flag.
    if (!DiscPath::fileExists(file)) return;
    PageText &page = m_page;
    page.featureFile.LoadLines(file);
    page.LoadFeaturePicture();
    m_frame.SpritesAway = true;
    // Slides an open page out, or starts the sprite page's timer to slide
    // this one in once no page is on screen.
    m_timers.BeginPageChange();
    page.LoadPageData();
}

void PointerInput::targetPress(int target)
{
    Video &video = m_video;
    if (target >= 0 && target <= 7) {
        m_actions.RunAction(target);
        return;
    }
    switch (target) {
    case kHoverPlay: video.playPressed(); return;
    case kHoverPause: video.pausePressed(); return;
    case kHoverRew: video.rewPressed(); return;
    case kHoverFfw: video.ffwPressed(); return;
    default: break;
    }
    if (dismisses(target)) m_timers.dismissPage();
}

bool PointerInput::dismisses(int target) const
{
    if (m_launcher.windowVisible()) return false;
    const int pageX = m_scene.PagePanel.X;
    // Empty space counts while the page stands open (its window and banner
    // are empty space too); the feature picture counts at any position.
    const bool onEmptySpace = target == -1 && pageX >= kPageOpenX;
    const bool onPicture = target == kHoverPicture;
    return (onEmptySpace || onPicture) && pageX > kPageGoneX;
}
