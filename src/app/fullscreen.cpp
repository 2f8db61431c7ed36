// The main window in full screen and back, and the design area's place in
// it.
#include "app/mainwindow.h"

#include "platform/present/screenscale.h"
#include "platform/present/surfacescale.h"

#include <QScreen>
#include <QShortcut>
#include <QWindow>
#include <cmath>

void MainWindow::createFullScreenKeys()
{
    // Full screen and back, from any of the program's windows.
    for (const QKeySequence &keys :
         {QKeySequence(Qt::Key_F11), QKeySequence(Qt::ALT | Qt::Key_Return),
          QKeySequence(Qt::ALT | Qt::Key_Enter)}) {
        auto *shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::ApplicationShortcut);
        connect(shortcut, &QShortcut::activated, this, &MainWindow::fullScreenSwitchWanted);
    }
}

void MainWindow::setFullScreen(bool on)
{
    if (on == m_fullScreen) return;
    m_fullScreen = on;
    // The launcher stands over the view where it was: it closes, as when
    // this window is activated.
    if (launcher.launcherEverShown() && launcher.windowVisible()) launcher.closeWindow();
    if (on) {
        m_windowPlace = geometry().topLeft();
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        // At the largest whole factor that fits the monitor, as --fullscreen
        // starts; a window at a fractional desktop scale keeps its own.
        const qreal dpr = devicePixelRatioF();
        if (QScreen *s = screen(); s && SurfaceScale::isWhole(dpr)) {
            ScreenFacts monitor;
            monitor.monitor = QRect(QPoint(), s->geometry().size() * dpr);
            monitor.available = monitor.monitor;
            const qreal whole =
                DefaultScale(monitor, QSize(kMainWindowWidth, kMainWindowHeight), true);
            if (whole > dpr) {
                m_runningScale = whole / dpr;
                SetRunningScale(s, m_runningScale);
            }
        }
        showFullScreen();
    } else {
        showNormal();
        if (m_runningScale != 1) {
            m_runningScale = 1;
            SetRunningScale(screen(), 1);
        }
        setFixedSize(kMainWindowWidth, kMainWindowHeight);
        // The client area where it stood (window managers restore the
        // place themselves, not all of them exactly).
        if (QWindow *handle = windowHandle()) handle->setPosition(m_windowPlace);
    }
    placeClient();
    raise();
    activateWindow();
}

void MainWindow::toggleFullScreen()
{
    setFullScreen(!m_fullScreen);
}

void MainWindow::placeClient()
{
    const QSize room = m_fullScreen ? size() : client->size();
    client->move((room.width() - client->width()) / 2, (room.height() - client->height()) / 2);
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeClient();
}
