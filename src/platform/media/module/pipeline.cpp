// SPDX-License-Identifier: GPL-2.0-or-later
// The GStreamer pipeline of one open video: playbin with an appsink for the
// pictures, GStreamer's own audio sink for the sound, an appsrc for a file
// inside a disc image, and the bus read on the event loop.
#include "platform/media/module/pipeline.h"

#include "platform/base/errors.h"
#include "platform/media/mediamodule.h"

#include <QIODevice>
#include <QMetaObject>
#include <QMutexLocker>
#include <QObject>
#include <QUrl>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <utility>

#undef signals
#include <gst/video/video.h>
#define signals Q_SIGNALS

namespace {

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

// Where a sample's buffer stands in the stream, in milliseconds; -1 when the
// stream does not say.
qint64 streamStart(GstSample *sample, GstBuffer *buffer)
{
    const GstSegment *segment = gst_sample_get_segment(sample);
    if (!GST_BUFFER_PTS_IS_VALID(buffer) || !segment) return -1;
    const guint64 at = gst_segment_to_stream_time(segment, GST_FORMAT_TIME, GST_BUFFER_PTS(buffer));
    return at == GST_CLOCK_TIME_NONE ? -1 : qint64(at / nsPerMs);
}

} // namespace

Pipeline::Pipeline(const QString &localFile, std::unique_ptr<QIODevice> stream, bool sound,
                   Notes notes)
    : m_notes(std::move(notes)), m_stream(std::move(stream))
{
    if (!gstreamerReady()) throw QraxError(NoMediaPlayerText());
    makeElements();
    setUpPictures();
    // Without sound output the video plays silently.
    guint flags = kPlayVideo;
    if (sound && setUpSound()) flags |= kPlayAudio;
    setUpPlaybin(localFile, flags);
    // The pictures keep time by the system clock and the sound follows it:
    // the sound output's own clock stands still whenever its stream does.
    GstClock *clock = gst_system_clock_obtain();
    gst_pipeline_use_clock(GST_PIPELINE(m_pipeline), clock);
    gst_object_unref(clock);
    gst_bus_set_sync_handler(m_bus, &Pipeline::messagePosted, this, nullptr);
}

Pipeline::~Pipeline()
{
    // The streaming threads are gone once the pipeline is set to NULL.
    gst_element_set_state(m_pipeline, GST_STATE_NULL);
    gst_bus_set_sync_handler(m_bus, nullptr, nullptr, nullptr);
    gst_bus_set_flushing(m_bus, TRUE);
    gst_object_unref(m_bus);
    gst_object_unref(m_sink);
    if (m_audio) gst_object_unref(m_audio);
    gst_object_unref(m_pipeline);
    m_stream.reset();
    returnFreedMemory();
}

// The constructor raises when an element is missing, so the destructor never
// sees half a pipeline: what was made is let go here.
void Pipeline::makeElements()
{
    GstElement *pipeline = gst_element_factory_make("playbin", nullptr);
    GstElement *sink = gst_element_factory_make("appsink", nullptr);
    if (!pipeline || !sink) {
        if (pipeline) gst_object_unref(pipeline);
        if (sink) gst_object_unref(sink);
        throw QraxError(NoMediaPlayerText());
    }
    m_pipeline = GST_ELEMENT(gst_object_ref_sink(pipeline));
    m_sink = GST_ELEMENT(gst_object_ref_sink(sink));
    m_bus = gst_element_get_bus(m_pipeline);
}

void Pipeline::setUpPictures()
{
    GstAppSink *sink = GST_APP_SINK(m_sink);
    // 32-bit pixels in QImage's RGB32 order; the newest frame only, dropped
    // when the next one comes before it was shown.
    GstCaps *caps = gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING,
                                        G_BYTE_ORDER == G_LITTLE_ENDIAN ? "BGRx" : "xRGB", nullptr);
    gst_app_sink_set_caps(sink, caps);
    gst_caps_unref(caps);
    gst_app_sink_set_max_buffers(sink, 1);
    gst_app_sink_set_drop(sink, TRUE);
    // Nothing is pulled from the sink's queue (the frame shown is its last
    // sample), so the end of the stream must not wait for the queue to empty.
    g_object_set(m_sink, "sync", TRUE, "enable-last-sample", TRUE, "wait-on-eos", FALSE, nullptr);
    GstAppSinkCallbacks callbacks{};
    callbacks.new_preroll = &Pipeline::frameArrived;
    callbacks.new_sample = &Pipeline::frameArrived;
    gst_app_sink_set_callbacks(sink, &callbacks, this, nullptr);
}

