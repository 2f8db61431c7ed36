#include "app/windowset.h"

#include "app/applog.h"
#include "app/mainwindow.h"
#include "app/splashwindow.h"
#include "data/uifont.h"
#include "dialogs/creditswindow.h"
#include "dialogs/settingswindow.h"
#include "page/launcherwindow.h"
#include "platform/draw/pictures.h"
#include "sound/musicoutput.h"

#include <QApplication>
#include <QGuiApplication>

namespace {

template <typename Window> Window *made(Window *window)
{
    qCDebug(lcWindows) << "made" << window->metaObject()->className();
    return window;
}

} // namespace

WindowSet::WindowSet(bool fullScreen) : m_fullScreenAtHandOver(fullScreen) {}

WindowSet::~WindowSet()
{
    delete musicOutput;
    delete launcherWindow;
    delete musicCredits;
    delete settingsWindow;
    delete credits;
    delete main;
    delete splash;
}

void WindowSet::create(bool showWindows)
{
    // The list of fonts is read while the splash is made.
    m_fontList = ReadFontListAhead();
    // The scene's pictures decode while the splash and the main window are
    // made; the main window's scene takes them.
    std::unique_ptr<BitmapPrefetch> scenePictures = Scene::StartPrefetch();
    splash = made(new SplashWindow);
    if (showWindows) {
        splash->show();
        splash->view->repaint();
    }

    main = made(new MainWindow(scenePictures.get()));
    scenePictures.reset();
    if (showWindows) {
        // Shown, but out of sight until the hand-over: it stands exactly
        // under the splash, which stays on top. (Window managers keep part
        // of a window placed off the screen in view.)
        main->move(splash->pos());
        main->show();
    }

    credits = made(new CreditsWindow);
    settingsWindow = made(new SettingsWindow(main->settings, main->music, main->scene));
    musicCredits = made(new MusicCreditsWindow);
    launcherWindow = made(new LauncherWindow);
    main->launcher.setWindow(launcherWindow);
    musicOutput = made(new MusicOutput);
    main->music.setHost(musicOutput);
    connectWindows();
}

void WindowSet::connectWindows()
{
    connect(splash, &SplashWindow::handOverWanted, this, &WindowSet::handOver);
    connect(splash, &SplashWindow::closed, main, &MainWindow::closeForExit);
    connect(main, &MainWindow::creditsWanted, credits, &QWidget::show);
    connect(main, &MainWindow::settingsWanted, settingsWindow, &QWidget::show);
    connect(main, &MainWindow::fullScreenSwitchWanted, this, &WindowSet::switchFullScreen);
    connect(main, &MainWindow::closed, this, [] { QCoreApplication::quit(); });
    connect(settingsWindow, &SettingsWindow::musicCreditsWanted, musicCredits, &QWidget::show);
    // The music credits' close box hides the settings window with it.
    connect(musicCredits, &MusicCreditsWindow::closed, settingsWindow, &QWidget::hide);

    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            &WindowSet::onApplicationStateChanged);
    // The application may have become active while a message box of the
    // loading ran its own loop; that activation counts once the loop runs.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (QGuiApplication::applicationState() == Qt::ApplicationActive)
                onApplicationStateChanged(Qt::ApplicationActive);
        },
        Qt::QueuedConnection);
}

void WindowSet::onApplicationStateChanged(Qt::ApplicationState state)
{
    qCDebug(lcActivation) << "application state" << state << "focus window"
                          << QGuiApplication::focusWindow();
    if (state == Qt::ApplicationActive)
        activate();
    else
        deactivate();
}

void WindowSet::activate()
{
    main->resume();
    if (splash->isVisible()) splash->startHandOverCount();
}

void WindowSet::deactivate()
{
    main->pause();
}

void WindowSet::handOver()
{
    qCDebug(lcActivation) << "hand-over";
    main->move(splash->pos());
    main->show();
    if (m_fullScreenAtHandOver) main->setFullScreen(true);
    splash->dismiss();
    main->raise();
    main->activateWindow();
}

void WindowSet::switchFullScreen()
{
    // Before the hand-over the main window stands out of sight under the
    // splash: the choice waits for the hand-over.
    if (splash->isVisible())
        m_fullScreenAtHandOver = !m_fullScreenAtHandOver;
    else
        main->toggleFullScreen();
}
