#include "platform/draw/gifbanner.h"

#include "platform/disc/discpath.h"
#include "platform/present/directpresent.h"
#include "platform/present/surfacescale.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QMovie>
#include <QPainter>

GifBanner::GifBanner(QWidget *parent)
    : QWidget(parent), m_serverPresenter(new DirectPresenter(this)), m_painted(this)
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
    connect(movie, &QMovie::frameChanged, this, &GifBanner::onFrameChanged);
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
    updateOpaque();
    update();
}

void GifBanner::clear()
{
    m_frames.clear();
    if (!m_movie) return;
    delete m_movie;
    m_movie = nullptr;
    updateOpaque();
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
    updateOpaque();
    update();
}

void GifBanner::onFrameChanged()
{
    ++m_framesThisRun;
    if (!m_painting || !m_movie || m_movie->currentPixmap().isNull()) return;
    updateOpaque();
    const Frame &frame = stretchedFrame();
    if (!frame.opaque) {
        update();
        return;
    }
    Presenter &to = choosePresenter(this, *m_serverPresenter, m_painted);
    if (!to.presentKept(frame.image, rect())) to.present(frame.image, {rect()});
}

void GifBanner::updateOpaque()
{
    const bool opaque =
        m_painting && m_movie && !m_movie->currentPixmap().isNull() && stretchedFrame().opaque;
    setAttribute(Qt::WA_OpaquePaintEvent, opaque);
}

const GifBanner::Frame &GifBanner::stretchedFrame()
{
    // Each frame is stretched once for the control's size and kept; the
    // animation then only copies. At whole factors it is stretched to the
    // control's own pixels and each of them drawn as a square of screen
    // pixels, so the banner looks as at 1, enlarged; at others it is
    // stretched straight to the screen's pixels.
    const qreal dpr = SurfaceScale::isWhole(devicePixelRatioF()) ? 1.0 : devicePixelRatioF();
    const QSize device = (QSizeF(size()) * dpr).toSize();
    if (m_framesSize != device) {
        m_frames.clear();
        m_framesSize = device;
    }
    const int number = m_movie->currentFrameNumber();
    auto it = m_frames.find(number);
    if (it == m_frames.end()) {
        const QImage image = m_movie->currentImage().scaled(device);
        Frame frame;
        frame.opaque = !image.isNull() && !image.hasAlphaChannel();
        if (!image.isNull() && image.hasAlphaChannel()) {
            // Decoders hand out frames with an alpha channel even when no
            // pixel is transparent: look once.
            const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
            frame.opaque = true;
            for (int y = 0; y < argb.height() && frame.opaque; ++y) {
                const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
                for (int x = 0; x < argb.width(); ++x)
                    if (qAlpha(line[x]) != 255) {
                        frame.opaque = false;
                        break;
                    }
            }
        }
        frame.image = image.convertToFormat(frame.opaque ? QImage::Format_RGB32
                                                         : QImage::Format_ARGB32_Premultiplied);
        frame.image.setDevicePixelRatio(dpr);
        it = m_frames.insert(number, frame);
    }
    return *it;
}

void GifBanner::paintEvent(QPaintEvent *)
{
    if (!m_painting || !m_movie || m_movie->currentPixmap().isNull()) return;
    QPainter painter(this);
    painter.drawImage(0, 0, stretchedFrame().image);
}

void GifBanner::mousePressEvent(QMouseEvent *event)
{
    m_click.press(event);
}

void GifBanner::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_click.release(event, rect())) emit clicked();
}
