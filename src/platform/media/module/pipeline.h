#pragma once
// The GStreamer side of the video player: one playbin per open video, its
// picture and sound outputs, the appsrc that feeds it a file inside a disc
// image, and its bus. Nothing here knows the player's modes or operations; it
// sets the pipeline's state, seeks, answers queries and hands over the newest
// frame and what the bus said.
//
// Pictures go to an appsink that keeps only the newest frame and never waits
// for the event loop: the streaming threads only post a note to it (one at a
// time), and the frame is taken from the sink when the note arrives. A GUI
// thread that is slow to come back (a busy machine) costs frames, never the
// stream. Bus messages are announced the same way and read on the event loop.
#include <QImage>
#include <QMutex>
#include <QString>
#include <QtGlobal>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QIODevice;
class QObject;

// GLib's headers name struct members "signals"; Qt's keyword macros must not
// rewrite them.
#undef signals
#include <gst/app/gstappsink.h>
#include <gst/app/gstappsrc.h>
#include <gst/gst.h>
#define signals Q_SIGNALS

// What the bus said that the player acts on; other messages are passed over.
struct PipelineEvent {
    enum class Kind {
        // The media cannot be played; the text is GStreamer's (may be empty).
        Failed,
        // The pipeline as a whole reached the state it was set to.
        StateReached,
        LengthChanged,
        Ended,
    };
    Kind kind;
    QString text;
};

// The newest frame, and where it stands in the stream in milliseconds (-1
// when the stream does not say).
struct PipelineFrame {
    QImage image;
    qint64 start = -1;
};

class Pipeline {
public:
    // Called on the event loop of the receiver when a frame has arrived or the
    // bus has messages. They may run after the pipeline is gone, and must
    // check for that.
    struct Notes {
        QObject *receiver = nullptr;
        std::function<void()> frame;
        std::function<void()> messages;
    };

    // A stopped pipeline playing a local file, or, when a stream is given, a
    // file inside a disc image read from that stream. Without sound it shows
    // the pictures alone. Raises NoMediaPlayerText() when GStreamer or its core
    // elements are missing.
    Pipeline(const QString &localFile, std::unique_ptr<QIODevice> stream, bool sound, Notes notes);
    // Stops the streaming threads before anything they use goes.
    ~Pipeline();
    Pipeline(const Pipeline &) = delete;
    Pipeline &operator=(const Pipeline &) = delete;

    // The states the player uses. Paused keeps the position and the picture;
    // rewound (ready) starts the stream over as if new. Loading starts with
    // pause(), which is false when it failed at once (the reason is on the
    // bus).
    bool pause();
    void play();
    void rewind();
    // A flushing, accurate seek.
    void seek(qint64 ms);
    bool seekable() const;
    // In milliseconds; -1 when GStreamer does not know (yet).
    qint64 position() const;
    qint64 length() const;
    // Where the sound output stands, in stream time (nanoseconds); nothing
    // without sound output, while it holds no running stream, or when it does
    // not say.
    std::optional<qint64> soundPosition() const;

    // The frame the sink holds; also clears the frame note.
    std::optional<PipelineFrame> takeFrame();
    // The next bus message the player acts on; nothing once the bus is empty.
    // Clears the bus note.
    std::optional<PipelineEvent> nextEvent();

private:
    void makeElements();
    void setUpPictures();
    // False when there is no sound output to be had.
    bool setUpSound();
    void setUpPlaybin(const QString &localFile, guint flags);
    std::optional<PipelineEvent> eventOf(GstMessage *message) const;
    // One note at a time to the event loop, which clears the flag on arrival.
    void postOnce(std::atomic<bool> &posted, const std::function<void()> &note) const;

    // From the streaming threads.
    static GstFlowReturn frameArrived(GstAppSink *, gpointer data);
    static GstBusSyncReply messagePosted(GstBus *, GstMessage *, gpointer data);
    static GstPadProbeReturn soundEvent(GstPad *, GstPadProbeInfo *info, gpointer data);
    // The appsrc of a file inside a disc image: set up, fed and moved about.
    static void sourceSetup(GstElement *, GstElement *source, gpointer data);
    static void needData(GstAppSrc *source, guint length, gpointer data);
    static gboolean seekData(GstAppSrc *, guint64 offset, gpointer data);

    const Notes m_notes;
    GstElement *m_pipeline = nullptr;
    GstElement *m_sink = nullptr;
    // The sound output; null when the video plays silently.
    GstElement *m_audio = nullptr;
    GstBus *m_bus = nullptr;
    // The sound output holds a stream that has not ended yet.
    std::atomic<bool> m_soundFlowing{false};
    // A note for the event loop is on its way.
    std::atomic<bool> m_framePosted{false};
    std::atomic<bool> m_busPosted{false};
    // A file inside a disc image, fed to playbin through an appsrc; only the
    // source's streaming thread (and a seek from the event loop) reads it.
    std::unique_ptr<QIODevice> m_stream;
    QMutex m_streamLock;
};
