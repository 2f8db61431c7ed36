// The main window's looks and its controls, at their designed places.
#include "app/mainwindow.h"

#include "data/uifont.h"

void MainWindow::setLooks()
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
}

void MainWindow::createControls()
{
    leftBar = new QLabel(client);
    leftBar->setGeometry(0, 0, 137, 497);
    leftBar->setMouseTracking(true);

    stripView = new DrawSurface(kStripWidth, kStripHeight, client);
    stripView->move(0, 80);
    mainView = new DrawSurface(kViewWidth, kViewHeight, client);
    mainView->move(121, 0);

    bottomBar = new QLabel(client);
    bottomBar->setGeometry(121, 440, 518, 40);
    bottomBar->setMouseTracking(true);

    const auto makeLink = [this](const QString &text, int x) {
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
    creditsLink = makeLink(QStringLiteral("CREDITS     "), 3);
    settingsLink = makeLink(QStringLiteral("CONFIG"), 70);
    connect(creditsLink, &ClickLabel::clicked, this, &MainWindow::showCredits);
    connect(settingsLink, &ClickLabel::clicked, this, &MainWindow::showSettings);

    page.createTextBox(client);
    video.createPanel(client);
}
