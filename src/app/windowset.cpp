#include "app/windowset.h"

#include "app/mainwindow.h"
#include "app/splashwindow.h"
#include "dialogs/settingswindow.h"
#include "dialogs/creditswindow.h"
#include "page/launcher.h"
#include "platform/draw/pictures.h"
#include "sound/musicoutput.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcActivation, "qrax.activation", QtWarningMsg)

WindowSet::WindowSet() = default;

WindowSet::~WindowSet()
{
    delete musicOutput;
    delete maps;
    delete tom;
    delete config;
    delete credits;
    delete main;
    delete splash;
}

void WindowSet::create(bool showWindows)
{
    // The list of fonts (fontconfig reads its configuration and every font's
    // description) is read on another thread while the splash is made; the
    // main window's first text waits for it only if that has not ended.
    m_fontList = std::async(std::launch::async, [] { QFontDatabase::families(); });
    scenePictures = Scene::StartPrefetch();
    splash = new SplashWindow(this);
    creationOrder << QStringLiteral("SplashWindow");
    if (showWindows) {
        splash->show();
        splash->Image1->repaint();
    }

    main = new MainWindow(this);
    creationOrder << QStringLiteral("MainWindow");
    scenePictures.reset();
    if (showWindows) {
        // Shown, but out of sight until the hand-over: it stands exactly
        // under the splash, which stays on top. (Window managers keep part
        // of a window placed off the screen in view.)
        main->move(splash->pos());
        main->show();
    }

    credits = new CreditsWindow;
    creationOrder << QStringLiteral("CreditsWindow");
    config = new SettingsWindow(main->settings, main->music, main->scene);
    creationOrder << QStringLiteral("SettingsWindow");
    tom = new MusicCreditsWindow(config);
    config->setMusicCredits(tom);
    creationOrder << QStringLiteral("MusicCreditsWindow");
    maps = new LauncherWindow(main->launcher);
    main->launcher.setWindow(maps);
    creationOrder << QStringLiteral("LauncherWindow");
    musicOutput = new MusicOutput;
    main->music.setHost(musicOutput);
    creationOrder << QStringLiteral("MusicOutput");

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
        main->DXTimerActivate();
    else
        main->DXTimerDeactivate();
}

void WindowSet::quit()
{
    QCoreApplication::quit();
}
