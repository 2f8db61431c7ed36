// SPDX-License-Identifier: GPL-2.0-or-later
// The real video player: one GStreamer playbin per open device, used
// directly. Pictures go to an appsink that keeps only the newest frame and
// never waits for this thread: the streaming threads only post a note to the
// event loop, which then paints the frame the sink holds. A GUI thread that is
// slow to come back (a busy machine) costs frames, never the stream. Sound
// goes to the desktop's sound output through GStreamer's own audio sink.
// Errors come from the pipeline's bus, read on this thread.
//
// The media loads in the background: the player keeps the mode the caller
// asked for at once and hands the operations to the pipeline, in order, once
// the media has loaded. Nothing here waits for the pipeline: a file it keeps
// loading for ever (an AVI cut short inside its header can do that) fails
// when a timer runs out.
//
// Part of the media module: the disc and the settings come from the
// program's table (Host()).
#include "media/host.h"
#include "platform/errors.h"

#include <QFileInfo>
#include <QIODevice>
#include <QImage>
#include <QMutex>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <atomic>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <utility>
#include <vector>

// GLib's headers name struct members "signals"; Qt's keyword macros must not
// rewrite them.
#undef signals
#include <gst/app/gstappsink.h>
#include <gst/app/gstappsrc.h>
#include <gst/gst.h>
#include <gst/video/video.h>
#define signals Q_SIGNALS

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

bool gstreamerReady()
{
    static const bool ready = gst_init_check(nullptr, nullptr, nullptr);
    return ready;
}

// playbin's "flags": pictures and sound. No subtitles, no visualisation, and
// no volume element of playbin's own: nothing here sets a video's volume (the
// mixer does), and with no sound output playbin 1.22 never frees that element,
// one per opened video.
constexpr guint kPlayVideo = 1u << 0;
constexpr guint kPlayAudio = 1u << 1;

constexpr qint64 nsPerMs = 1000000;

// A pipeline's streaming threads allocate from malloc arenas of their own,
// and glibc keeps the pages they free there resident, between the chunks
// still in use, until it is asked to give them back (a fraction of a
// millisecond). Without that, the resident size crept up in steps of a few
// hundred kilobytes as videos were opened and closed.
void returnFreedMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

// A playing stream whose sound has not moved on for this many looks in a row
// is started again where it stands.
constexpr int kWatchInterval = 500;
constexpr int kStandstillLooks = 3;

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
        if (geometry() != QRect(0, 0, image.width(), image.height()))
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

class GstMediaPlayer;

// The pipeline of one open device and what its streaming threads may touch.
// The threads are gone once the pipeline has been set to NULL, before this is
// destroyed.
struct Device {
    GstMediaPlayer *owner = nullptr;
    quint64 generation = 0;
    GstElement *pipeline = nullptr;
    GstElement *sink = nullptr;
    // The sound output; null when the video plays silently.
    GstElement *audio = nullptr;
    GstBus *bus = nullptr;
    // The sound output holds a stream that has not ended yet.
    std::atomic<bool> audioFlowing{false};
    // A note for the event loop is on its way.
    std::atomic<bool> framePosted{false};
    std::atomic<bool> busPosted{false};
    // A file inside a disc image, fed to playbin through an appsrc; only the
    // source's streaming thread (and a seek from the event loop) reads it.
    std::unique_ptr<QIODevice> stream;
    QMutex streamLock;
    // SetMediaLoadsNeverFinish when it opened: its load is never taken.
    bool neverLoads = false;