bool Pipeline::setUpSound()
{
    GstElement *audio = gst_element_factory_make("autoaudiosink", nullptr);
    if (!audio) return false;
    m_audio = GST_ELEMENT(gst_object_ref_sink(audio));
    GstPad *pad = gst_element_get_static_pad(audio, "sink");
    gst_pad_add_probe(
        pad, GstPadProbeType(GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM | GST_PAD_PROBE_TYPE_EVENT_FLUSH),
        &Pipeline::soundEvent, this, nullptr);
    gst_object_unref(pad);
    g_object_set(m_pipeline, "audio-sink", audio, nullptr);
    return true;
}

void Pipeline::setUpPlaybin(const QString &localFile, guint flags)
{
    QByteArray uri = "appsrc://";
    if (m_stream)
        g_signal_connect(m_pipeline, "source-setup", G_CALLBACK(&Pipeline::sourceSetup), this);
    else
        uri = QUrl::fromLocalFile(localFile).toEncoded();
    g_object_set(m_pipeline, "uri", uri.constData(), "video-sink", m_sink, "flags", flags, nullptr);
}

bool Pipeline::pause()
{
    return gst_element_set_state(m_pipeline, GST_STATE_PAUSED) != GST_STATE_CHANGE_FAILURE;
}

void Pipeline::play()
{
    gst_element_set_state(m_pipeline, GST_STATE_PLAYING);
}

void Pipeline::rewind()
{
    gst_element_set_state(m_pipeline, GST_STATE_READY);
}

void Pipeline::seek(qint64 ms)
{
    gst_element_seek_simple(m_pipeline, GST_FORMAT_TIME,
                            GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                            ms * nsPerMs);
}

bool Pipeline::seekable() const
{
    GstQuery *query = gst_query_new_seeking(GST_FORMAT_TIME);
    gboolean seekable = FALSE;
    if (gst_element_query(m_pipeline, query))
        gst_query_parse_seeking(query, nullptr, &seekable, nullptr, nullptr);
    gst_query_unref(query);
    return seekable;
}

qint64 Pipeline::position() const
{
    gint64 at = 0;
    if (!gst_element_query_position(m_pipeline, GST_FORMAT_TIME, &at) || at < 0) return -1;
    return at / nsPerMs;
}

qint64 Pipeline::length() const
{
    gint64 duration = 0;
    if (!gst_element_query_duration(m_pipeline, GST_FORMAT_TIME, &duration) || duration <= 0)
        return -1;
    return duration / nsPerMs;
}

std::optional<qint64> Pipeline::soundPosition() const
{
    gint64 at = -1;
    if (!m_audio || !m_soundFlowing || !gst_element_query_position(m_audio, GST_FORMAT_TIME, &at))
        return std::nullopt;
    return at;
}

std::optional<PipelineFrame> Pipeline::takeFrame()
{
    m_framePosted = false;
    GstSample *sample = nullptr;
    g_object_get(m_sink, "last-sample", &sample, nullptr);
    if (!sample) return std::nullopt;
    std::optional<PipelineFrame> frame;
    GstBuffer *buffer = gst_sample_get_buffer(sample);
    GstVideoInfo info;
    GstVideoFrame video;
    if (buffer && gst_video_info_from_caps(&info, gst_sample_get_caps(sample)) &&
        gst_video_frame_map(&video, &info, buffer, GST_MAP_READ)) {
        const QImage image(static_cast<const uchar *>(GST_VIDEO_FRAME_PLANE_DATA(&video, 0)),
                           GST_VIDEO_FRAME_WIDTH(&video), GST_VIDEO_FRAME_HEIGHT(&video),
                           GST_VIDEO_FRAME_PLANE_STRIDE(&video, 0), QImage::Format_RGB32);
        frame = PipelineFrame{image.copy(), -1};
        gst_video_frame_unmap(&video);
        frame->start = streamStart(sample, buffer);
    }
    gst_sample_unref(sample);
    return frame;
}

