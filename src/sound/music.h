#pragma once
// Background music: one looped WAV track streamed while the front-end is
// active, paused on deactivation and during videos, resumed where it stopped.
#include "data/discfiles.h"

#include <QByteArray>
#include <QTimer>

class MusicOutput;
class VideoEvents;

class Music {
public:
    // The music makes way for the videos the events announce.
    explicit Music(VideoEvents &videoEvents);
    // The sound host the music plays on, made after the main window (none in
    // tests that build the main window alone: no music plays).
    void setHost(MusicOutput *host);

    void StartMusic();
    void StopMusic();
    void musicstarterTimer();
    void soundeyTimer();

    bool MusicOff = false;
    bool MusicReady = false;
    QByteArray MusicTrack = MusicTrackName(1);
    qint32 MusicResumePosition = 0;
    // musicstarter: the delay after activation before the music starts.
    // soundey: from a video's start on, polls each second to bring the music
    // back once no video plays.
    QTimer musicstarter, soundey;

private:
    // A video starts: the music stops and the poll runs.
    void videoStarted();
    void videoStopped();
    // The video failed: the poll this start began stops, so the music stays
    // off.
    void videoFailed();

    MusicOutput *m_host = nullptr;
    bool m_videoPlaying = false;
    bool m_startedSoundey = false;
};
