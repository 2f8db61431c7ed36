/*
 * Shows the loading picture and reports by signal when the splash should give way or was closed. A
 * timeout or a left click on the picture emits handOverWanted(); WindowSet then shows the main
 * window and calls dismiss(). The count does not start by itself: WindowSet starts it when the
 * application becomes active. The close box emits closed(), which WindowSet connects to the main
 * window's exit.
 */
#include "app/splashwindow.h"

#include "app/splashpicture.h"
#include "data/windowlayout.h"
#include "platform/base/timers.h"
#include "platform/desktop/notask.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResource>

SplashView::SplashView(const QImage &picture, QWidget *parent) : QWidget(parent), m_picture(picture)
{
    // Qt no longer clears the background first, so paintEvent() must cover all of the exposed
    // area; it does while the view is no larger than the picture.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SplashView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.drawImage(event->rect(), m_picture, event->rect());
}

SplashWindow::SplashWindow()
{
    setWindowTitle(QStringLiteral("Loading... please wait."));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setFixedSize(kMainWindowWidth, kMainWindowHeight);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(94, 94, 94));
    setPalette(pal);

    view = new SplashView(SplashPicture(), this);
    view->setGeometry(-2, 1, 640, 480);
    view->installEventFilter(this);

    m_handOverTimer.setObjectName(QStringLiteral("handOverTimer"));
    m_handOverTimer.setInterval(5000);
    m_handOverTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_handOverTimer, &QTimer::timeout, this, &SplashWindow::requestHandOver);

    // Centred on the screen.
    if (const QScreen *screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    view->repaint();
}

QImage SplashWindow::SplashPicture()
{
    // Drawn at build time; drawn here only when the resource is missing.
    const QResource stored(QString::fromLatin1(kSplashResource));
    // StoredSplashPicture() needs the raw bytes, 640 * 480 indices plus 256 * 4 of colours, 308224
    // in all. Compressed data or another size leads to a null picture and so to drawing.
    const QImage picture = stored.compressionAlgorithm() == QResource::NoCompression
                               ? StoredSplashPicture(stored.data(), stored.size())
                               : QImage();
    return picture.isNull() ? DrawSplashPicture() : picture;
}

void SplashWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    HideFromTaskbar(this);
    view->repaint();
}

void SplashWindow::startHandOverCount()
{
    // If the application becomes active, loses focus after two seconds and returns after four, the
    // hand-over still comes at five.
    startIfStopped(m_handOverTimer);
}

void SplashWindow::requestHandOver()
{
    emit handOverWanted();
}

void SplashWindow::dismiss()
{
    hide();
    // The timer repeats until stopped here, so each hand-over has to end in this call.
    m_handOverTimer.stop();
}

void SplashWindow::closeEvent(QCloseEvent *event)
{
    event->accept();
    emit closed();
}

bool SplashWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == view && event->type() == QEvent::MouseButtonRelease) {
        auto *me = static_cast<QMouseEvent *>(event);
        // A release after dragging off the picture still arrives here, with a position outside the
        // view, and does not count as a click.
        if (me->button() == Qt::LeftButton && view->rect().contains(me->position().toPoint())) {
            requestHandOver();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
