// SPDX-License-Identifier: GPL-2.0-or-later
// The real video player: the modes and operations the MediaPlayer interface
// promises, on one GStreamer pipeline per open device (pipeline.h), painting
// its frames into a video panel (videoview.h).
//
// The media loads in the background: open returns once the file is found
// readable, the player keeps the mode the caller asked for at once and hands
// the operations to the pipeline, in order, once the media has loaded.
// Nothing here waits for the pipeline: a file it keeps loading for ever (an
// AVI cut short inside its header can do that) fails when a timer runs out. A
// failure is reported once, from the event loop, after the device has closed.
//
// Part of the media module: the disc and the settings come from the
// program's table (Host()).
#include "platform/base/errors.h"
#include "platform/media/module/host.h"
#include "platform/media/module/pipeline.h"
#include "platform/media/module/videoview.h"

#include <QFileInfo>
#include <QIODevice>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <utility>
#include <vector>

namespace {

// The text for a missing file. Names that are no regular file (a FIFO,
// folder, device, socket or dangling link) count as missing and never reach
// the pipeline, so nothing can block on them.
QString notFoundText()
{
    return QStringLiteral("Resource not found.");
}

// Ours, for media that never finished loading.
QString notLoadedText()
{
    return QStringLiteral("The video could not be loaded.");
}

// The pipeline's text, or ours where it gives none.
QString failureText(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("The video cannot be played.") : text;
}

// A playing stream whose sound has not moved on for this many looks in a row
// is started again where it stands.
constexpr int kWatchInterval = 500;
constexpr int kStandstillLooks = 3;

class GstMediaPlayer : public MediaPlayer {
public:
    GstMediaPlayer()
    {
        m_loadWait.setSingleShot(true);
        QObject::connect(&m_loadWait, &QTimer::timeout, &m_receiver, [this] { loadWaitEnded(); });
        m_watch.setInterval(kWatchInterval);
        QObject::connect(&m_watch, &QTimer::timeout, &m_receiver, [this] { watchPlayback(); });
    }
    ~GstMediaPlayer() override
    {
        closeDevice();
        delete m_view.data();
    }

    void open(const QString &name) override;
    void close() override { closeDevice(); }
    void play() override
    {
        requireDevice();
        m_mode = Mode::Playing;
        issue(Op::Play);
    }
    void stop() override
    {
        requireDevice();
        m_mode = Mode::Stopped;
        issue(Op::Stop);
    }
    void pauseOrResume() override
    {
        requireDevice();
        if (m_mode == Mode::Playing) {
            m_mode = Mode::Paused;
            issue(Op::Pause);
        } else if (m_mode == Mode::Paused) {
            m_mode = Mode::Playing;
            issue(Op::Resume);
        }
    }
    void step() override
    {
        requireDevice();
        if (m_mode == Mode::Playing) m_mode = Mode::Paused;
        issue(Op::Step);
    }

    bool hasFile() const override { return !m_fileName.isEmpty(); }
    Mode mode() const override { return m_mode; }
    qint64 position() const override;
    qint64 length() const override { return m_loaded ? m_length : 0; }

    void setDisplay(QWidget *display) override
    {
        delete m_view.data();
        m_view = display ? new VideoView(display) : nullptr;
    }

private:
    enum class Op { Play, Stop, Pause, Resume, Step };

    void requireDevice() const
    {
        if (m_mode == Mode::NotOpen) throw QraxError(NoMediaDeviceText());
    }
    // Applies an operation now, or once the media has loaded. A device whose
    // failure waits to be reported takes no more operations.
    void issue(Op op)
    {
        if (m_failed) return;
        if (m_loaded)
            apply(op);
        else
            m_pending.push_back(op);
    }
    std::unique_ptr<Pipeline> makePipeline(const QString &name);
    // A call from the event loop that is dropped once this device has closed.
    std::function<void()> forThisDevice(void (GstMediaPlayer::*handler)());
    [[noreturn]] void failToStart();
    void apply(Op op);
    void startPlaying();
    void pausePlayback();
    void stepForward();
    void seekTo(qint64 ms);
    void readLength();
    void showFrame();
    void readMessages();
    void handle(const PipelineEvent &event);
    void loaded();
    void fail(const QString &text);
    void loadWaitEnded();
    void watchPlayback();
    void forgetSoundPosition();
    void reportFailure();
    void closeDevice();