    ~Device()
    {
        if (pipeline) {
            gst_element_set_state(pipeline, GST_STATE_NULL);
            gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
            gst_bus_set_flushing(bus, TRUE);
            gst_object_unref(bus);
            gst_object_unref(sink);
            if (audio) gst_object_unref(audio);
            gst_object_unref(pipeline);
        }
    }
};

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

    // From the streaming threads: only a note to the event loop.
    static GstFlowReturn frameArrived(GstAppSink *, gpointer data);
    static GstBusSyncReply messagePosted(GstBus *, GstMessage *, gpointer data);
    static GstPadProbeReturn audioEvent(GstPad *, GstPadProbeInfo *info, gpointer data);
    // The appsrc of a file inside a disc image: set up, fed and moved about.
    static void sourceSetup(GstElement *, GstElement *source, gpointer data);
    static void needData(GstAppSrc *source, guint length, gpointer data);
    static gboolean seekData(GstAppSrc *, guint64 offset, gpointer data);
    // One note at a time to the event loop, which clears the flag on arrival.
    static void postOnce(Device *device, std::atomic<bool> &posted,
                         void (GstMediaPlayer::*handler)(quint64));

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
    void apply(Op op);
    void seekTo(qint64 ms);
    void readLength();
    void showFrame(quint64 generation);
    void readMessages(quint64 generation);
    void handle(GstMessage *message);
    void loaded();
    void fail(const QString &text);
    void loadWaitEnded();
    void watchPlayback();
    void reportFailure(quint64 generation);
    void closeDevice();

    // Receives the queued notes and the failure report; they end with the
    // player.
    QObject m_receiver;
    std::unique_ptr<Device> m_device;
    QPointer<VideoView> m_view;
    QString m_fileName;
    Mode m_mode = Mode::NotOpen;
    bool m_loaded = false;
    // The stream has played to its end since the last seek.
    bool m_ended = false;
    bool m_failed = false;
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

void GstMediaPlayer::postOnce(Device *device, std::atomic<bool> &posted,
                              void (GstMediaPlayer::*handler)(quint64))
{
    if (posted.exchange(true)) return;
    GstMediaPlayer *owner = device->owner;
    const quint64 generation = device->generation;
    QMetaObject::invokeMethod(
        &owner->m_receiver, [owner, handler, generation] { (owner->*handler)(generation); },
        Qt::QueuedConnection);
}

GstFlowReturn GstMediaPlayer::frameArrived(GstAppSink *, gpointer data)
{
    auto *device = static_cast<Device *>(data);
    postOnce(device, device->framePosted, &GstMediaPlayer::showFrame);
    return GST_FLOW_OK;
}

GstBusSyncReply GstMediaPlayer::messagePosted(GstBus *, GstMessage *, gpointer data)
{
    auto *device = static_cast<Device *>(data);
    postOnce(device, device->busPosted, &GstMediaPlayer::readMessages);
    // The message stays on the bus; the event loop takes it from there.
    return GST_BUS_PASS;
}

GstPadProbeReturn GstMediaPlayer::audioEvent(GstPad *, GstPadProbeInfo *info, gpointer data)
{
    auto *device = static_cast<Device *>(data);
    switch (GST_EVENT_TYPE(GST_PAD_PROBE_INFO_EVENT(info))) {
    case GST_EVENT_SEGMENT: device->audioFlowing = true; break;
    case GST_EVENT_EOS:
    case GST_EVENT_FLUSH_START: device->audioFlowing = false; break;
    default: break;
    }
    return GST_PAD_PROBE_OK;
}

void GstMediaPlayer::sourceSetup(GstElement *, GstElement *source, gpointer data)
{
    auto *device = static_cast<Device *>(data);
    if (!GST_IS_APP_SRC(source)) return;
    g_object_set(source, "stream-type", GST_APP_STREAM_TYPE_RANDOM_ACCESS, "format",
                 GST_FORMAT_BYTES, "size", gint64(device->stream->size()), nullptr);
    GstAppSrcCallbacks callbacks{};
    callbacks.need_data = &GstMediaPlayer::needData;
    callbacks.seek_data = &GstMediaPlayer::seekData;
    gst_app_src_set_callbacks(GST_APP_SRC(source), &callbacks, device, nullptr);
}

