#pragma once
// Text written onto a view's back buffer the way the period's surface text
// was: transparent background, one flat colour, no antialiasing.
#include <QFont>
#include <QImage>
#include <QString>

// The font as surface text draws it: without antialiasing.
QFont surfaceFont(QFont font);
// Writes text with the top-left corner of its cell at x, y; only the glyph
// pixels change, everything outside the buffer (and outside `clip`, when
// given) is clipped.
void drawSurfaceText(QImage &buffer, int x, int y, const QString &text, const QFont &font,
                     QRgb colour, const QRect &clip = QRect());
