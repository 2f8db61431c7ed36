#include "app/mainwindow.h"

#include "app/applog.h"
#include "platform/desktop/errorreporter.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QScopeGuard>

MainWindow::MainWindow(BitmapPrefetch *scenePictures, QWidget *parent) : QWidget(parent)
{
    setLooks();
    createFullScreenKeys();
    createControls();
    scene.connectControls(leftBar, bottomBar);
    strip.connectControls(stripView);
    banners.createControls(client, stripView);
    frameLoop.connectControls({this, leftBar, bottomBar, mainView, stripView, &frameTimer});
    video.connectControls();
    launcher.connectControls(mainView, &frameTimer);
    pointer.connectControls(mainView);
    // The main view's surface is ready before the disc is loaded.
    startFrames();
    loadDisc(scenePictures);
}

MainWindow::~MainWindow() = default;

void MainWindow::loadDisc(BitmapPrefetch *scenePictures)
{
    // Placed off the screen until the splash hands over.
    move(-800, 62);

    // Each step runs only when the ones before it succeeded; the first error
    // is reported once and the window runs on with what was loaded.
    RunGuarded([this, scenePictures] {
        {
            // The music's choice counts also when reading the disc's control
            // file fails after it.
            bool musicOff = false;
            const auto choose = qScopeGuard([&] { music.setOffAtStart(musicOff); });
            settings.load(musicOff);
        }
        catalogue.BuildCatalogue(settings.FeatureCount);
        strip.ResetRowMap();
        // Views are RGB32: the 256-colour table of the feature pictures has
        // nothing to do here.
        scene.LoadScene(scenePictures);
    });
}

void MainWindow::resume()
{
    frameTimer.setActive(true);
    banners.setHeld(false);
    creditsLink->repaint();
    settingsLink->repaint();
    music.startAfterDelay();
}

void MainWindow::pause()
{
    frameTimer.setActive(false);
    banners.setHeld(true);
    if (!video.VideoPlaying()) {
        // The position is kept for the next start.
        music.stop();
    } else {
        // The music stopped when the video began.
        video.stopInPlace();
    }
}

void MainWindow::startFrames()
{
    frameTimer.setEnabled(true);
}

void MainWindow::stopFrames()
{
    frameTimer.setEnabled(false);
}

void MainWindow::windowActivated()
{
    if (launcher.launcherEverShown() && launcher.windowVisible()) launcher.closeWindow();
}

void MainWindow::closeForExit()
{
    stopFrames();
    video.closeForExit();
    emit closed();
}

void MainWindow::showCredits()
{
    emit creditsWanted();
}

void MainWindow::showSettings()
{
    emit settingsWanted();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    event->accept();
    closeForExit();
}

void MainWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange) return;
    qCDebug(lcActivation) << "main window" << (isActiveWindow() ? "active" : "inactive");
    if (isActiveWindow()) windowActivated();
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
