/*
 * Builds the two credits windows from plain labels. Tcredits loads its picture during
 * construction, while Ttom's label starts empty.
 */
#include "dialogs/credits.h"

#include "platform/errorreporter.h"
#include "platform/pictures.h"

Tcredits::Tcredits(WindowSet *windows) : m_windows(windows)
{
    setWindowTitle(QStringLiteral("Halvorn Disc Credits"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setFixedSize(320, 240);
    Image3 = new QLabel(this);
    Image3->setGeometry(0, 0, 320, 240);
    Image3->hide();
    cimage = new QLabel(this);
    cimage->setGeometry(0, 0, 320, 240);
    // Must follow the creation of cimage, which it fills. Image3, made earlier, lies beneath
    // cimage.
    FormCreate();
}

void Tcredits::FormCreate()
{
    RunGuarded([this] {
        cimage->setPixmap(
            QPixmap::fromImage(LoadBitmap(QStringLiteral("Engine\\Images\\credits.bmp"))));
    });
}

Ttom::Ttom(WindowSet *windows) : m_windows(windows)
{
    setWindowTitle(QStringLiteral("Music by Tomas Lindqvist."));
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
    resize(358, 452);
    Image1 = new QLabel(this);
    // The label starts 8 px left of the window, so its first 8 columns are cut off and it ends at
    // x 352.
    Image1->setGeometry(-8, 0, 360, 425);
}
