#include "page/launcher.h"

#include "banners/opentarget.h"
#include "data/discfiles.h"
#include "data/launchergeometry.h"
#include "data/launchlist.h"
#include "data/uifont.h"
#include "page/pagetext.h"
#include "page/video.h"
#include "platform/base/text.h"
#include "platform/base/timers.h"
#include "platform/desktop/errorreporter.h"
#include "platform/draw/drawsurface.h"
#include "platform/draw/frametimer.h"
#include "platform/draw/pictures.h"
#include "platform/draw/screenpicture.h"
#include "platform/draw/windowplace.h"
#include "platform/formats/bitmaps.h"
#include "scene/pagelayout.h"
#include "scene/scene.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHideEvent>
#include <QLoggingCategory>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QShowEvent>
#include <cmath>

Q_LOGGING_CATEGORY(lcLauncher, "qrax.launcher", QtWarningMsg)

namespace {
using namespace LauncherGeometry;

const QColor kCaptionOrange(255, 128, 0);

// The launch buttons' glyph: an orange disc carrying a dark "run" arrow.
QImage launchGlyph()
{
    static_assert(kGlyphSize == 16, "the glyph is drawn for 16 x 16 pixels");
    QImage img(kGlyphSize, kGlyphSize, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient face(QPointF(6, 5), 10);
    face.setColorAt(0, QColor(255, 230, 170));
    face.setColorAt(0.7, QColor(255, 140, 20));
    face.setColorAt(1, QColor(190, 80, 0));
    p.setPen(QPen(QColor(70, 35, 0), 1));
    p.setBrush(face);
    p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    QPainterPath arrow;
    arrow.moveTo(6, 4);
    arrow.lineTo(12, 8);
    arrow.lineTo(6, 12);
    arrow.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 30, 20));
    p.drawPath(arrow);
    return img;
}

// The "Launch" button's glyph: a small black arrow pointing down.
QImage launchFirstGlyph()
{
    QImage img(9, 5, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    for (int y = 0; y < 5; ++y)
        for (int x = y; x < 9 - y; ++x)
            img.setPixel(x, y, qRgb(0, 0, 0));
    return img;
}

// The "Launch" button's caption: the launch buttons' typeface, plain and
// small.
QFont launchFirstCaptionFont()
{
    return UiFont(11);
}
} // namespace

// ---------------------------------------------------------------------------
// Launcher

Launcher::Launcher(Scene &scene, PageText &page, Video &video)
    : m_scene(scene), m_page(page), m_video(video)
{
    const auto setUp = [this](QTimer &timer, int interval, void (Launcher::*handler)()) {
        timer.setInterval(interval);
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, &timer, [this, handler] { (this->*handler)(); });
    };
    setUp(showLauncherTimer, 100, &Launcher::showWhenPageOpen);
    setUp(pendingActionTimer, 400, &Launcher::runPendingAction);
}

void Launcher::connectControls(DrawSurface *mainView, FrameTimer *frameTimer)
{
    m_view = mainView;
    m_frameTimer = frameTimer;
}

void Launcher::setWindow(LauncherWindow *window)
{
    m_window = window;
}

void Launcher::RunAction(int n)
{
    const PageText &page = m_page;
    emit events.actionRun(n);
    switch (n) {
    case 0: requestLauncher("demos", page.DemoPath); break;
    case 1: requestLauncher("patches", page.PatchesPath); break;
    case 2: requestLauncher("tools", page.ToolsPath); break;
    case 3: requestLauncher("maps", page.MapsGif); break;
    case 5: requestLauncher("strategy", page.StrategyGif); break;

    // The two video actions play in the page's video panel; a video already
    // playing is stopped by the start itself.
    case 4:
        m_page.LoadPageText("interviews");
        m_video.StartVideo(page.InterviewMoviePath);
        break;
    case 6:
        m_page.LoadPageText("av");
        m_video.StartVideo(page.AVMoviePath);
        break;

    case 7: OpenTarget(page.FeatureURL); break;
    default: break;
    }
}

void Launcher::requestLauncher(const QByteArray &mode, const QByteArray &launchList)
{
    m_video.StopVideo();
    m_page.LoadPageText(mode);
    launchWords.ClearLines();
    for (const QByteArray &item : SplitLaunchList(launchList))
        launchWords.AddLine(item);
    if (m_window)
        SplitNamesAndTargets(launchWords.lines(), m_window->launchNames, m_window->launchTargets);
    startIfStopped(showLauncherTimer);
}

