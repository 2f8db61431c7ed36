#pragma once
// The main window: owns all run-time state of the front-end, one object per
// subsystem, each holding its state and its handlers in its own folder
// (render/, page/, sound/, banners/ ...). This file holds the window's own
// handlers: start-up, activation, shut-down and the two labels.
#include "banners/banners.h"
#include "data/catalogue.h"
#include "data/settings.h"
#include "page/launcher.h"
#include "page/pagetext.h"
#include "page/pointerinput.h"
#include "page/video.h"
#include "platform/draw/clicks.h"
#include "platform/draw/drawsurface.h"
#include "platform/draw/frametimer.h"
#include "platform/draw/gifbanner.h"
#include "render/frameflags.h"
#include "render/frameloop.h"
#include "render/pagetimers.h"
#include "render/scene.h"
#include "render/tabstrip.h"
#include "sound/music.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QWidget>

class WindowSet;

class TMainForm : public QWidget {
    Q_OBJECT
public:
    explicit TMainForm(WindowSet *windows, QWidget *parent = nullptr);
    ~TMainForm() override;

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

    // Views and controls of the window, made before the subsystems below
    // are wired to them.
    QLabel *leftbar = nullptr;
    QLabel *botbar = nullptr;
    DrawSurface *DXDraw = nullptr;
    DrawSurface *DXDraw1 = nullptr;
    // The "CREDITS" and "CONFIG" labels under the tab strip.
    ClickLabel *Label2 = nullptr;
    ClickLabel *Label3 = nullptr;
    FrameTimer DXTimer;

    // The subsystems, by the part of the program they run.
    Settings settings;
    Catalogue catalogue;
    Scene scene{*this};
    FrameFlags frame;
    FrameLoop frameLoop{*this};
    TabStrip strip{*this};
    PageTimers pageTimers{*this};
    PageText page{scene, frame};
    Launcher launcher{*this};
    Video video{*this};
    PointerInput pointer{*this};
    Music music{windows, video.events};
    Banners banners;

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void createControls();
};
