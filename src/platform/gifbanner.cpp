#include "platform/gifbanner.h"

#include "platform/discpath.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QMovie>
#include <QPainter>

GifBanner::GifBanner(QWidget *parent) : QWidget(parent)
{
    // While another program is in front the banners hold their frame and
    // cost nothing; they go on where they were when the program is back.
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) { setHeld(state != Qt::ApplicationActive); });
}

void GifBanner::setHeld(bool held)
{
    m_held = held;
    if (m_movie && m_movie->state() != QMovie::NotRunning) m_movie->setPaused(held);
}

void GifBanner::load(const QString &name)
{
    clear();
    std::unique_ptr<QIODevice> file = DiscPath::open(name);
    if (!file) return;
    auto *movie = new QMovie(file.get(), QByteArray(), this);
    file.release()->setParent(movie);
    // Every frame is decoded once and reused on the next loops.
    movie->setCacheMode(QMovie::CacheAll);
    connect(movie, &QMovie::frameChanged, this, [this] {
        ++m_framesThisRun;
        if (m_painting) update();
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
    if (m_held) movie->setPaused(true);
    update();
}

void GifBanner::clear()
{
    m_frames.clear();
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
    if (m_held) m_movie->setPaused(true);
}

void GifBanner::setPainting(bool on)
{
    if (m_painting == on) return;
    m_painting = on;
    update();
}

const QPixmap &GifBanner::stretchedFrame()
{
    // Each frame is stretched once for the control's size and kept; the
    // animation then only copies.
    const qreal dpr = devicePixelRatioF();
    const QSize device = (QSizeF(size()) * dpr).toSize();
    if (m_framesSize != device) {
        m_frames.clear();
        m_framesSize = device;
    }
    const int number = m_movie->currentFrameNumber();
    auto it = m_frames.find(number);
    if (it == m_frames.end()) {
        QPixmap stretched = QPixmap::fromImage(m_movie->currentImage().scaled(device));
        stretched.setDevicePixelRatio(dpr);
        it = m_frames.insert(number, stretched);
    }
    return *it;
}

void GifBanner::paintEvent(QPaintEvent *)
{
    if (!m_painting || !m_movie || m_movie->currentImage().isNull()) return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, stretchedFrame());
}

void GifBanner::mousePressEvent(QMouseEvent *event)
{
    m_click.press(event);
}

void GifBanner::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_click.release(event, rect())) emit clicked();
}
