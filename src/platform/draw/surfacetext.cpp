#include "platform/draw/surfacetext.h"

#include <QPainter>

QFont surfaceFont(QFont font)
{
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

void drawSurfaceText(QImage &buffer, int x, int y, const QString &text, const QFont &font,
                     QRgb colour, const QRect &clip)
{
    // A cell starting right of or below the buffer leaves no pixel on it.
    if (buffer.isNull() || text.isEmpty() || x >= buffer.width() || y >= buffer.height()) return;
    QPainter painter(&buffer);
    if (clip.isValid()) painter.setClipRect(clip);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setFont(font);
    painter.setPen(QColor::fromRgb(colour));
    painter.drawText(QPoint(x, y + painter.fontMetrics().ascent()), text);
}