std::optional<PipelineEvent> Pipeline::nextEvent()
{
    m_busPosted = false;
    while (GstMessage *message = gst_bus_pop(m_bus)) {
        std::optional<PipelineEvent> event = eventOf(message);
        gst_message_unref(message);
        if (event) return event;
    }
    return std::nullopt;
}

std::optional<PipelineEvent> Pipeline::eventOf(GstMessage *message) const
{
    using Kind = PipelineEvent::Kind;
    switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_ERROR: {
        GError *error = nullptr;
        gst_message_parse_error(message, &error, nullptr);
        PipelineEvent event{Kind::Failed, error ? QString::fromUtf8(error->message) : QString()};
        if (error) g_error_free(error);
        return event;
    }
    case GST_MESSAGE_ASYNC_DONE:
        if (GST_MESSAGE_SRC(message) != GST_OBJECT(m_pipeline)) return std::nullopt;
        return PipelineEvent{Kind::StateReached, {}};
    case GST_MESSAGE_DURATION_CHANGED: return PipelineEvent{Kind::LengthChanged, {}};
    case GST_MESSAGE_EOS: return PipelineEvent{Kind::Ended, {}};
    default: return std::nullopt;
    }
}

void Pipeline::postOnce(std::atomic<bool> &posted, const std::function<void()> &note) const
{
    if (posted.exchange(true)) return;
    QMetaObject::invokeMethod(m_notes.receiver, note, Qt::QueuedConnection);
}

GstFlowReturn Pipeline::frameArrived(GstAppSink *, gpointer data)
{
    auto *pipeline = static_cast<Pipeline *>(data);
    pipeline->postOnce(pipeline->m_framePosted, pipeline->m_notes.frame);
    return GST_FLOW_OK;
}

GstBusSyncReply Pipeline::messagePosted(GstBus *, GstMessage *, gpointer data)
{
    auto *pipeline = static_cast<Pipeline *>(data);
    pipeline->postOnce(pipeline->m_busPosted, pipeline->m_notes.messages);
    // The message stays on the bus; the event loop takes it from there.
    return GST_BUS_PASS;
}

GstPadProbeReturn Pipeline::soundEvent(GstPad *, GstPadProbeInfo *info, gpointer data)
{
    auto *pipeline = static_cast<Pipeline *>(data);
    switch (GST_EVENT_TYPE(GST_PAD_PROBE_INFO_EVENT(info))) {
    case GST_EVENT_SEGMENT: pipeline->m_soundFlowing = true; break;
    case GST_EVENT_EOS:
    case GST_EVENT_FLUSH_START: pipeline->m_soundFlowing = false; break;
    default: break;
    }
    return GST_PAD_PROBE_OK;
}

void Pipeline::sourceSetup(GstElement *, GstElement *source, gpointer data)
{
    auto *pipeline = static_cast<Pipeline *>(data);
    if (!GST_IS_APP_SRC(source)) return;
    g_object_set(source, "stream-type", GST_APP_STREAM_TYPE_RANDOM_ACCESS, "format",
                 GST_FORMAT_BYTES, "size", gint64(pipeline->m_stream->size()), nullptr);
    GstAppSrcCallbacks callbacks{};
    callbacks.need_data = &Pipeline::needData;
    callbacks.seek_data = &Pipeline::seekData;
    gst_app_src_set_callbacks(GST_APP_SRC(source), &callbacks, pipeline, nullptr);
}

void Pipeline::needData(GstAppSrc *source, guint length, gpointer data)
{
    auto *pipeline = static_cast<Pipeline *>(data);
    constexpr guint kChunk = 64 * 1024;
    if (length == 0 || length > kChunk) length = kChunk;
    GstBuffer *buffer = gst_buffer_new_allocate(nullptr, length, nullptr);
    GstMapInfo map;
    gst_buffer_map(buffer, &map, GST_MAP_WRITE);
    qint64 got;
    {
        QMutexLocker lock(&pipeline->m_streamLock);
        got = pipeline->m_stream->read(reinterpret_cast<char *>(map.data), length);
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

gboolean Pipeline::seekData(GstAppSrc *, guint64 offset, gpointer data)
{
    auto *pipeline = static_cast<Pipeline *>(data);
    QMutexLocker lock(&pipeline->m_streamLock);
    return offset <= guint64(pipeline->m_stream->size()) &&
           pipeline->m_stream->seek(qint64(offset));
}
