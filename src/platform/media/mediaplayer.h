#pragma once
// The video player of the feature page: opens one video file at a time, plays,
// pauses, steps and stops it, and paints its frames into a display widget.
// Logic code uses only this interface; the real player runs on GStreamer in
// the media module, loaded by the first open (platform/media/mediamodule.h), tests
// install a recording player with SetMediaPlayerFactory.
//
// Errors are raised as QraxError: "No MCI device open" from play, stop,
// pauseOrResume and step when no device is open, and the media layer's text
// from open when the file cannot be opened. A file that the media layer only
// finds undecodable after open has returned, or that has not loaded within
// the load wait (SetMediaLoadWait), is reported once through OnError, after the
// device has been closed; it then counts as a failed open.
#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>

class QWidget;

class MediaPlayer {
public:
    // The device's mode. A video that played to its end is Stopped.
    enum class Mode { NotOpen, Stopped, Playing, Paused };

    virtual ~MediaPlayer() = default;

    // Opens the video file of a disc name, closing any open device first. The
    // device starts Stopped at the start of the video, and the step size is a
    // tenth of its length. A name that is not a readable regular file, or that
    // the media layer refuses, raises the layer's error text.
    virtual void open(const QString &name) = 0;
    // Closes the device and clears the display; nothing when none is open.
    virtual void close() = 0;
    // Plays from the current position; at the end it rewinds to the start
    // first.
    virtual void play() = 0;
    // Stops playback, keeping the position and the picture shown.
    virtual void stop() = 0;
    // Pauses when playing, resumes when paused; nothing in any other mode.
    virtual void pauseOrResume() = 0;
    // Moves forward by the step size (not past the end) without playing; a
    // playing device is left paused.
    virtual void step() = 0;

    // True once a file name has been given to open; close keeps the name.
    virtual bool hasFile() const = 0;
    virtual Mode mode() const = 0;
    // Position and length in milliseconds (0 before the video has loaded).
    virtual qint64 position() const = 0;
    virtual qint64 length() const = 0;

    // The widget the frames are painted into, at the video's own size from its
    // top-left corner, clipped to the widget; nullptr paints nowhere. Clicks
    // on the picture reach the widget.
    virtual void setDisplay(QWidget *display) = 0;

    // A failure found after open returned, with the media layer's text. The
    // device is already closed when it runs.
    std::function<void(const QString &)> OnError;

protected:
    // Runs OnError, if set, from a copy: the handler may replace it or end
    // the player.
    void deliverFailure(const QString &text) const
    {
        if (!OnError) return;
        const auto handler = OnError;
        handler(text);
    }
};

using MediaPlayerFactory = std::function<std::unique_ptr<MediaPlayer>()>;

// How long the real player waits for a file to load after open before it
// counts as undecodable: the failure is then reported once through OnError
// with a text of ours, as a failure found after open. Five seconds by default;
// tests shorten it. Returns the old value.
int SetMediaLoadWait(int milliseconds);

// For tests: while on, the real player never takes a video as loaded, as if
// it never finished loading (GStreamer still loads it), so that the load wait
// ends every open with its failure, however fast the machine. Read when a
// video opens. Off by default; returns the old setting.
bool SetMediaLoadsNeverFinish(bool on);

// Whether the real player plays a video's sound on the desktop's sound output
// (the default) or shows the pictures alone, silently; read each time a video
// opens. Returns the old setting.
bool SetMediaSoundOutput(bool on);

// A player from the installed factory (the real one by default).
std::unique_ptr<MediaPlayer> CreateMediaPlayer();
// Installs a factory; an empty one restores the real player. Returns the old.
MediaPlayerFactory SetMediaPlayerFactory(MediaPlayerFactory factory);
