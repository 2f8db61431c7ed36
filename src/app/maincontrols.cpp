// The main window's looks and its controls, at their designed places.
#include "app/mainwindow.h"

#include "data/uifont.h"

// Has to run before createControls(), which puts the bars, views and links into the `client` made
// here.
void MainWindow::setLooks()
{
    setWindowTitle(QStringLiteral("QRAX: The Disc 2.99 - Disc 2"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // setFullScreen(true) must lift this limit before the window can grow; the way back sets it
    // again.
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
    // Controls are placed relative to `client`, so placeClient() centres the whole design area by
    // moving this one widget: in a full-screen window of 1920x1080, a 639x482 client goes to (640,
    // 299).
    client->setGeometry(0, 0, kMainWindowWidth, kMainWindowHeight);
    client->setAutoFillBackground(true);
    QPalette pal = client->palette();
    pal.setColor(QPalette::Window, QColor(kClientColour));
    client->setPalette(pal);
}

// The constructor hands the controls made here to the subsystems' connectControls(), so this has
// to come before those calls.
void MainWindow::createControls()
{
    leftBar = new QLabel(client);
    leftBar->setGeometry(kLeftBarRect);
    // Without tracking, the label would get move events only while a button is held.
    leftBar->setMouseTracking(true);

    stripView = new DrawSurface(kStripWidth, kStripHeight, client);
    stripView->move(kStripViewAt);
    mainView = new DrawSurface(kViewWidth, kViewHeight, client);
    mainView->move(kMainViewAt);

    bottomBar = new QLabel(client);
    bottomBar->setGeometry(kBottomBarRect);
    bottomBar->setMouseTracking(true);

    const auto makeLink = [this](const char *text, QPoint at) {
        auto *label = new ClickLabel(QString::fromLatin1(text), client);
        label->setFont(UiFont(kLinkFontPixels));
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, Qt::white);
        label->setPalette(pal);
        label->setAttribute(Qt::WA_TranslucentBackground);
        label->move(at);
        // The size is measured from the text in the font set above, so the font has to come first;
        // the top left corner stays at `at`.
        label->adjustSize();
        return label;
    };
    creditsLink = makeLink(kCreditsLinkText, kCreditsLinkAt);
    settingsLink = makeLink(kSettingsLinkText, kSettingsLinkAt);
    connect(creditsLink, &ClickLabel::clicked, this, &MainWindow::showCredits);
    connect(settingsLink, &ClickLabel::clicked, this, &MainWindow::showSettings);

    page.createTextBox(client);
    video.createPanel(client);
}
