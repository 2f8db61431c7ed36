// The real video player: one QMediaPlayer per open device, with its own
// QVideoSink and, when there is a sound output, a QAudioOutput on the default
// output. Qt loads media in the background, so the player keeps the mode the
// caller asked for at once and hands the operations to the backend, in order,
// once the media has loaded. Nothing here waits for the backend: a file the
// backend keeps loading for ever (an AVI cut short inside its header can do
// that) fails when a timer runs out.
#include "platform/mediaplayer.h"

#include "platform/discpath.h"
#include "platform/errors.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>
#include <QWidget>
#include <utility>
#include <vector>

namespace {

QString noDeviceText()
{
    return QStringLiteral("No MCI device open");
}

// The backend's own text for a missing file. Names that are no regular file
// (a FIFO, folder, device, socket or dangling link) count as missing and never
// reach the backend, so nothing can block on them.
QString notFoundText()
{
    return QStringLiteral("Resource not found.");
}

// Ours, for media that never finished loading.
QString notLoadedText()
{
    return QStringLiteral("The video could not be loaded.");
}

int g_loadWait = 5000;

// The backend's text, or ours where it gives none.
QString failureText(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("The video cannot be played.") : text;
}

// Shows the last frame at its own size from the display's top-left corner; as
// a child of the display it is clipped to it. Clicks go through to the
// display.
class VideoView : public QWidget {
public:
    explicit VideoView(QWidget *display) : QWidget(display)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_OpaquePaintEvent);
        hide();
    }
    void setImage(const QImage &image)
    {
        m_image = image;
        setGeometry(0, 0, image.width(), image.height());
        show();
        update();
    }
    void clear()
    {
        m_image = QImage();
        hide();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.drawImage(0, 0, m_image);
    }

private:
    QImage m_image;
};

// The backend objects of one open device. The player goes first when it is
// destroyed, the outputs it uses after it.
struct Device {
    std::unique_ptr<QAudioOutput> audio;
    std::unique_ptr<QVideoSink> sink;
    std::unique_ptr<QMediaPlayer> player;
};

class QtMediaPlayer : public MediaPlayer {
public:
    QtMediaPlayer()
    {
        m_loadWait.setSingleShot(true);
        QObject::connect(&m_loadWait, &QTimer::timeout, &m_receiver, [this] { loadWaitEnded(); });
    }
    ~QtMediaPlayer() override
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
    qint64 length() const override { return m_loaded ? m_device->player->duration() : 0; }

    void setDisplay(QWidget *display) override
    {
        delete m_view.data();
        m_view = display ? new VideoView(display) : nullptr;
    }

private:
    enum class Op { Play, Stop, Pause, Resume, Step };

