/*
 * Draws recorded steps into one image that is kept from call to call.
 */
#include "platform/draw/picturecanvas.h"

PictureCanvas::PictureCanvas(int width, int height)
    : m_steps(QRect(0, 0, width, height)), m_buffer(width, height, QImage::Format_RGB32)
{
    m_buffer.fill(0);
}

QImage PictureCanvas::picture()
{
    m_drawer.draw(m_buffer, m_steps.current(), {m_buffer.rect()});
    // Dropped only once drawn: the buffer now holds their result.
    m_steps.dropCurrent();
    return m_buffer;
}
