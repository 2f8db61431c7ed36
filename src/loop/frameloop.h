#pragma once
// The frame loop of the main view: each tick of the frame timer makes one
// frame, in a fixed order: steering, what the pointer is on, each sprite's
// motion and highlight with one step of the page's slide, the drawing back
// to front with the page's text loaded on its arrival, the page settling,
// the tab strip. The pointer moves over the window feed it.
#include "loop/framerest.h"
#include "loop/pageslide.h"
#include "loop/pointertrack.h"
#include "loop/spritemotion.h"
#include "loop/viewpainter.h"

class DrawSurface;
class FrameTimer;
class Launcher;
class PageActions;
class PageChange;
class PageText;
class QLabel;
class QWidget;
class Scene;
class Settings;
class TabStrip;
class Video;

class FrameLoop {
public:
    // The window's controls the frame loop draws on and listens to.
    struct Controls {
        // The window and its two bars: pointer moves over them are moves off
        // the main view.
        QWidget *window = nullptr;
        QLabel *leftBar = nullptr;
        QLabel *bottomBar = nullptr;
        // The main view and the tab strip's view.
        DrawSurface *mainView = nullptr;
        DrawSurface *stripView = nullptr;
        FrameTimer *frameTimer = nullptr;
    };

    // The page actions' and the launcher's events reach the pointer's track.
    FrameLoop(Scene &scene, const Settings &settings, PageText &page, PageChange &change,
              Video &video, TabStrip &strip, const PageActions &actions, const Launcher &launcher);
    // Wires the views' pointer moves, the frame timer, the timers' ticks and
    // the video's events to the handlers.
    void connectControls(const Controls &controls);

    void onFrame();
    void pointerMoved(int x, int y);
    // The pointer moved off the main view: over the window, a bar or the tab
    // strip (their own move handlers all come here).
    void pointerLeftView();

    // The parts of a frame.
    PointerTrack track;
    SpriteMotion motion;
    PageSlide slide;

private:
    Scene &m_scene;
    const Settings &m_settings;
    TabStrip &m_strip;
    Controls m_controls;
    ViewPainter m_painter;
    FrameRest m_rest;
    // The context of the page actions' and the launcher's connections.
    QObject m_connections;
};
