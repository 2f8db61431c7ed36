#include "sound/music.h"

#include "data/discfiles.h"
#include "page/video.h"
#include "platform/base/text.h"
#include "platform/base/timers.h"
#include "sound/musicoutput.h"

Music::Music(VideoEvents &videoEvents)
{
    for (QTimer *timer : {&musicstarter, &soundey}) {
        timer->setInterval(1000);
        timer->setTimerType(Qt::PreciseTimer);
    }
    QObject::connect(&musicstarter, &QTimer::timeout, &musicstarter,
                     [this] { musicstarterTimer(); });
    QObject::connect(&soundey, &QTimer::timeout, &soundey, [this] { soundeyTimer(); });
    QObject::connect(&videoEvents, &VideoEvents::started, &soundey, [this] { videoStarted(); });
    QObject::connect(&videoEvents, &VideoEvents::stopped, &soundey, [this] { videoStopped(); });
    QObject::connect(&videoEvents, &VideoEvents::failed, &soundey, [this] { videoFailed(); });
}

void Music::setHost(MusicOutput *host)
{
    m_host = host;
}

void Music::StartMusic()
{
    MusicOutput *host = m_host;
    if (!host) return;
    // Reopening frees the stream in the slot; its position is not saved.
    if (!host->soundDevice->open()) return;
    host->stream = host->soundDevice->createStream();
    SoundStream *stream = host->stream.get();
    if (!stream) return;
    if (!stream->attach(MusicFile(MusicTrack))) return;
    stream->setLooped(true);
    // Output at 22500 samples per second, one channel, the file's bits. A
    // refusal leaves the device's format as it was.
    host->soundDevice->setPrimaryFormat(PcmFormat{22500, 1, stream->format().bitsPerSample});
    stream->seek(MusicResumePosition);
    stream->play();
}

void Music::StopMusic()
{
    MusicOutput *host = m_host;
    SoundStream *stream = host ? host->stream.get() : nullptr;
    if (!stream || !stream->isPlaying()) return;
    if (!stream->stop()) return;
    MusicResumePosition = qint32(stream->position());
    stream->seek(0);
}

void Music::musicstarterTimer()
{
    musicstarter.stop();
    MusicReady = true;
    if (!MusicOff) StartMusic();
}

void Music::soundeyTimer()
{
    if (!MusicReady || MusicOff || m_videoPlaying) return;
    soundey.stop();
    StartMusic();
}

void Music::videoStarted()
{
    StopMusic();
    m_videoPlaying = true;
    m_startedSoundey = !soundey.isActive();
    startIfStopped(soundey);
}

void Music::videoStopped()
{
    m_videoPlaying = false;
}

void Music::videoFailed()
{
    m_videoPlaying = false;
    if (m_startedSoundey) soundey.stop();
    m_startedSoundey = false;
}
