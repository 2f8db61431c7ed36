// SPDX-License-Identifier: GPL-2.0-or-later
// The video panel: the newest frame, painted as it is.
#include "platform/media/module/videoview.h"

#include <QPainter>

VideoView::VideoView(QWidget *display) : QWidget(display)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Qt then skips erasing the background, which works because setImage() sizes the panel to the
    // frame, so paintEvent() covers every pixel.
    setAttribute(Qt::WA_OpaquePaintEvent);
    hide();
}

void VideoView::setImage(const QImage &image)
{
    m_image = image;
    if (geometry() != QRect(0, 0, image.width(), image.height()))
        setGeometry(0, 0, image.width(), image.height());
    show();
    // A frame of the same size changes no geometry, so the repaint must be requested here.
    update();
}

void VideoView::clear()
{
    m_image = QImage();
    hide();
}

void VideoView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_image);
}
