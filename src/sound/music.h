#pragma once
// Background music: one looped WAV track streamed while the front-end is
// active, paused on deactivation and during videos, resumed where it stopped.
// The music is the one owner of its choice (off, or which track): the
// settings file and the settings window ask for a choice through it.
#include "data/discfiles.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>

class MusicOutput;
class VideoEvents;

class Music : public QObject {
    Q_OBJECT
public:
    // The music makes way for the videos the events announce.
    explicit Music(VideoEvents &videoEvents);
    // The sound host the music plays on, made after the main window (none in
    // tests that build the main window alone: no music plays).
    void setHost(MusicOutput *host);

    // The choice the settings file makes at start-up.
    void setOffAtStart(bool off);
    // The settings window's choices: no music (a playing track stops, its
    // position kept), or a track, played at once from the kept position.
    void switchOff();
    void playTrack(int track);

    // Plays the chosen track, looped, from the kept position.
    void start();
    // Stops a playing track and keeps its position for the next start.
    void stop();
    // On activation: the music starts a second later (a delay already
    // counting goes on).
    void startAfterDelay();

    // Timer handlers: the delay after activation has passed; the poll that
    // brings the music back after a video.
    void startDelayEnded();
    void resumePollTick();

    bool isOff() const { return m_off; }
    // Whether the delay after the first activation has passed.
    bool isReady() const { return m_ready; }
    const QByteArray &track() const { return m_track; }
    // Where the next start plays from, in bytes into the track.
    qint32 resumePosition = 0;

private:
    // A video starts: the music stops and the poll runs.
    void videoStarted();
    void videoStopped();
    // The video failed: the poll this start began stops, so the music stays
    // off.
    void videoFailed();

    bool m_off = false;
    bool m_ready = false;
    QByteArray m_track = MusicTrackName(1);
    // From activation to the music's start.
    QTimer m_startDelay{this};
    // From a video's start on, each second: brings the music back once no
    // video plays.
    QTimer m_resumePoll{this};
    MusicOutput *m_host = nullptr;
    bool m_videoPlaying = false;
    bool m_pollStartedByVideo = false;
};