    // Receives the queued notes and the failure report; they end with the
    // player.
    QObject m_receiver;
    std::unique_ptr<Pipeline> m_pipeline;
    QPointer<VideoView> m_view;
    QString m_fileName;
    Mode m_mode = Mode::NotOpen;
    bool m_loaded = false;
    // The stream has played to its end since the last seek.
    bool m_ended = false;
    bool m_failed = false;
    // SetMediaLoadsNeverFinish when it opened: its load is never taken.
    bool m_neverLoads = false;
    QString m_failure;
    std::vector<Op> m_pending;
    qint64 m_length = 0;
    // Stream time of the frame shown last, in milliseconds; -1 before the
    // first.
    qint64 m_shownStart = -1;
    // Counts closed devices, so a note queued for one never reaches the next.
    quint64 m_generation = 0;
    // Runs from open until the media has loaded or failed.
    QTimer m_loadWait;
    // Watches a playing stream for a standstill.
    QTimer m_watch;
    qint64 m_watchedPosition = -1;
    int m_standstill = 0;
};

void GstMediaPlayer::open(const QString &name)
{
    closeDevice();
    m_fileName = name;
    m_neverLoads = Host().loadsNeverFinish();
    m_pipeline = makePipeline(name);
    m_mode = Mode::Stopped;
    if (!m_pipeline->pause()) failToStart();
    m_loadWait.start(Host().loadWait());
}

// A folder disc's file is played from its path; a file inside an image
// through a stream that reads it from the image.
std::unique_ptr<Pipeline> GstMediaPlayer::makePipeline(const QString &name)
{
    const QString real = Host().localFile(name);
    std::unique_ptr<QIODevice> stream;
    if (real.isEmpty()) stream = Host().open(name);
    if (real.isEmpty() ? !stream : !QFileInfo(real).isReadable()) throw QraxError(notFoundText());
    const Pipeline::Notes notes{&m_receiver, forThisDevice(&GstMediaPlayer::showFrame),
                                forThisDevice(&GstMediaPlayer::readMessages)};
    return std::make_unique<Pipeline>(real, std::move(stream), Host().soundOutput(), notes);
}

std::function<void()> GstMediaPlayer::forThisDevice(void (GstMediaPlayer::*handler)())
{
    return [this, handler, generation = m_generation] {
        if (generation == m_generation && m_pipeline) (this->*handler)();
    };
}

// The pipeline refused to start loading: open fails with its reason, which is
// on the bus already.
void GstMediaPlayer::failToStart()
{
    readMessages();
    const QString text = m_failed ? m_failure : failureText({});
    closeDevice();
    throw QraxError(text);
}

qint64 GstMediaPlayer::position() const
{
    if (!m_loaded) return 0;
    if (m_ended) return length();
    const qint64 at = m_pipeline->position();
    if (at < 0) return 0;
    // A stream whose length is not known yet is not held to it.
    return length() > 0 ? qMin(at, length()) : at;
}

void GstMediaPlayer::seekTo(qint64 ms)
{
    m_pipeline->seek(ms);
    m_ended = false;
}

void GstMediaPlayer::apply(Op op)
{
    switch (op) {
    case Op::Play:
    case Op::Resume: startPlaying(); break;
    case Op::Stop:
    case Op::Pause: pausePlayback(); break;
    case Op::Step: stepForward(); break;
    }
}

void GstMediaPlayer::startPlaying()
{
    if (m_ended) {
        // From the end, the stream starts over as if new: a seek on a stream
        // at its end can leave one of its branches waiting.
        m_pipeline->rewind();
        m_ended = false;
        m_shownStart = 0;
    }
    m_pipeline->play();
    forgetSoundPosition();
    m_watch.start();
}

// The pipeline's pause is also the player's stop: it keeps the position and
// the picture.
void GstMediaPlayer::pausePlayback()
{
    m_pipeline->pause();
    m_watch.stop();
}

void GstMediaPlayer::stepForward()
{
    // Nothing lies past the end.
    if (!m_pipeline->seekable() || m_ended) return;
    pausePlayback();
    // The reported position may trail the frame shown.
    const qint64 from = m_shownStart >= 0 ? m_shownStart : position();
    const qint64 to = qMin(from + length() / 10, length());
    seekTo(to);
    // The next step goes on from here, even before its frame is shown; a step
    // onto the end is the end, and play starts over from there.
    m_shownStart = to;
    m_ended = to >= length();
}

void GstMediaPlayer::readLength()
{
    const qint64 length = m_pipeline->length();
    if (length >= 0) m_length = length;
}

void GstMediaPlayer::showFrame()
{
    const std::optional<PipelineFrame> frame = m_pipeline->takeFrame();
    if (!frame) return;
    if (m_view) m_view->setImage(frame->image);
    if (frame->start >= 0) m_shownStart = frame->start;
}

void GstMediaPlayer::readMessages()
{
    // A message may close the device: stop there.
    const quint64 generation = m_generation;
    while (m_pipeline && generation == m_generation) {
        const std::optional<PipelineEvent> event = m_pipeline->nextEvent();
        if (!event) break;
        handle(*event);
    }
}

void GstMediaPlayer::handle(const PipelineEvent &event)
{
    switch (event.kind) {
    case PipelineEvent::Kind::Failed: fail(event.text); break;
    case PipelineEvent::Kind::StateReached:
        if (!m_loaded && !m_failed && !m_neverLoads) loaded();
        break;
    case PipelineEvent::Kind::LengthChanged:
        if (m_loaded) readLength();
        break;
    case PipelineEvent::Kind::Ended:
        m_ended = true;
        m_watch.stop();
        if (m_mode == Mode::Playing) m_mode = Mode::Stopped;
        break;
    }
}

void GstMediaPlayer::loaded()
{
    m_loadWait.stop();
    m_loaded = true;
    readLength();
    const std::vector<Op> pending = std::move(m_pending);
    m_pending.clear();
    for (Op op : pending)
        apply(op);
}

void GstMediaPlayer::fail(const QString &text)
{
    if (m_failed) return;
    m_failed = true;
    m_failure = failureText(text);
    m_pending.clear();
    m_loadWait.stop();
    // Reported from the event loop, after whatever the caller is doing now.
    QMetaObject::invokeMethod(&m_receiver, forThisDevice(&GstMediaPlayer::reportFailure),
                              Qt::QueuedConnection);
}

void GstMediaPlayer::loadWaitEnded()
{
    if (!m_pipeline || m_loaded || m_failed) return;
    fail(notLoadedText());
}

// PulseAudio can leave a stream that was paused and resumed on a busy machine
// waiting for ever: the sound stops, and the end of the video never comes,
// because it waits for the end of the sound. A flushing seek to where the
// video stands sets the sound going again.
void GstMediaPlayer::watchPlayback()
{
    if (!m_pipeline || !m_loaded || m_failed || m_ended || m_mode != Mode::Playing) {
        m_watch.stop();
        return;
    }
    const std::optional<qint64> at = m_pipeline->soundPosition();
    if (!at) {
        forgetSoundPosition();
        return;
    }
    if (*at != m_watchedPosition) {
        m_watchedPosition = *at;
        m_standstill = 0;
        return;
    }
    if (++m_standstill < kStandstillLooks) return;
    forgetSoundPosition();
    seekTo(position());
}

void GstMediaPlayer::forgetSoundPosition()
{
    m_watchedPosition = -1;
    m_standstill = 0;
}

void GstMediaPlayer::reportFailure()
{
    const QString text = m_failure;
    closeDevice();
    deliverFailure(text);
}

void GstMediaPlayer::closeDevice()
{
    ++m_generation;
    m_mode = Mode::NotOpen;
    m_loaded = false;
    m_ended = false;
    m_failed = false;
    m_failure.clear();
    m_pending.clear();
    m_length = 0;
    m_shownStart = -1;
    m_loadWait.stop();
    m_watch.stop();
    if (m_view) m_view->clear();
    m_pipeline.reset();
}

} // namespace

std::unique_ptr<MediaPlayer> CreateGstMediaPlayer()
{
    return std::make_unique<GstMediaPlayer>();
}
