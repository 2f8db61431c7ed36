/*
 * Shows the loading picture in a fixed-size window and then gives way to the main window. The
 * timer's timeout and a left click on the picture both end in handOver(), which puts the main
 * window where the splash stood. Closing the splash goes to the main window's FormClose() instead.
 * Both ways reach the main window through the WindowSet, so its `main` must be set before either
 * can run.
 */
#include "app/splash.h"

#include "app/mainform.h"
#include "app/splashpicture.h"
#include "app/windowset.h"
#include "platform/desktop/notask.h"

#include <QCloseEvent>
#include <QMouseEvent>

TForm6::TForm6(WindowSet *windows) : m_windows(windows)
{
    setWindowTitle(QStringLiteral("Loading... please wait."));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setFixedSize(kMainWindowWidth, kMainWindowHeight);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(94, 94, 94));
    setPalette(pal);

    Image1 = new QLabel(this);
    // In a 639x482 window this cuts the picture's two left columns and leaves the last column and
    // the top and bottom rows in the grey set above.
    Image1->setGeometry(-2, 1, 640, 480);
    Image1->setPixmap(QPixmap::fromImage(SplashPicture()));
    Image1->installEventFilter(this);

    term.setInterval(5000);
    term.setTimerType(Qt::PreciseTimer);
    connect(&term, &QTimer::timeout, this, &TForm6::termTimer);

    // Centred on the screen.
    if (const QScreen *screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    Image1->repaint();
}

QImage TForm6::SplashPicture()
{
    // Drawn at build time; drawn here only when the resource is missing.
    QImage stored(QString::fromLatin1(kSplashResource));
    return stored.isNull() ? DrawSplashPicture() : stored;
}

void TForm6::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    HideFromTaskbar(this);
    Image1->repaint();
}

void TForm6::handOver()
{
    TMainForm *main = m_windows->main;
    main->move(pos());
    main->show();
    if (m_windows->fullScreen) main->setFullScreen(true);
    hide();
    // The timer repeats: after a click two seconds into the count, it would otherwise fire three
    // seconds later and hand over again.
    term.stop();
    main->raise();
    main->activateWindow();
}

void TForm6::termTimer()
{
    handOver();
}

void TForm6::Image1Click()
{
    handOver();
}

void TForm6::FormClose()
{
    m_windows->main->FormClose();
}

void TForm6::closeEvent(QCloseEvent *event)
{
    event->accept();
    FormClose();
}

bool TForm6::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Image1 && event->type() == QEvent::MouseButtonRelease) {
        auto *me = static_cast<QMouseEvent *>(event);
        // The label keeps the mouse while the button is down, so a release can lie outside it;
        // dragging off the picture cancels the click.
        if (me->button() == Qt::LeftButton && Image1->rect().contains(me->position().toPoint())) {
            Image1Click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
