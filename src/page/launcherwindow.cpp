/*
 * Builds the launcher window once with its full set of hidden buttons, then fills them anew at
 * each showing. A show announces itself, puts the buttons back at rest and starts a short timer,
 * whose tick captions and reveals as many buttons as there are names. The name and target lists
 * therefore have to be filled before that tick. A click uses the button's number to find its
 * target, opens it and closes the window. For a window that is never activated, an
 * application-wide event filter supplies the closing press.
 */
#include "page/launcherwindow.h"

#include "banners/opentarget.h"
#include "data/discfiles.h"
#include "data/uifont.h"
#include "page/launcherglyphs.h"
#include "platform/base/text.h"
#include "platform/base/timers.h"
#include "platform/desktop/errorreporter.h"
#include "platform/draw/screenpicture.h"
#include "platform/formats/bitmaps.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHideEvent>
#include <QShowEvent>

namespace {
using namespace LauncherGeometry;

const QColor kCaptionOrange(255, 128, 0);

// The "Launch" button's caption: the launch buttons' typeface, plain and
// small.
QFont launchFirstCaptionFont()
{
    return UiFont(11);
}
} // namespace

LauncherWindow::LauncherWindow()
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
    // Copied after the window's own palette is set, so the button palettes keep its grey and
    // differ in the caption colour.
    QPalette orange = palette();
    orange.setColor(QPalette::ButtonText, kCaptionOrange);
    // Numbers run from 1 while the array and the lists count from 0, hence the k - 1 wherever they
    // meet. The click handler captures k by value, because the loop variable is gone by the time
    // of a click.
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

    setUpIntervalTimer(m_showButtonsTimer, 1, [this] { showButtons(); });

    loadBackground();
}

void LauncherWindow::loadBackground()
{
    // Guarded like the clicks, so that a picture that fails to load does not keep the window from
    // being built.
    RunGuarded([this] {
        ShowScreenPicture(background, LoadBitmap(QLatin1String(kLauncherBackgroundFile)));
    });
}

void LauncherWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, such as on restoring a minimised
    // window. The launcher is already open then, so its buttons stay as they are.
    if (event->spontaneous()) return;
    emit shown();
    resetButtons();
    // The buttons are revealed from the event loop, after this handler has returned, not while the
    // window is still being shown.
    startIfStopped(m_showButtonsTimer);
}

void LauncherWindow::closeEvent(QCloseEvent *event)
{
    emit closed();
    event->accept();
}

void LauncherWindow::closeOnPressIn(QWidget *window)
{
    m_closesOnPress = window;
    // Installed on the application, because the presses to watch for go to widgets of another
    // window. It lasts for one showing: hiding removes it, so it must be asked for again each
    // time.
    qApp->installEventFilter(this);
}

bool LauncherWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The guarded pointer turns null if the watched window is destroyed, which makes the filter
    // idle. The type check has to come before the cast below, since objects that are not widgets
    // pass through here too.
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
    // The event is never swallowed: the press that closes the launcher still reaches the widget it
    // was meant for.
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
    // The timer repeats by nature; stopping it at its first tick makes it run once per showing.
    m_showButtonsTimer.stop();
    const int count = launchNames.LineCount();
    for (int k = kButtons; k >= 1; --k) {
        if (count < k) continue;
        launch(k)->setText(fromCp1252(launchNames.LineAt(k - 1)));
        launch(k)->show();
        if (k == kScrollBarFrom) scrollBar->show();
    }
}

void LauncherWindow::resetButtons()
{
    for (int k = 1; k <= kButtons; ++k) {
        launch(k)->move(kButtonLeft, RestTop(k));
        launch(k)->hide();
    }
}

void LauncherWindow::scrollButtons()
{
    // Worked out from the bar's absolute position, not from the last move, so repeated scrolling
    // adds up no error and position 0 gives shift 0.
    const int scroll = -kScrollStep * scrollBar->value();
    emit scrolled(scroll);
    for (int k = 1; k <= kButtons; ++k)
        launch(k)->move(kButtonLeft, ScrolledTop(k, scroll));
}

void LauncherWindow::runTarget(int k)
{
    // The lookup and the opening come before the close: an exception from either skips it and goes
    // up to the guard around the click.
    OpenTarget(launchTargets.LineAt(k - 1));
    close();
}
