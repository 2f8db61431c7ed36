/*
 * Makes the UI font and lists the installed fonts on a second thread.
 */
#include "data/uifont.h"

#include <QFontDatabase>
#include <QStringList>

QFont UiFont(int pixelSize, bool bold)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

std::future<void> ReadFontListAhead()
{
    // The future's destructor waits for the thread, so a caller that drops it blocks here.
    return std::async(std::launch::async, [] { QFontDatabase::families(); });
}
