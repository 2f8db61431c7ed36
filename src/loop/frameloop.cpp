// SPDX-License-Identifier: GPL-2.0-or-later
#include "loop/frameloop.h"

#include "data/settings.h"
#include "page/launcher.h"
#include "page/pageactions.h"
#include "platform/draw/drawsurface.h"
#include "platform/draw/frametimer.h"
#include "scene/scene.h"
#include "strip/tabstrip.h"

#include <QEvent>
#include <QLabel>

namespace {

// Pointer moves over the parts of the window that are not the main view: the
// window itself, the left and bottom bars and the tab strip.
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

} // namespace

FrameLoop::FrameLoop(Scene &scene, const Settings &settings, PageText &page, PageChange &change,
                     Video &video, TabStrip &strip, const PageActions &actions,
                     const Launcher &launcher)
    : motion(scene, settings, change, track), slide(scene, change, page, video, track),
      m_scene(scene), m_settings(settings), m_strip(strip), m_painter(scene, settings, page, track),
      m_rest({scene, settings, page, change, video, strip, track, motion})
{
    QObject::connect(&actions.events, &PageActionEvents::actionRun, &m_connections,
                     [this](int n) { track.actionRun(n); });
    QObject::connect(&launcher.events, &LauncherEvents::windowShown, &m_connections,
                     [this] { track.forget(); });
}

void FrameLoop::connectControls(const Controls &controls)
{
    m_controls = controls;
    m_painter.setView(controls.mainView);
    QWidget *window = controls.window;
    QObject::connect(controls.mainView, &DrawSurface::mouseMoved, window,
                     [this](int x, int y) { pointerMoved(x, y); });
    auto *watch = new PointerWatch(this, window);
    window->installEventFilter(watch);
    controls.leftBar->installEventFilter(watch);
    controls.bottomBar->installEventFilter(watch);
    controls.stripView->installEventFilter(watch);
    QObject::connect(controls.frameTimer, &FrameTimer::tick, window, [this] { onFrame(); });
    m_rest.connectControls(controls.frameTimer, controls.mainView);
}

void FrameLoop::pointerMoved(int x, int y)
{
    track.moved(x, y);
    m_rest.wake();
}

void FrameLoop::pointerLeftView()
{
    track.leftView();
    m_rest.wake();
}

void FrameLoop::onFrame()
{
    // Nothing at all while either view cannot be drawn.
    DrawSurface &view = *m_controls.mainView;
    if (!view.canDraw() || !m_controls.stripView->canDraw()) return;
    m_rest.frameBegins();
    motion.steer();
    track.findTarget(m_scene);
    for (int n = 0; n < m_settings.FeatureCount; ++n) {
        motion.move(n);
        motion.highlight(n, track.findSprite(m_scene.Sprites[n], n));
        // The page moves one step per sprite.
        slide.step();
    }
    m_painter.drawBelowPage();
    // The page's text loads before the page is drawn, so that the picture it
    // loads shows in this frame.
    slide.loadArrivedText();
    m_painter.drawPage();
    view.present();
    slide.settle(view.isVisible());
    const bool stripDrawn = m_strip.drawIfDue();
    m_rest.frameEnds(stripDrawn);
}