void Launcher::showWhenPageOpen()
{
    Scene &s = m_scene;
    // The page does not stand open yet: ask again next time.
    if (s.PagePanel.X < kPageOpenX) return;
    showLauncherTimer.stop();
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

void Launcher::runActionSoon(int n)
{
    pendingAction = n;
    startIfStopped(pendingActionTimer);
}

void Launcher::runPendingAction()
{
    pendingActionTimer.stop();
    qCDebug(lcLauncher) << "action" << pendingAction << "of the strip's entry";
    RunAction(pendingAction);
    pendingAction = -1;
}

void Launcher::windowShown()
{
    launcherEverShown = true;
    emit events.windowShown();
}

void Launcher::windowClosed()
{
    qCDebug(lcLauncher) << "closed";
    m_frameTimer->setEnabled(true);
}

void Launcher::setLaunchScroll(int scroll)
{
    launchScroll = scroll;
}

bool Launcher::windowVisible() const
{
    return m_window && m_window->isVisible();
}

void Launcher::closeWindow()
{
    m_window->close();
}

// ---------------------------------------------------------------------------
// FlatButton

FlatButton::FlatButton(const QImage &glyph, Layout layout, int margin, QWidget *parent)
    : QAbstractButton(parent), m_glyph(glyph), m_layout(layout), m_margin(margin)
{
    setFocusPolicy(Qt::NoFocus);
}

void FlatButton::enterEvent(QEnterEvent *event)
{
    m_hot = true;
    update();
    QAbstractButton::enterEvent(event);
}

void FlatButton::leaveEvent(QEvent *event)
{
    m_hot = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void FlatButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect r = rect();
    const bool down = isDown();
    if (down || m_hot) {
        const QColor light(255, 255, 255), dark(64, 64, 64);
        p.setPen(down ? dark : light);
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(down ? light : dark);
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
    }
    // Pressed content moves one pixel down and right.
    const int shift = down ? 1 : 0;
    p.setFont(font());
    p.setPen(palette().color(QPalette::ButtonText));
    const int gw = m_glyph.width(), gh = m_glyph.height();
    if (m_layout == GlyphLeft) {
        const int gx = m_margin >= 0 ? m_margin : 0;
        p.drawImage(gx + shift, (height() - gh) / 2 + shift, m_glyph);
        const int tx = gx + gw + kGlyphSpacing;
        p.drawText(QRect(tx + shift, shift, width() - tx, height()),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
    } else {
        const int th = p.fontMetrics().height();
        const int top = (height() - (th + kGlyphSpacing + gh)) / 2;
        p.drawText(QRect(shift, top + shift, width(), th),
                   Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, text());
        p.drawImage((width() - gw) / 2 + shift, top + th + kGlyphSpacing + shift, m_glyph);
    }
}

// ---------------------------------------------------------------------------
// PictureControl

PictureControl::PictureControl(QWidget *parent) : QWidget(parent) {}

void PictureControl::setPicture(const QImage &picture)
{
    m_picture = picture;
    resize(picture.size());
    update();
}

void PictureControl::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull()) return;
    QPainter p(this);
    // Scaled as the main view scales its picture, so the copy looks the same
    // at every screen scale.
    const qreal dpr = devicePixelRatioF();
    const int factor = SurfaceScale::wholeFactor(dpr);
    if (std::abs(dpr - factor) < 1e-6) {
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        p.drawImage(0, 0, m_picture);
        return;
    }
    const QImage upscaled =
        m_picture.scaled(m_picture.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.drawImage(QRect(QPoint(0, 0), m_picture.size()), upscaled);
}

// ---------------------------------------------------------------------------
// LauncherWindow

LauncherWindow::LauncherWindow(Launcher &launcher) : m_launcher(launcher)
{
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(90, 90, 90));
    setPalette(pal);
    resize(320, 240);

    // Controls, bottom to top.
    background = new QLabel(this);
    background->setGeometry(0, 0, 337, 249);
    featurePicture = new PictureControl(this);
    featurePicture->move(0, 0);

    const QImage glyph = launchGlyph();
    QPalette orange = palette();
    orange.setColor(QPalette::ButtonText, kCaptionOrange);
    for (int k = 1; k <= kButtons; ++k) {
        auto *button = new FlatButton(glyph, FlatButton::GlyphLeft, kGlyphMargin, this);
        button->setObjectName(QStringLiteral("launch%1").arg(k));
        button->setGeometry(kButtonLeft, RestTop(k), kButtonWidth, kButtonHeight);
        button->setText(QStringLiteral("Cancel"));
        button->setFont(CaptionFont());
        button->setPalette(orange);
        button->hide();
        // A name without a target raises; the error is reported here and
        // the window stays open.
        connect(button, &QAbstractButton::clicked, this,
                [this, k] { RunGuarded([this, k] { runTarget(k); }); });
        m_launch.at(static_cast<size_t>(k - 1)) = button;
    }

    launchFirstButton = new FlatButton(launchFirstGlyph(), FlatButton::GlyphBottom, -1, this);
    launchFirstButton->setGeometry(320, 6, 17, 19);
    launchFirstButton->setText(QStringLiteral("Launch"));
    launchFirstButton->setFont(launchFirstCaptionFont());
    QPalette black = palette();
    black.setColor(QPalette::ButtonText, Qt::black);
    launchFirstButton->setPalette(black);
    // No name is ever selected: the first target runs.
    connect(launchFirstButton, &QAbstractButton::clicked, this,
            [this] { RunGuarded([this] { runTarget(1); }); });

    scrollBar = new QScrollBar(Qt::Vertical, this);
    scrollBar->setGeometry(kScrollBarLeft, 0, kScrollBarWidth, kScrollBarHeight);
    scrollBar->setRange(0, kScrollMaximum);
    scrollBar->setPageStep(10);
    scrollBar->setSingleStep(1);
    scrollBar->setValue(0);
    scrollBar->hide();
    connect(scrollBar, &QScrollBar::valueChanged, this, [this] { scrollButtons(); });

    showButtonsTimer.setInterval(1);
    showButtonsTimer.setTimerType(Qt::PreciseTimer);
    connect(&showButtonsTimer, &QTimer::timeout, this, [this] { showButtons(); });

    loadBackground();
}

