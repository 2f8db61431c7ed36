#include "dialogs/creditswindow.h"

#include "banners/links.h"
#include "data/discfiles.h"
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

    secretPicture = new QLabel(this);
    secretPicture->setGeometry(0, 0, 320, 240);
    secretPicture->hide();

    picture = new PressLabel(this);
    picture->setGeometry(0, 0, 320, 240);
    picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    connect(picture, &PressLabel::pressed, this, [this] { dismiss(); });

    // The link areas have no picture: what lies under them shows through.
    developerLink = new PressLabel(this);
    developerLink->setGeometry(192, 56, 121, 33);
    developerLink->setCursor(Qt::PointingHandCursor);
    connect(developerLink, &PressLabel::pressed, this,
            [this](Qt::MouseButton button) { RunGuarded([&] { developerLinkPressed(button); }); });

    creditsLink = new ClickLabel(this);
    creditsLink->setGeometry(103, 168, 82, 41);
    creditsLink->setCursor(Qt::PointingHandCursor);
    connect(creditsLink, &ClickLabel::clicked, this,
            [this] { RunGuarded([this] { openCreditsLink(); }); });

    centre(this, size());
    loadPicture();
}

void CreditsWindow::loadPicture()
{
    RunGuarded(
        [this] { ShowScreenPicture(picture, LoadBitmap(QLatin1String(kCreditsPictureFile))); });
}

void CreditsWindow::showEvent(QShowEvent *event)
{
    // The built-in pictures are drawn when first needed: the credits picture
    // only when the disc's could not be loaded.
    if (secretPicture->pixmap().isNull())
        ShowScreenPicture(secretPicture, &DialogPictures::secretCredits);
    if (picture->pixmap().isNull()) ShowScreenPicture(picture, &DialogPictures::credits);
    QWidget::showEvent(event);
}

void CreditsWindow::developerLinkPressed(Qt::MouseButton button)
{
    if (button == Qt::RightButton || button == Qt::MiddleButton) {
        setWindowTitle(QString::fromLatin1(kSecretCaption));
        secretPicture->show();
        picture->hide();
    } else if (button == Qt::LeftButton) {
        CurrentShell().openAddress(QStringLiteral(QRAX_DEVELOPER_URL));
    }
}

void CreditsWindow::openCreditsLink()
{
    CurrentShell().openAddress(QStringLiteral(QRAX_CREDITS_URL));
}

void CreditsWindow::dismiss()
{
    setWindowTitle(QString::fromLatin1(kCaption));
    secretPicture->hide();
    picture->show();
    hide();
}

void CreditsWindow::closeEvent(QCloseEvent *event)
{
    event->accept();
    dismiss();
}

MusicCreditsWindow::MusicCreditsWindow()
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

    picture = new QLabel(this);
    picture->setGeometry(-8, 0, 360, 425);
    picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Its picture is drawn when the window is first shown.

    creditsLink = new ClickLabel(this);
    creditsLink->setGeometry(48, 336, 273, 81);
    creditsLink->setCursor(Qt::PointingHandCursor);
    connect(creditsLink, &ClickLabel::clicked, this,
            [this] { RunGuarded([this] { openCreditsLink(); }); });

    centre(this, kOuterSize);
}

void MusicCreditsWindow::openCreditsLink()
{
    CurrentShell().openAddress(QStringLiteral(QRAX_CREDITS_URL));
}

void MusicCreditsWindow::closeEvent(QCloseEvent *event)
{
    event->accept();
    hide();
    emit closed();
}

bool MusicCreditsWindow::event(QEvent *event)
{
    if (event->type() == QEvent::Show && picture->pixmap().isNull())
        ShowScreenPicture(picture, &DialogPictures::musicCredits);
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

// The window has a given outer size: once the frame around the client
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
