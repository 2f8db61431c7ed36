/*
 * Sets up the settings dialog's title, frame and fixed size.
 */
#include "dialogs/config.h"

Tconfig::Tconfig(WindowSet *windows) : m_windows(windows)
{
    setWindowTitle(QStringLiteral("Halvorn Disc Settings"));
    // CustomizeWindowHint drops the default frame hints, so title and close box are named singly.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setFixedSize(374, 193);
}
