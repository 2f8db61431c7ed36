#include "app/mainwindow.h"

#include "app/splashwindow.h"
#include "app/windowset.h"
#include "data/uifont.h"
#include "dialogs/creditswindow.h"
#include "dialogs/settingswindow.h"
#include "platform/base/timers.h"
#include "platform/desktop/errorreporter.h"
#include "platform/present/screenscale.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QShortcut>
#include <QWindow>
#include <cmath>

MainWindow::MainWindow(WindowSet *windowSet, QWidget *parent) : QWidget(parent), windows(windowSet)
{
    setWindowTitle(QStringLiteral("QRAX: The Disc 2.99 - Disc 2"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(kMainWindowWidth, kMainWindowHeight);
    // Black around the design area when it fills the screen.
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setMouseTracking(true);

    // Pointer moves over its background reach the window (no tracking of
    // its own).
    client = new QWidget(this);
    client->setGeometry(0, 0, kMainWindowWidth, kMainWindowHeight);
    client->setAutoFillBackground(true);
    QPalette pal = client->palette();
    pal.setColor(QPalette::Window, QColor(90, 90, 90));
    client->setPalette(pal);

    // Full screen and back, from any of the program's windows.
    for (const QKeySequence &keys :
         {QKeySequence(Qt::Key_F11), QKeySequence(Qt::ALT | Qt::Key_Return),
          QKeySequence(Qt::ALT | Qt::Key_Enter)}) {
        auto *shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::ApplicationShortcut);
        connect(shortcut, &QShortcut::activated, this, &MainWindow::toggleFullScreen);
    }

    createControls();
    scene.connectControls(leftbar, botbar);
    strip.connectControls(stripView);
    banners.createControls(client, stripView);
    frameLoop.connectControls({this, leftbar, botbar, mainView, stripView, &frameTimer});
    video.connectControls();
    launcher.connectControls(mainView, &frameTimer);
    pointer.connectControls(mainView);
    // The main view's surface is ready before the creation handler runs.
    DXDrawInitialize();
    FormCreate();
}

MainWindow::~MainWindow() = default;

void MainWindow::createControls()
{
    leftbar = new QLabel(client);
    leftbar->setGeometry(0, 0, 137, 497);
    leftbar->setMouseTracking(true);

    stripView = new DrawSurface(kStripWidth, kStripHeight, client);
    stripView->move(0, 80);
    mainView = new DrawSurface(kViewWidth, kViewHeight, client);
    mainView->move(121, 0);

    botbar = new QLabel(client);
    botbar->setGeometry(121, 440, 518, 40);
    botbar->setMouseTracking(true);

    const auto makeLabel = [this](const QString &text, int x) {
        auto *label = new ClickLabel(text, client);
        label->setFont(UiFont(12));
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, Qt::white);
        label->setPalette(pal);
        label->setAttribute(Qt::WA_TranslucentBackground);
        label->move(x, 463);
        label->adjustSize();
        return label;
    };
    Label2 = makeLabel(QStringLiteral("CREDITS     "), 3);
    Label3 = makeLabel(QStringLiteral("CONFIG"), 70);
    connect(Label2, &ClickLabel::clicked, this, &MainWindow::Label2Click);
    connect(Label3, &ClickLabel::clicked, this, &MainWindow::Label3Click);

    page.createTextBox(client);
    video.createPanel(client);
}

void MainWindow::FormCreate()
{
    // Placed off the screen until the splash hands over.
    move(-800, 62);

    // Each step runs only when the ones before it succeeded; the first error
    // is reported once and the window runs on with what was loaded.
    RunGuarded([this] {
        settings.LoadSettings(music.MusicOff);
        catalogue.BuildCatalogue(settings.FeatureCount);
        strip.ResetRowMap();
        frame.TabStripDirty = true;
        scene.LoadScene(windows ? windows->scenePictures.get() : nullptr);
        // Views are RGB32: the 256-colour table of the feature pictures has
        // nothing to do here.
        frame.LeaderHomeY = scene.Sprites[0].Y;
    });
}

void MainWindow::FormClose()
{
    DXDrawFinalize();
    video.closeForExit();
    if (windows) windows->quit();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    event->accept();
    FormClose();
}

void MainWindow::FormActivate()
{
    if (launcher.launcherEverShown && launcher.windowVisible()) launcher.closeWindow();
}

void MainWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange) return;
    qCDebug(lcActivation) << "main window" << (isActiveWindow() ? "active" : "inactive");
    if (isActiveWindow()) FormActivate();
}

// The window has no keyboard commands and no use for presses on its
// background: both end here.
void MainWindow::keyPressEvent(QKeyEvent *event)
{
    event->accept();
}

void MainWindow::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void MainWindow::DXTimerActivate()
{
    frameTimer.setActive(true);
    SplashWindow *splash = windows ? windows->splash : nullptr;
    if (splash && splash->isVisible()) startIfStopped(splash->term);
    Label2->repaint();
    Label3->repaint();
    startIfStopped(music.musicstarter);
}

void MainWindow::DXTimerDeactivate()
{
    frameTimer.setActive(false);
    if (!video.VideoPlaying()) {
        // The position is kept for the next start.
        music.StopMusic();
    } else {
        // The music stopped when the video began.
        video.stopInPlace();
    }
}

void MainWindow::DXDrawInitialize()
{
    frameTimer.setEnabled(true);
}

void MainWindow::DXDrawFinalize()
{
    frameTimer.setEnabled(false);
}

void MainWindow::Label2Click()
{
    windows->credits->show();
}

void MainWindow::Label3Click()
{
    windows->config->show();
}

void MainWindow::setFullScreen(bool on)
{
    if (on == m_fullScreen) return;
    m_fullScreen = on;
    // The launcher stands over the view where it was: it closes, as when
    // this window is activated.
    if (launcher.launcherEverShown && launcher.windowVisible()) launcher.closeWindow();
    if (on) {
        m_windowPlace = geometry().topLeft();
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        // At the largest whole factor that fits the monitor, as --fullscreen
        // starts; a window at a fractional desktop scale keeps its own.
        const qreal dpr = devicePixelRatioF();
        if (QScreen *s = screen(); s && qFuzzyCompare(dpr, std::round(dpr))) {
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
    // Before the hand-over the window stands out of sight under the
    // splash: the choice waits for the hand-over.
    SplashWindow *splash = windows ? windows->splash : nullptr;
    if (splash && splash->isVisible()) {
        windows->fullScreen = !windows->fullScreen;
        return;
    }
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
