/*
 * Draws the credits page and the launcher background in memory, and runs the building of the whole
 * picture set. buildPictures saves its own two images through writeBmp, then calls the builders
 * for the feature pictures, banners and scene.
 */
#include "makedisc.h"

#include <QLinearGradient>
#include <QPainter>

namespace makedisc {
namespace {

QFont font(int pixels, bool bold = false)
{
    // Sizes are in pixels, not points, so the text keeps its proportion to the fixed rectangles
    // whatever the screen resolution.
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

QImage creditsPicture()
{
    QImage img(320, 240, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, 240);
    g.setColorAt(0, QColor(20, 30, 70));
    g.setColorAt(1, QColor(90, 20, 60));
    p.fillRect(img.rect(), g);
    p.setPen(QColor(255, 200, 60));
    p.setFont(font(22, true));
    p.drawText(QRect(10, 10, 300, 30), Qt::AlignLeft, QStringLiteral("QRAX Disc Credits"));
    p.setPen(Qt::white);
    p.setFont(font(12));
    // The text wraps within x 12 to 191, just short of the upper link box at 192.
    p.drawText(QRect(12, 50, 180, 120), Qt::AlignLeft | Qt::TextWordWrap,
               QStringLiteral("Editor: M. Halvorn\nDisc build: The QRAX team\nArt: in-house"));
    // The developer link area (upper) and the credits link area (lower).
    p.setPen(QColor(120, 220, 255));
    // A one-pixel outline covers one pixel more than the size given to drawRect, so the label is
    // centred in 121 x 33 here and in 82 x 41 below.
    p.drawRect(192, 56, 120, 32);
    p.drawText(QRect(192, 56, 121, 33), Qt::AlignCenter, QStringLiteral("Developer site"));
    p.drawRect(103, 168, 81, 40);
    p.drawText(QRect(103, 168, 82, 41), Qt::AlignCenter, QStringLiteral("Credits site"));
    return img;
}

QImage launcherBackground()
{
    QImage img(337, 249, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 337, 249);
    g.setColorAt(0, QColor(60, 60, 70));
    g.setColorAt(1, QColor(25, 25, 35));
    p.fillRect(img.rect(), g);
    p.setPen(QColor(80, 80, 95));
    for (int y = 0; y < 249; y += 8)
        p.drawLine(0, y, 336, y);
    return img;
}

} // namespace

void buildPictures(const QString &root)
{
    writeBmp(root, QStringLiteral("Engine/Images/credits.bmp"), creditsPicture(), 24);
    writeBmp(root, QStringLiteral("Engine/Images/shellbg.bmp"), launcherBackground(), 8, true);
    buildFeaturePictures(root);
    buildBanners(root);
    buildScenePictures(root);
}

} // namespace makedisc