    void requireDevice() const
    {
        if (m_mode == Mode::NotOpen) throw QraxError(noDeviceText());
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
    void apply(Op op);
    bool atEnd() const;
    void statusChanged(QMediaPlayer::MediaStatus status);
    void loaded(quint64 generation);
    void frameChanged(const QVideoFrame &frame);
    void fail(const QString &text);
    void loadWaitEnded();
    void reportFailure(quint64 generation);
    void closeDevice();

    // Receives the backend's signals and the queued failure report; both end
    // with the player.
    QObject m_receiver;
    std::unique_ptr<Device> m_device;
    QPointer<VideoView> m_view;
    QString m_fileName;
    Mode m_mode = Mode::NotOpen;
    bool m_loaded = false;
    bool m_loadSeen = false;
    // play() was the last thing the backend was told.
    bool m_backendPlaying = false;
    bool m_opening = false;
    bool m_failed = false;
    QString m_failure;
    std::vector<Op> m_pending;
    // Start of the frame shown last, in microseconds; -1 before the first.
    qint64 m_shownStart = -1;
    // Counts closed devices, so a report queued for one never reaches the next.
    quint64 m_generation = 0;
    // Runs from open until the media has loaded or failed.
    QTimer m_loadWait;
};

void QtMediaPlayer::open(const QString &name)
{
    closeDevice();
    m_fileName = name;
    const QString real = DiscPath::openable(name);
    if (real.isEmpty() || !QFileInfo(real).isReadable()) throw QraxError(notFoundText());

    auto device = std::make_unique<Device>();
    device->sink = std::make_unique<QVideoSink>();
    device->player = std::make_unique<QMediaPlayer>();
    // Test runs keep the sound server out of unit tests; without an output
    // the video plays silently.
    const QAudioDevice output = qEnvironmentVariableIsSet("QRAX_NO_AUDIO")
                                    ? QAudioDevice()
                                    : QMediaDevices::defaultAudioOutput();
    if (!output.isNull()) {
        device->audio = std::make_unique<QAudioOutput>(output);
        device->player->setAudioOutput(device->audio.get());
    }
    device->player->setVideoSink(device->sink.get());
    QObject::connect(device->player.get(), &QMediaPlayer::mediaStatusChanged, &m_receiver,
                     [this](QMediaPlayer::MediaStatus status) { statusChanged(status); });
    QObject::connect(device->player.get(), &QMediaPlayer::errorOccurred, &m_receiver,
                     [this](QMediaPlayer::Error, const QString &text) { fail(text); });
    QObject::connect(device->sink.get(), &QVideoSink::videoFrameChanged, &m_receiver,
                     [this](const QVideoFrame &frame) { frameChanged(frame); });

    m_device = std::move(device);
    m_mode = Mode::Stopped;
    m_opening = true;
    m_device->player->setSource(QUrl::fromLocalFile(QFileInfo(real).absoluteFilePath()));
    m_opening = false;
    if (!m_failed &&
        (m_device->player->error() != QMediaPlayer::NoError || !m_device->player->isAvailable())) {
        m_failed = true;
        m_failure = failureText(m_device->player->errorString());
    }
    if (m_failed) {
        const QString text = m_failure;
        closeDevice();
        throw QraxError(text);
    }
    // Already loaded or failed inside setSource: nothing to wait for.
    if (!m_loadSeen) m_loadWait.start(g_loadWait);
}

qint64 QtMediaPlayer::position() const
{
    if (!m_loaded) return 0;
    if (m_device->player->mediaStatus() == QMediaPlayer::EndOfMedia) return length();
    return m_device->player->position();
}

bool QtMediaPlayer::atEnd() const
{
    return m_device->player->mediaStatus() == QMediaPlayer::EndOfMedia ||
           (length() > 0 && position() >= length());
}

void QtMediaPlayer::apply(Op op)
{
    QMediaPlayer *player = m_device->player.get();
    // Pausing a video that has ended would rewind it: pause only what this
    // player set playing.
    const auto pause = [&] {
        if (m_backendPlaying) player->pause();
        m_backendPlaying = false;
    };
    switch (op) {
    case Op::Play:
    case Op::Resume:
        if (atEnd()) {
            player->setPosition(0);
            m_shownStart = 0;
        }
        player->play();
        m_backendPlaying = true;
        break;
    case Op::Stop:
    case Op::Pause:
        // Pausing is the backend's stop that keeps the position.
        pause();
        break;
    case Op::Step: {
        if (!player->isSeekable()) break;
        pause();
        // The reported position trails the frame shown while paused.
        const qint64 from = m_shownStart >= 0 ? m_shownStart / 1000 : player->position();
        const qint64 to = qMin(from + length() / 10, length());
        player->setPosition(to);
        // The next step goes on from here, even before its frame is shown.
        m_shownStart = to * 1000;
        break;
    }
    }
}

void QtMediaPlayer::statusChanged(QMediaPlayer::MediaStatus status)
{
    switch (status) {
    case QMediaPlayer::LoadedMedia:
    case QMediaPlayer::BufferingMedia:
    case QMediaPlayer::BufferedMedia:
    case QMediaPlayer::EndOfMedia:
        // The backend takes no commands well from inside its own signals:
        // the waiting operations go from the event loop.
        if (!m_loaded && !m_loadSeen) {
            m_loadSeen = true;
            m_loadWait.stop();
            const quint64 generation = m_generation;
            QMetaObject::invokeMethod(
                &m_receiver, [this, generation] { loaded(generation); }, Qt::QueuedConnection);
        }
        if (status == QMediaPlayer::EndOfMedia) {
            m_backendPlaying = false;
            if (m_mode == Mode::Playing) m_mode = Mode::Stopped;
        }
        break;
    case QMediaPlayer::InvalidMedia:
        // The error text comes with errorOccurred; this is for a backend that
        // gives none.
        if (m_device->player->error() != QMediaPlayer::NoError)
            fail(m_device->player->errorString());
        break;
    default: break;
    }
}

void QtMediaPlayer::loaded(quint64 generation)
{
    if (generation != m_generation || m_failed) return;
    m_loaded = true;
    const std::vector<Op> pending = std::move(m_pending);
    m_pending.clear();
    for (Op op : pending)
        apply(op);
}

void QtMediaPlayer::frameChanged(const QVideoFrame &frame)
{
    if (!frame.isValid()) return;
    m_shownStart = frame.startTime();
    if (m_view) m_view->setImage(frame.toImage());
}

void QtMediaPlayer::fail(const QString &text)
{
    if (m_failed) return;
    m_failed = true;
    m_failure = failureText(text);
    m_pending.clear();
    m_loadWait.stop();
    // open raises it itself; otherwise it is reported from the event loop,
    // outside the backend's signal.
    if (m_opening) return;
    const quint64 generation = m_generation;
    QMetaObject::invokeMethod(
        &m_receiver, [this, generation] { reportFailure(generation); }, Qt::QueuedConnection);
}

void QtMediaPlayer::loadWaitEnded()
{
    if (!m_device || m_loadSeen || m_failed) return;
    fail(notLoadedText());
}

void QtMediaPlayer::reportFailure(quint64 generation)
{
    if (generation != m_generation) return;
    const QString text = m_failure;
    closeDevice();
    if (OnError) {
        const auto handler = OnError;
        handler(text);
    }
}

void QtMediaPlayer::closeDevice()
{
    ++m_generation;
    m_mode = Mode::NotOpen;
    m_loaded = false;
    m_loadSeen = false;
    m_backendPlaying = false;
    m_failed = false;
    m_failure.clear();
    m_pending.clear();
    m_shownStart = -1;
    m_loadWait.stop();
    if (m_view) m_view->clear();
    if (!m_device) return;
    // The sink sends an invalid frame while it goes; nothing listens by then.
    std::unique_ptr<Device> device = std::move(m_device);
    QObject::disconnect(device->player.get(), nullptr, &m_receiver, nullptr);
    QObject::disconnect(device->sink.get(), nullptr, &m_receiver, nullptr);
}

MediaPlayerFactory &installedFactory()
{
    static MediaPlayerFactory factory;
    return factory;
}

} // namespace

std::unique_ptr<MediaPlayer> CreateMediaPlayer()
{
    if (installedFactory()) return installedFactory()();
    return std::make_unique<QtMediaPlayer>();
}

int SetMediaLoadWait(int milliseconds)
{
    return std::exchange(g_loadWait, milliseconds);
}

MediaPlayerFactory SetMediaPlayerFactory(MediaPlayerFactory factory)
{
    MediaPlayerFactory old = std::move(installedFactory());
    installedFactory() = std::move(factory);
    return old;
}
