#pragma once
// The main window: owns all run-time state of the front-end, one object per
// subsystem, each holding its state and its handlers in the folder of its
// role (scene/, page/, strip/, loop/, sound/, banners/). This file holds the
// window's own handlers: start-up, activation, shut-down and the two labels.
//
// How it is wired: no subsystem knows the window. Each takes the siblings it
// uses by reference in its constructor (declared below in an order where
// each comes after those it calls, so it is also destroyed before them), and
// the window's controls, once made, through its connectControls. Calls go
// one way: pointer input -> page timers -> launcher -> video -> page text
// -> scene, and the frame loop and the tab strip call the page timers.
// What goes back the other way is a signal: the video announces its start,
// stop, failure and the click on its panel (VideoEvents), which the page
// timers, the frame loop and the music follow. The windows made after this
// one (the launcher window, the sound host) are handed to the launcher and
// the music by WindowSet, which makes them.
#include "banners/banners.h"
#include "data/catalogue.h"
#include "data/settings.h"
#include "loop/frameloop.h"
#include "loop/pointerinput.h"
#include "page/launcher.h"
#include "page/pagetext.h"
#include "page/pagetimers.h"
#include "page/video.h"
#include "platform/draw/clicks.h"
#include "platform/draw/drawsurface.h"
#include "platform/draw/frametimer.h"
#include "platform/draw/gifbanner.h"
#include "scene/frameflags.h"
#include "scene/scene.h"
#include "sound/music.h"
#include "strip/tabstrip.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QWidget>

class WindowSet;

// The main window's client area (and the splash's), in design pixels.
constexpr int kMainWindowWidth = 639;
constexpr int kMainWindowHeight = 482;

class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(WindowSet *windows, QWidget *parent = nullptr);
    ~MainWindow() override;

    void FormCreate();
    void FormClose();
    void FormActivate();
    void DXTimerActivate();
    void DXTimerDeactivate();
    void DXDrawInitialize();
    void DXDrawFinalize();
    void Label2Click();
    void Label3Click();

    // The other windows (none in tests that build the main window alone).
    WindowSet *windows;

    // Full screen: the window covers the screen in black, the design area
    // in its middle; back in the window, it returns to its place. F11 and
    // Alt+Enter switch.
    void setFullScreen(bool on);
    void toggleFullScreen();

    // The design area: every control of the window at its designed place.
    // In the window it is the whole client area.
    QWidget *client = nullptr;
    // Views and controls of the window, made before the subsystems below
    // are wired to them.
    QLabel *leftbar = nullptr;
    QLabel *botbar = nullptr;
    DrawSurface *mainView = nullptr;
    DrawSurface *stripView = nullptr;
    // The "CREDITS" and "CONFIG" labels under the tab strip.
    ClickLabel *Label2 = nullptr;
    ClickLabel *Label3 = nullptr;
    FrameTimer frameTimer;

    // The subsystems, by the part of the program they run.
    Settings settings;
    Catalogue catalogue;
    Banners banners;
    Scene scene{settings, banners};
    FrameFlags frame;
    PageText page{scene, frame};
    Video video{scene, page};
    Launcher launcher{scene, frame, page, video};
    PageTimers pageTimers{scene, frame, catalogue, page, video, launcher};
    TabStrip strip{scene, catalogue, page, pageTimers};
    FrameLoop frameLoop{scene, frame, settings, page, pageTimers, video, strip};
    PointerInput pointer{scene, frame, page, pageTimers, video, launcher};
    Music music{video.events};

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void createControls();
    // Puts the design area in the middle of the window.
    void placeClient();
    bool m_fullScreen = false;
    // Where the window stood before it went full screen.
    QPoint m_windowPlace;
    // Full screen's factor on top of the window's (1 in the window).
    qreal m_runningScale = 1;
};
