#pragma once
// The main window: owns all run-time state of the front-end, one object per
// subsystem, each holding its state and its handlers in the folder of its
// role (scene/, page/, strip/, loop/, sound/, banners/). The window itself
// loads the disc, pauses and resumes the frames and the music, closes for
// exit, and reports upward what it cannot do alone: the credits and the
// settings wanted, a switch of full screen, its close (WindowSet, which makes
// the windows, wires them).
//
// How it is wired: no subsystem knows the window. Each takes the siblings it
// uses by reference in its constructor (declared below in an order where
// each comes after those it calls, so it is also destroyed before them), and
// the window's controls, once made, through its connectControls. Calls go
// one way: pointer input -> page change -> page actions -> video -> page
// text -> scene, page actions -> launcher -> scene, and the frame loop and
// the tab strip call the page change. Each piece of state has one writer,
// the subsystem it belongs to; the others read it. What goes back the other
// way is a signal: the video announces its start, stop, failure and the
// click on its panel (VideoEvents), which the page change, the frame loop
// and the music follow; the page actions the action they ran
// (PageActionEvents) and the launcher its window's showing
// (LauncherEvents), which the frame loop's pointer track follows. The
// windows made after this
// one (the launcher window, the sound host) are handed to the launcher and
// the music by WindowSet.
//
// mainwindow.cpp: construction, the disc's load, activation and closing;
// maincontrols.cpp: the window's looks and controls; fullscreen.cpp: full
// screen and the design area's place.
#include "banners/banners.h"
#include "data/catalogue.h"
#include "data/settings.h"
#include "data/windowlayout.h"
#include "loop/frameloop.h"
#include "loop/pointerinput.h"
#include "page/launcher.h"
#include "page/pageactions.h"
#include "page/pagechange.h"
#include "page/pagetext.h"
#include "page/video.h"
#include "platform/draw/clicks.h"
#include "platform/draw/drawsurface.h"
#include "platform/draw/frametimer.h"
#include "platform/draw/gifbanner.h"
#include "scene/scene.h"
#include "sound/music.h"
#include "strip/tabstrip.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QWidget>

class BitmapPrefetch;

class MainWindow : public QWidget {
    Q_OBJECT
public:
    // `scenePictures`: the scene's pictures, decoding since before the
    // window was made (null: the scene reads them itself).
    explicit MainWindow(BitmapPrefetch *scenePictures = nullptr, QWidget *parent = nullptr);
    ~MainWindow() override;

    // Reads the settings, the catalogue and the scene from the disc; the
    // first error is reported once and the window runs on with what was
    // loaded. The window stands off the screen until the hand-over.
    void loadDisc(BitmapPrefetch *scenePictures = nullptr);
    // The application became active: the frames run, the music starts
    // after its delay.
    void resume();
    // The application became inactive: the frames stop; the music stops
    // where it is, or a playing video stops in place.
    void pause();
    // The frame timer switched on (once the main view can draw) and off.
    void startFrames();
    void stopFrames();
    // The window is activated: a launcher window still up closes.
    void windowActivated();
    // The close box, or the splash's: frames and video stop, and the window
    // reports that it closed (which ends the program).
    void closeForExit();
    // The two links under the tab strip.
    void showCredits();
    void showSettings();

    // Full screen: the window covers the screen in black, the design area
    // in its middle; back in the window, it returns to its place. F11 and
    // Alt+Enter ask for the switch (fullScreenSwitchWanted).
    void setFullScreen(bool on);
    void toggleFullScreen();

    // The design area: every control of the window at its designed place.
    // In the window it is the whole client area.
    QWidget *client = nullptr;
    // Views and controls of the window, made before the subsystems below
    // are wired to them.
    QLabel *leftBar = nullptr;
    QLabel *bottomBar = nullptr;
    DrawSurface *mainView = nullptr;
    DrawSurface *stripView = nullptr;
    // The "CREDITS" and "CONFIG" links under the tab strip.
    ClickLabel *creditsLink = nullptr;
    ClickLabel *settingsLink = nullptr;
    FrameTimer frameTimer;

    // The subsystems, by the part of the program they run.
    Settings settings;
    Catalogue catalogue;
    Banners banners;
    Scene scene{settings, banners};
    PageText page{scene};
    Video video{scene, page};
    Launcher launcher{scene};
    PageActions pageActions{page, video, launcher};
    PageChange pageChange{scene, page, video, pageActions};
    TabStrip strip{scene, catalogue, pageChange};
    FrameLoop frameLoop{scene, settings, page, pageChange, video, strip, pageActions, launcher};
    PointerInput pointer{scene, frameLoop.track, pageChange, video, pageActions, launcher};
    Music music{video.events};

signals:
    void creditsWanted();
    void settingsWanted();
    void fullScreenSwitchWanted();
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // maincontrols.cpp
    void setLooks();
    void createControls();
    // fullscreen.cpp
    void createFullScreenKeys();
    // Puts the design area in the middle of the window.
    void placeClient();
    bool m_fullScreen = false;
    // Where the window stood before it went full screen.
    QPoint m_windowPlace;
    // Full screen's factor on top of the window's (1 in the window).
    qreal m_runningScale = 1;
};