void GstMediaPlayer::needData(GstAppSrc *source, guint length, gpointer data)
{
    auto *device = static_cast<Device *>(data);
    constexpr guint kChunk = 64 * 1024;
    if (length == 0 || length > kChunk) length = kChunk;
    GstBuffer *buffer = gst_buffer_new_allocate(nullptr, length, nullptr);
    GstMapInfo map;
    gst_buffer_map(buffer, &map, GST_MAP_WRITE);
    qint64 got;
    {
        QMutexLocker lock(&device->streamLock);
        got = device->stream->read(reinterpret_cast<char *>(map.data), length);
    }
    gst_buffer_unmap(buffer, &map);
    // The end of the file, or a part of the image that cannot be read: the
    // stream ends there, and the demuxer says what it makes of that.
    if (got <= 0) {
        gst_buffer_unref(buffer);
        gst_app_src_end_of_stream(source);
        return;
    }
    gst_buffer_set_size(buffer, got);
    gst_app_src_push_buffer(source, buffer);
}

gboolean GstMediaPlayer::seekData(GstAppSrc *, guint64 offset, gpointer data)
{
    auto *device = static_cast<Device *>(data);
    QMutexLocker lock(&device->streamLock);
    return offset <= guint64(device->stream->size()) && device->stream->seek(qint64(offset));
}

void GstMediaPlayer::open(const QString &name)
{
    closeDevice();
    m_fileName = name;
    // A folder disc's file is played from its path; a file inside an image
    // through an appsrc that reads it from the image.
    const QString real = Host().localFile(name);
    std::unique_ptr<QIODevice> stream;
    if (real.isEmpty()) stream = Host().open(name);
    if (real.isEmpty() ? !stream : !QFileInfo(real).isReadable()) throw QraxError(notFoundText());
    if (!gstreamerReady()) throw QraxError(NoMediaPlayerText());

    GstElement *pipeline = gst_element_factory_make("playbin", nullptr);
    GstElement *sink = gst_element_factory_make("appsink", nullptr);
    if (!pipeline || !sink) {
        if (pipeline) gst_object_unref(pipeline);
        if (sink) gst_object_unref(sink);
        throw QraxError(NoMediaPlayerText());
    }
    auto device = std::make_unique<Device>();
    device->owner = this;
    device->generation = m_generation;
    device->pipeline = GST_ELEMENT(gst_object_ref_sink(pipeline));
    device->sink = GST_ELEMENT(gst_object_ref_sink(sink));
    device->bus = gst_element_get_bus(pipeline);
    device->stream = std::move(stream);
    device->neverLoads = Host().loadsNeverFinish();

    // 32-bit pixels in QImage's RGB32 order; the newest frame only, dropped
    // when the next one comes before it was shown.
    GstCaps *caps = gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING,
                                        G_BYTE_ORDER == G_LITTLE_ENDIAN ? "BGRx" : "xRGB", nullptr);
    gst_app_sink_set_caps(GST_APP_SINK(sink), caps);
    gst_caps_unref(caps);
    gst_app_sink_set_max_buffers(GST_APP_SINK(sink), 1);
    gst_app_sink_set_drop(GST_APP_SINK(sink), TRUE);
    // Nothing is pulled from the sink's queue (the frame shown is its last
    // sample), so the end of the stream must not wait for the queue to empty.
    g_object_set(sink, "sync", TRUE, "enable-last-sample", TRUE, "wait-on-eos", FALSE, nullptr);
    GstAppSinkCallbacks callbacks{};
    callbacks.new_preroll = &GstMediaPlayer::frameArrived;
    callbacks.new_sample = &GstMediaPlayer::frameArrived;
    gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, device.get(), nullptr);

    // Without sound output the video plays silently.
    guint flags = kPlayVideo;
    if (Host().soundOutput()) {
        if (GstElement *audio = gst_element_factory_make("autoaudiosink", nullptr)) {
            flags |= kPlayAudio;
            device->audio = GST_ELEMENT(gst_object_ref_sink(audio));
            GstPad *pad = gst_element_get_static_pad(audio, "sink");
            gst_pad_add_probe(pad,
                              GstPadProbeType(GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM |
                                              GST_PAD_PROBE_TYPE_EVENT_FLUSH),
                              &GstMediaPlayer::audioEvent, device.get(), nullptr);
            gst_object_unref(pad);
            g_object_set(pipeline, "audio-sink", audio, nullptr);
        }
    }
    QByteArray uri = "appsrc://";
    if (device->stream)
        g_signal_connect(pipeline, "source-setup", G_CALLBACK(&GstMediaPlayer::sourceSetup),
                         device.get());
    else
        uri = QUrl::fromLocalFile(real).toEncoded();
    g_object_set(pipeline, "uri", uri.constData(), "video-sink", sink, "flags", flags, nullptr);
    // The pictures keep time by the system clock and the sound follows it:
    // the sound output's own clock stands still whenever its stream does.
    GstClock *clock = gst_system_clock_obtain();
    gst_pipeline_use_clock(GST_PIPELINE(pipeline), clock);
    gst_object_unref(clock);
    gst_bus_set_sync_handler(device->bus, &GstMediaPlayer::messagePosted, device.get(), nullptr);

    m_device = std::move(device);
    m_mode = Mode::Stopped;
    if (gst_element_set_state(pipeline, GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE) {
        // The reason is on the bus already.
        readMessages(m_generation);
        const QString text = m_failed ? m_failure : failureText({});
        closeDevice();
        throw QraxError(text);
    }
    m_loadWait.start(Host().loadWait());
}

