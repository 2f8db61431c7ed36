#include "app/splashwindow.h"

#include "app/mainwindow.h"
#include "app/splashpicture.h"
#include "app/windowset.h"
#include "platform/desktop/notask.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResource>

SplashView::SplashView(const QImage &picture, QWidget *parent) : QWidget(parent), m_picture(picture)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SplashView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.drawImage(event->rect(), m_picture, event->rect());
}

SplashWindow::SplashWindow(WindowSet *windows) : m_windows(windows)
{
    setWindowTitle(QStringLiteral("Loading... please wait."));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setFixedSize(kMainWindowWidth, kMainWindowHeight);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(94, 94, 94));
    setPalette(pal);

    Image1 = new SplashView(SplashPicture(), this);
    Image1->setGeometry(-2, 1, 640, 480);
    Image1->installEventFilter(this);

    term.setInterval(5000);
    term.setTimerType(Qt::PreciseTimer);
    connect(&term, &QTimer::timeout, this, &SplashWindow::termTimer);

    // Centred on the screen.
    if (const QScreen *screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    Image1->repaint();
}

QImage SplashWindow::SplashPicture()
{
    // Drawn at build time; drawn here only when the resource is missing.
    const QResource stored(QString::fromLatin1(kSplashResource));
    const QImage picture = stored.compressionAlgorithm() == QResource::NoCompression
                               ? StoredSplashPicture(stored.data(), stored.size())
                               : QImage();
    return picture.isNull() ? DrawSplashPicture() : picture;
}

void SplashWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    HideFromTaskbar(this);
    Image1->repaint();
}

void SplashWindow::handOver()
{
    qCDebug(lcActivation) << "hand-over";
    MainWindow *main = m_windows->main;
    main->move(pos());
    main->show();
    if (m_windows->fullScreen) main->setFullScreen(true);
    hide();
    term.stop();
    main->raise();
    main->activateWindow();
}

void SplashWindow::termTimer()
{
    handOver();
}

void SplashWindow::Image1Click()
{
    handOver();
}

void SplashWindow::FormClose()
{
    m_windows->main->FormClose();
}

void SplashWindow::closeEvent(QCloseEvent *event)
{
    event->accept();
    FormClose();
}

bool SplashWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Image1 && event->type() == QEvent::MouseButtonRelease) {
        auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() == Qt::LeftButton && Image1->rect().contains(me->position().toPoint())) {
            Image1Click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
