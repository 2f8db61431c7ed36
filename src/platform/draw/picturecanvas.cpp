#include "platform/draw/picturecanvas.h"

PictureCanvas::PictureCanvas(int width, int height)
    : m_steps(QRect(0, 0, width, height)), m_buffer(width, height, QImage::Format_RGB32)
{
    m_buffer.fill(0);
}

void PictureCanvas::fill(quint32 raw)
{
    m_steps.fill(raw);
}

void PictureCanvas::copyKeyed(const QImage &surface)
{
    m_steps.copyKeyed(surface);
}

void PictureCanvas::draw(const PictureItem *item, int x, int y)
{
    m_steps.draw(item, x, y);
}

void PictureCanvas::drawText(int x, int y, const QString &text, const QFont &font, QRgb colour)
{
    m_steps.text(x, y, text, font, colour, m_buffer);
}

QImage PictureCanvas::picture()
{
    m_drawer.draw(m_buffer, m_steps.current(), {m_buffer.rect()});
    m_steps.dropCurrent();
    return m_buffer;
}
