#include "platform/draw/gifbanner.h"

#include "platform/disc/discpath.h"
#include "platform/draw/bannerframe.h"
#include "platform/draw/frameplayer.h"
#include "platform/present/surfacescale.h"

#include <QMouseEvent>
#include <QMovie>
#include <QPainter>
#include <QSignalBlocker>

#include <algorithm>

GifBanner::GifBanner(AnimationClock *clock, FramePlayer *player, QWidget *parent)
    : QWidget(parent), m_presenters(this), m_clock(clock), m_player(player)
{
}

GifBanner::~GifBanner()
{
    reclaim();
    if (m_clock) m_clock->cancel(this);
}

bool GifBanner::animating() const
{
    return m_loop >= 0 || (m_clock && m_clock->isScheduled(this));
}

void GifBanner::setEndless(bool on)
{
    reclaim();
    m_endless = on;
}

void GifBanner::setHeld(bool held)
{
    if (held == m_held) return;
    reclaim();
    m_held = held;
    if (!m_clock) return;
    if (held) {
        // The frame keeps the time it had left, so banners that shared
        // wake-ups still do when they go on.
        const qint64 due = m_clock->dueTime(this);
        if (due < 0) return;
        m_heldLeft = std::max<qint64>(0, due - m_clock->now());
        m_clock->cancel(this);
    } else if (m_heldLeft >= 0) {
        m_clock->schedule(this, m_clock->now() + m_heldLeft);
        m_heldLeft = -1;
    }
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
    m_framesThisRun = 0;
    // The first frame is shown at once; a file whose first frame does not
    // decode counts as no picture. The movie is never started: it would
    // run a timer of its own.
    const qint64 started = m_clock ? m_clock->now() : 0;
    if (movie->isValid()) movie->jumpToFrame(0);
    if (movie->currentImage().isNull()) {
        delete movie;
        return;
    }
    m_movie = movie;
    // The first frame's time counts from before it was decoded, as the
    // next ones' do.
    scheduleNext(started);
    updateOpaque();
    update();
}

void GifBanner::clear()
{
    reclaim();
    m_frames.clear();
    m_delays.clear();
    m_heldLeft = -1;
    if (m_clock) m_clock->cancel(this);
    if (!m_movie) return;
    delete m_movie;
    m_movie = nullptr;
    updateOpaque();
    update();
}

void GifBanner::scheduleNext(qint64 from)
{
    // A still picture waits for nothing.
    if (!m_clock || !m_movie || m_movie->frameCount() == 1) return;
    // The movie reports the frame's delay less the time it spent decoding
    // the frame (on its own clock); a GIF gives delays in hundredths of a
    // second, so the file's delay is the report rounded up to them.
    const qint64 delay = (m_movie->nextFrameDelay() + 9) / 10 * 10;
    m_delays[m_movie->currentFrameNumber()] = delay;
    const qint64 due = from + delay;
    if (m_held)
        m_heldLeft = std::max<qint64>(0, due - m_clock->now());
    else
        m_clock->schedule(this, due);
}

void GifBanner::frameDue(qint64 due, qint64 now)
{
    if (!m_movie || m_held) return;
    // The frames keep to the times the file gives them, counted from the
    // first; after a stall (the program busy for longer than the slack)
    // they go on from now, as the movie's own timer would.
    const qint64 from = now - due > AnimationClock::kSlack ? now : due;
    QMovie *const movie = m_movie;
    const int shown = m_framesThisRun;
    const int was = movie->currentFrameNumber();
    movie->jumpToNextFrame();
    // Whoever watches the frames may have loaded or cleared the control.
    if (m_movie != movie) return;
    // A file of several frames of which only the first decodes loops over
    // that one frame: it stays as a still picture.
    if (was == 0 && movie->currentFrameNumber() == 0) return;
    if (m_framesThisRun == shown) {
        // The file's plays are over: the movie has wound back to the start
        // and reported finished(). Off: the control stays on its last frame.
        // On: it starts again, unless it is a still picture or a file whose
        // frames stop decoding at once, which would only spin.
        if (!m_endless || movie->frameCount() < 2 || shown < 2) return;
        m_framesThisRun = 0;
        movie->jumpToFrame(0);
        if (m_movie != movie || m_framesThisRun == 0) return;
    }
    // The frame's time counts from when it was due.
    scheduleNext(from);
    offerLoop();
}

void GifBanner::offerLoop()
{
    if (m_loop >= 0 || !m_movie || m_held || !m_painting) return;
    // The player keeps to its own clock's steady time.
    if (!m_clock || !m_player || m_player->clock() != m_clock) return;
    const int count = m_movie->frameCount();
    if (count < 2 || m_frames.size() != count || m_delays.size() != count) return;
    // A loop that ends is the clock's to end.
    if (!m_endless && m_movie->loopCount() >= 0) return;
    const qint64 due = m_clock->dueTime(this);
    if (due < 0 || !presentsDirectly(this)) return;
    if (!m_player->quiet()) return;
    Presenter &direct = m_presenters.now();
    std::vector<FramePlayer::Frame> frames(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k) {
        const auto frame = m_frames.constFind(k);
        const auto delay = m_delays.constFind(k);
        // Frames shown at once after another are the clock's: the player
        // would only spin.
        if (frame == m_frames.constEnd() || delay == m_delays.constEnd() || !frame->opaque ||
            *delay < 10)
            return;
        FramePlayer::Frame &f = frames[static_cast<size_t>(k)];
        if (!direct.keptDraws(frame->image, rect(), f.draws)) return;
        f.delay = *delay;
    }
    const int loop =
        m_player->play(std::move(frames), {m_movie->currentFrameNumber(), due},
                       [this](FramePlayer::Position at) { loopBack(at.frame, at.due); });
    if (loop < 0) return;
    m_loop = loop;
    m_clock->cancel(this);
}

void GifBanner::reclaim()
{
    if (m_loop < 0) return;
    if (m_player) m_player->takeBack(m_loop);
    m_loop = -1;
}

void GifBanner::loopBack(int frame, qint64 due)
{
    m_loop = -1;
    if (!m_movie) return;
    // The movie goes to the frame on screen without showing it again.
    if (m_movie->currentFrameNumber() != frame) {
        const QSignalBlocker blocker(m_movie);
        m_movie->jumpToFrame(frame);
    }
    m_framesThisRun = frame + 1;
    if (m_clock) m_clock->schedule(this, due);
}

void GifBanner::setPainting(bool on)
{
    if (m_painting == on) return;
    reclaim();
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
    Presenter &to = m_presenters.now();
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
        const QImage image = StretchedToControl(m_movie->currentImage(), device);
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
    reclaim();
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
