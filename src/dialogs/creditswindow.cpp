#include "dialogs/creditswindow.h"

#include "banners/links.h"
#include "data/discfiles.h"
#include "dialogs/settingswindow.h"
#include "dialogs/dialogpictures.h"
#include "platform/desktop/errorreporter.h"
#include "platform/desktop/shell.h"
#include "platform/draw/pictures.h"
#include "platform/draw/screenpicture.h"
#include "platform/formats/bitmaps.h"

#include <QCloseEvent>
#include <QScreen>

namespace {

// Places a window so that a rectangle of the given size around it is centred
// on its screen.
void centre(QWidget *window, QSize size)
{
    if (const QScreen *screen = window->screen()) {
        const QRect area = screen->availableGeometry();
        window->move(area.center() - QPoint(size.width() / 2, size.height() / 2));
    }
}

} // namespace

CreditsWindow::CreditsWindow()
{
    setWindowTitle(QString::fromLatin1(kCaption));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_QuitOnClose, false);
    setFixedSize(320, 240);

    Image3 = new QLabel(this);
    Image3->setGeometry(0, 0, 320, 240);
    Image3->hide();

    cimage = new PressLabel(this);
    cimage->setGeometry(0, 0, 320, 240);
    cimage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    connect(cimage, &PressLabel::pressed, this, [this] { cimageMouseDown(); });

    // The link areas have no picture: what lies under them shows through.
    Image1 = new PressLabel(this);
    Image1->setGeometry(192, 56, 121, 33);
    Image1->setCursor(Qt::PointingHandCursor);
    connect(Image1, &PressLabel::pressed, this,
            [this](Qt::MouseButton button) { RunGuarded([&] { Image1MouseDown(button); }); });

    Image2 = new ClickLabel(this);
    Image2->setGeometry(103, 168, 82, 41);
    Image2->setCursor(Qt::PointingHandCursor);
    connect(Image2, &ClickLabel::clicked, this, [this] { RunGuarded([this] { Image2Click(); }); });

    centre(this, size());
    FormCreate();
}

void CreditsWindow::FormCreate()
{
    RunGuarded(
        [this] { ShowScreenPicture(cimage, LoadBitmap(QLatin1String(kCreditsPictureFile))); });
}

void CreditsWindow::showEvent(QShowEvent *event)
{
    // The built-in pictures are drawn when first needed: the credits picture
    // only when the disc's could not be loaded.
    if (Image3->pixmap().isNull()) ShowScreenPicture(Image3, &DialogPictures::secretCredits);
    if (cimage->pixmap().isNull()) ShowScreenPicture(cimage, &DialogPictures::credits);
    QWidget::showEvent(event);
}

void CreditsWindow::Image1MouseDown(Qt::MouseButton button)
{
    if (button == Qt::RightButton || button == Qt::MiddleButton) {
        setWindowTitle(QString::fromLatin1(kSecretCaption));
        Image3->show();
        cimage->hide();
    } else if (button == Qt::LeftButton) {
        CurrentShell().openAddress(QStringLiteral(QRAX_DEVELOPER_URL));
    }
}

void CreditsWindow::Image2Click()
{
    CurrentShell().openAddress(QStringLiteral(QRAX_CREDITS_URL));
}

void CreditsWindow::cimageMouseDown()
{
    setWindowTitle(QString::fromLatin1(kCaption));
    Image3->hide();
    cimage->show();
    hide();
}

void CreditsWindow::FormClose()
{
    cimageMouseDown();
}

void CreditsWindow::closeEvent(QCloseEvent *event)
{
    event->accept();
    FormClose();
}

MusicCreditsWindow::MusicCreditsWindow(SettingsWindow *config) : m_config(config)
{
    setWindowTitle(QStringLiteral("Music by %1.").arg(QString::fromLatin1(kComposer)));
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_QuitOnClose, false);
    // Until the window system tells the frame's size, the client area takes
    // the whole outer size. Around the picture: the picture's own dark blue.
    resize(kOuterSize);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(40, 36, 72));
    setPalette(pal);

    Image1 = new QLabel(this);
    Image1->setGeometry(-8, 0, 360, 425);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Its picture is drawn when the window is first shown.

    Image2 = new ClickLabel(this);
    Image2->setGeometry(48, 336, 273, 81);
    Image2->setCursor(Qt::PointingHandCursor);
    connect(Image2, &ClickLabel::clicked, this, [this] { RunGuarded([this] { Image2Click(); }); });

    centre(this, kOuterSize);
}

void MusicCreditsWindow::Image2Click()
{
    CurrentShell().openAddress(QStringLiteral(QRAX_CREDITS_URL));
}

void MusicCreditsWindow::FormClose()
{
    hide();
    if (m_config) m_config->hide();
}

void MusicCreditsWindow::closeEvent(QCloseEvent *event)
{
    event->accept();
    FormClose();
}

bool MusicCreditsWindow::event(QEvent *event)
{
    if (event->type() == QEvent::Show && Image1->pixmap().isNull())
        ShowScreenPicture(Image1, &DialogPictures::musicCredits);
    const bool handled = QWidget::event(event);
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::WindowActivate:
    case QEvent::UpdateRequest: fitOuterSize(); break;
    default: break;
    }
    return handled;
}

// The design gives the window's outer size: once the frame around the client
// area is known, the client area is sized to fit it. Done once; the user
// resizes the window freely afterwards.
void MusicCreditsWindow::fitOuterSize()
{
    if (m_outerSizeSet || !isVisible()) return;
    const QSize frame = frameGeometry().size() - geometry().size();
    if (frame.width() <= 0 && frame.height() <= 0) return;
    m_outerSizeSet = true;
    resize(kOuterSize - frame);
}