qint64 GstMediaPlayer::position() const
{
    if (!m_loaded) return 0;
    if (m_ended) return length();
    gint64 at = 0;
    if (!gst_element_query_position(m_device->pipeline, GST_FORMAT_TIME, &at) || at < 0) return 0;
    // A stream whose length is not known yet is not held to it.
    return length() > 0 ? qMin(at / nsPerMs, length()) : at / nsPerMs;
}

void GstMediaPlayer::seekTo(qint64 ms)
{
    gst_element_seek_simple(m_device->pipeline, GST_FORMAT_TIME,
                            GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                            ms * nsPerMs);
    m_ended = false;
}

void GstMediaPlayer::apply(Op op)
{
    GstElement *pipeline = m_device->pipeline;
    switch (op) {
    case Op::Play:
    case Op::Resume:
        if (m_ended) {
            // From the end, the stream starts over as if new: a seek on a
            // stream at its end can leave one of its branches waiting.
            gst_element_set_state(pipeline, GST_STATE_READY);
            m_ended = false;
            m_shownStart = 0;
        }
        gst_element_set_state(pipeline, GST_STATE_PLAYING);
        m_watchedPosition = -1;
        m_standstill = 0;
        m_watch.start();
        break;
    case Op::Stop:
    case Op::Pause:
        // Paused is the pipeline's stop that keeps the position and picture.
        gst_element_set_state(pipeline, GST_STATE_PAUSED);
        m_watch.stop();
        break;
    case Op::Step: {
        GstQuery *query = gst_query_new_seeking(GST_FORMAT_TIME);
        gboolean seekable = FALSE;
        if (gst_element_query(pipeline, query))
            gst_query_parse_seeking(query, nullptr, &seekable, nullptr, nullptr);
        gst_query_unref(query);
        // Nothing lies past the end.
        if (!seekable || m_ended) break;
        gst_element_set_state(pipeline, GST_STATE_PAUSED);
        m_watch.stop();
        // The reported position may trail the frame shown.
        const qint64 from = m_shownStart >= 0 ? m_shownStart : position();
        const qint64 to = qMin(from + length() / 10, length());
        seekTo(to);
        // The next step goes on from here, even before its frame is shown;
        // a step onto the end is the end, and play starts over from there.
        m_shownStart = to;
        m_ended = to >= length();
        break;
    }
    }
}

void GstMediaPlayer::readLength()
{
    gint64 duration = 0;
    if (gst_element_query_duration(m_device->pipeline, GST_FORMAT_TIME, &duration) && duration > 0)
        m_length = duration / nsPerMs;
}

