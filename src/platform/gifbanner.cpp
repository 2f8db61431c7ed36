#include "platform/gifbanner.h"

#include "platform/discpath.h"

#include <QMouseEvent>
#include <QMovie>
#include <QPainter>

GifBanner::GifBanner(QWidget *parent) : QWidget(parent) {}

void GifBanner::load(const QString &path)
{
    clear();
    if (!DiscPath::isRegularFile(path)) return;
    auto *movie = new QMovie(path, QByteArray(), this);
    // Every frame is decoded once and reused on the next loops.
    movie->setCacheMode(QMovie::CacheAll);
    connect(movie, &QMovie::frameChanged, this, [this] {
        ++m_framesThisRun;
        update();
    });
    // Queued: the movie has fully stopped before it is started again.
    connect(movie, &QMovie::finished, this, &GifBanner::onFinished, Qt::QueuedConnection);
    m_framesThisRun = 0;
    // Starting shows the first frame at once; a file whose first frame does
    // not decode counts as no picture.
    movie->start();
    if (!movie->isValid() || movie->currentImage().isNull()) {
        delete movie;
        return;
    }
    m_movie = movie;
    update();
}

void GifBanner::clear()
{
    if (!m_movie) return;
    delete m_movie;
    m_movie = nullptr;
    update();
}

void GifBanner::onFinished()
{
    if (!m_endless || !m_movie) return;
    // A still picture, or a file whose frames stop decoding at once, would
    // only spin: those stay on their last frame.
    if (m_movie->frameCount() < 2 || m_framesThisRun < 2) return;
    m_framesThisRun = 0;
    m_movie->start();
}

void GifBanner::setPainting(bool on)
{
    if (m_painting == on) return;
    m_painting = on;
    update();
}

void GifBanner::paintEvent(QPaintEvent *)
{
    if (!m_painting || !m_movie) return;
    const QPixmap frame = m_movie->currentPixmap();
    if (frame.isNull()) return;
    QPainter painter(this);
    painter.drawPixmap(rect(), frame);
}

void GifBanner::mousePressEvent(QMouseEvent *event)
{
    m_click.press(event);
}

void GifBanner::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_click.release(event, rect())) emit clicked();
}
