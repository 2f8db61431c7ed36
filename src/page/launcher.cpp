#include "page/launcher.h"

#include "data/launchlist.h"
#include "page/launcherwindow.h"
#include "platform/base/timers.h"
#include "platform/draw/drawsurface.h"
#include "platform/draw/frametimer.h"
#include "platform/draw/windowplace.h"
#include "scene/pagelayout.h"
#include "scene/scene.h"

Q_LOGGING_CATEGORY(lcLauncher, "qrax.launcher", QtWarningMsg)

Launcher::Launcher(Scene &scene) : m_scene(scene)
{
    setUpIntervalTimer(m_showLauncherTimer, 100, [this] { showWhenPageOpen(); });
}

void Launcher::connectControls(DrawSurface *mainView, FrameTimer *frameTimer)
{
    m_view = mainView;
    m_frameTimer = frameTimer;
}

void Launcher::setWindow(LauncherWindow *window)
{
    m_window = window;
    QObject::connect(window, &LauncherWindow::shown, window, [this] { windowShown(); });
    QObject::connect(window, &LauncherWindow::closed, window, [this] { windowClosed(); });
    QObject::connect(window, &LauncherWindow::scrolled, window,
                     [this](int scroll) { setLaunchScroll(scroll); });
}

void Launcher::request(const QByteArray &launchList)
{
    m_launchWords.ClearLines();
    for (const QByteArray &item : SplitLaunchList(launchList))
        m_launchWords.AddLine(item);
    if (m_window)
        SplitNamesAndTargets(m_launchWords.lines(), m_window->launchNames, m_window->launchTargets);
    startIfStopped(m_showLauncherTimer);
}

void Launcher::showWhenPageOpen()
{
    Scene &s = m_scene;
    // The page does not stand open yet: ask again next time.
    if (s.PagePanel.X < kPageOpenX) return;
    m_showLauncherTimer.stop();
    if (!m_window) return;
    qCDebug(lcLauncher) << "shown over the page";
    m_frameTimer->setEnabled(false);

    m_window->featurePicture->setPicture(
        s.FeaturePicture.Picture ? s.FeaturePicture.Picture->picture : QImage());
    // Where the window manager would not put it, the window bypasses it.
    const bool unmanaged = OverlaysBypassWindowManager();
    if (unmanaged) m_window->setWindowFlag(Qt::X11BypassWindowManagerHint);
    // Over where the frame loop draws the feature picture.
    ShowOverSurface(m_window, m_view,
                    QRect(s.FeaturePicture.X + kFeaturePictureDX,
                          s.FeaturePicture.Y + kFeaturePictureDY, s.FeaturePicture.width(),
                          s.FeaturePicture.height()));
    // Shown as the active window, as a window that opens is: a press back on
    // the main window then activates it, and that closes the launcher. A
    // window that bypasses the window manager is never active: the press
    // closes it itself.
    if (unmanaged)
        m_window->closeOnPressIn(m_view->window());
    else
        m_window->activateWindow();
}

void Launcher::windowShown()
{
    m_launcherEverShown = true;
    emit events.windowShown();
}

void Launcher::windowClosed()
{
    qCDebug(lcLauncher) << "closed";
    m_frameTimer->setEnabled(true);
}

void Launcher::setLaunchScroll(int scroll)
{
    m_launchScroll = scroll;
}

bool Launcher::windowVisible() const
{
    return m_window && m_window->isVisible();
}

void Launcher::closeWindow()
{
    m_window->close();
}