void GstMediaPlayer::showFrame(quint64 generation)
{
    if (generation != m_generation || !m_device) return;
    m_device->framePosted = false;
    GstSample *sample = nullptr;
    g_object_get(m_device->sink, "last-sample", &sample, nullptr);
    if (!sample) return;
    GstBuffer *buffer = gst_sample_get_buffer(sample);
    GstVideoInfo info;
    GstVideoFrame frame;
    if (buffer && gst_video_info_from_caps(&info, gst_sample_get_caps(sample)) &&
        gst_video_frame_map(&frame, &info, buffer, GST_MAP_READ)) {
        const QImage image(static_cast<const uchar *>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0)),
                           GST_VIDEO_FRAME_WIDTH(&frame), GST_VIDEO_FRAME_HEIGHT(&frame),
                           GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0), QImage::Format_RGB32);
        if (m_view) m_view->setImage(image.copy());
        gst_video_frame_unmap(&frame);
        const GstSegment *segment = gst_sample_get_segment(sample);
        if (GST_BUFFER_PTS_IS_VALID(buffer) && segment) {
            const guint64 at =
                gst_segment_to_stream_time(segment, GST_FORMAT_TIME, GST_BUFFER_PTS(buffer));
            if (at != GST_CLOCK_TIME_NONE) m_shownStart = qint64(at / nsPerMs);
        }
    }
    gst_sample_unref(sample);
}

void GstMediaPlayer::readMessages(quint64 generation)
{
    if (generation != m_generation || !m_device) return;
    m_device->busPosted = false;
    // A message may close the device (a load that fails): stop there.
    while (m_device && generation == m_generation) {
        GstMessage *message = gst_bus_pop(m_device->bus);
        if (!message) break;
        handle(message);
        gst_message_unref(message);
    }
}

void GstMediaPlayer::handle(GstMessage *message)
{
    switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_ERROR: {
        GError *error = nullptr;
        gst_message_parse_error(message, &error, nullptr);
        fail(error ? QString::fromUtf8(error->message) : QString());
        if (error) g_error_free(error);
        break;
    }
    case GST_MESSAGE_ASYNC_DONE:
        if (GST_MESSAGE_SRC(message) == GST_OBJECT(m_device->pipeline) && !m_loaded &&
            !m_failed && !m_device->neverLoads)
            loaded();
        break;
    case GST_MESSAGE_DURATION_CHANGED:
        if (m_loaded) readLength();
        break;
    case GST_MESSAGE_EOS:
        m_ended = true;
        m_watch.stop();
        if (m_mode == Mode::Playing) m_mode = Mode::Stopped;
        break;
    default: break;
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
    const quint64 generation = m_generation;
    QMetaObject::invokeMethod(
        &m_receiver, [this, generation] { reportFailure(generation); }, Qt::QueuedConnection);
}

void GstMediaPlayer::loadWaitEnded()
{
    if (!m_device || m_loaded || m_failed) return;
    fail(notLoadedText());
}

// PulseAudio can leave a stream that was paused and resumed on a busy machine
// waiting for ever: the sound stops, and the end of the video never comes,
// because it waits for the end of the sound. A flushing seek to where the
// video stands sets the sound going again.
void GstMediaPlayer::watchPlayback()
{
    if (!m_device || !m_loaded || m_failed || m_ended || m_mode != Mode::Playing) {
        m_watch.stop();
        return;
    }
    gint64 at = -1;
    if (!m_device->audio || !m_device->audioFlowing ||
        !gst_element_query_position(m_device->audio, GST_FORMAT_TIME, &at)) {
        m_standstill = 0;
        m_watchedPosition = -1;
        return;
    }
    if (at != m_watchedPosition) {
        m_watchedPosition = at;
        m_standstill = 0;
        return;
    }
    if (++m_standstill < kStandstillLooks) return;
    m_standstill = 0;
    m_watchedPosition = -1;
    seekTo(position());
}

void GstMediaPlayer::reportFailure(quint64 generation)
{
    if (generation != m_generation) return;
    const QString text = m_failure;
    closeDevice();
    if (OnError) {
        const auto handler = OnError;
        handler(text);
    }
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
    if (!m_device) return;
    m_device.reset();
    returnFreedMemory();
}

} // namespace

std::unique_ptr<MediaPlayer> CreateGstMediaPlayer()
{
    return std::make_unique<GstMediaPlayer>();
}
