#include "app/windowset.h"

#include "app/mainform.h"
#include "app/splash.h"
#include "dialogs/config.h"
#include "dialogs/credits.h"
#include "page/launcher.h"
#include "platform/draw/pictures.h"
#include "sound/playform.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcActivation, "qrax.activation", QtWarningMsg)

WindowSet::WindowSet() = default;

WindowSet::~WindowSet()
{
    delete playform;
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
    splash = new TForm6(this);
    creationOrder << QStringLiteral("TForm6");
    if (showWindows) {
        splash->show();
        splash->Image1->repaint();
    }

    main = new TMainForm(this);
    creationOrder << QStringLiteral("TMainForm");
    scenePictures.reset();
    if (showWindows) {
        // Shown, but out of sight until the hand-over: it stands exactly
        // under the splash, which stays on top. (Window managers keep part
        // of a window placed off the screen in view.)
        main->move(splash->pos());
        main->show();
    }

    credits = new Tcredits;
    creationOrder << QStringLiteral("Tcredits");
    config = new Tconfig(main->settings, main->music, main->scene);
    creationOrder << QStringLiteral("Tconfig");
    tom = new Ttom(config);
    config->setMusicCredits(tom);
    creationOrder << QStringLiteral("Ttom");
    maps = new Tmaps(main->launcher);
    main->launcher.setWindow(maps);
    creationOrder << QStringLiteral("Tmaps");
    playform = new Tplayform;
    main->music.setHost(playform);
    creationOrder << QStringLiteral("Tplayform");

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