void LauncherWindow::loadBackground()
{
    RunGuarded([this] {
        ShowScreenPicture(background, LoadBitmap(QLatin1String(kLauncherBackgroundFile)));
    });
}

void LauncherWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (event->spontaneous()) return;
    m_launcher.windowShown();
    ResetLaunchButtons();
    startIfStopped(showButtonsTimer);
}

void LauncherWindow::closeEvent(QCloseEvent *event)
{
    m_launcher.windowClosed();
    event->accept();
}

void LauncherWindow::closeOnPressIn(QWidget *window)
{
    m_closesOnPress = window;
    qApp->installEventFilter(this);
}

bool LauncherWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_closesOnPress || !isVisible() || !watched->isWidgetType()) return false;
    // Seen before the pressed widget's own handler, as an activation
    // would come before the press; the second press of a double click
    // comes as a double click. The window moved (its title bar was pressed)
    // is activated too.
    const auto *widget = static_cast<QWidget *>(watched);
    const QEvent::Type type = event->type();
    if (((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) &&
         widget->window() == m_closesOnPress) ||
        (type == QEvent::Move && widget == m_closesOnPress))
        close();
    return false;
}

void LauncherWindow::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (!m_closesOnPress) return;
    qApp->removeEventFilter(this);
    m_closesOnPress = nullptr;
}

void LauncherWindow::showButtons()
{
    showButtonsTimer.stop();
    ShowLaunchButtons(launchNames.LineCount());
}

void LauncherWindow::ShowLaunchButtons(int count)
{
    for (int k = kButtons; k >= 1; --k) {
        if (count < k) continue;
        launch(k)->setText(fromCp1252(launchNames.LineAt(k - 1)));
        launch(k)->show();
        if (k == kScrollBarFrom) scrollBar->show();
    }
}

void LauncherWindow::ResetLaunchButtons()
{
    for (int k = 1; k <= kButtons; ++k) {
        launch(k)->move(kButtonLeft, RestTop(k));
        launch(k)->hide();
    }
}

void LauncherWindow::scrollButtons()
{
    m_launcher.setLaunchScroll(-kScrollStep * scrollBar->value());
    PlaceLaunchButtons();
}

void LauncherWindow::PlaceLaunchButtons()
{
    const int scroll = m_launcher.launchScroll;
    for (int k = 1; k <= kButtons; ++k)
        launch(k)->move(kButtonLeft, ScrolledTop(k, scroll));
}

void LauncherWindow::runTarget(int k)
{
    OpenTarget(launchTargets.LineAt(k - 1));
    close();
}
