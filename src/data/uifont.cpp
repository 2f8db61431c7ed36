/*
 * Builds the font with its size in pixels, not points, regular or bold.
 */
#include "data/uifont.h"

QFont UiFont(int pixelSize, bool bold)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}
