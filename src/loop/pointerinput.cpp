#include "loop/pointerinput.h"

#include "loop/pointertrack.h"
#include "page/launcher.h"
#include "page/pageactions.h"
#include "page/pagechange.h"
#include "page/video.h"
#include "platform/desktop/errorreporter.h"
#include "platform/draw/drawsurface.h"
#include "scene/pagelayout.h"
#include "scene/scene.h"

PointerInput::PointerInput(const Scene &scene, const PointerTrack &pointer, PageChange &change,
                           Video &video, PageActions &actions, Launcher &launcher)
    : m_scene(scene), m_pointer(pointer), m_change(change), m_video(video), m_actions(actions),
      m_launcher(launcher)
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
    // The button and the position play no part: what the last frame found
    // under the pointer says what was pressed.
    if (m_pointer.sprite != -1) m_change.openSpritePage(m_pointer.sprite);
    targetPress(m_pointer.target);
    if (m_launcher.windowVisible()) m_launcher.closeWindow();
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
    if (dismisses(target)) m_change.dismissPage();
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
