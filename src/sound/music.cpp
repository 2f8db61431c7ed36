/*
 * Plays one looped track and decides when it sounds. start() builds a new stream each time and
 * continues from resumePosition, which stop() keeps. The end of the start delay sets m_ready,
 * which stays set; from then on the resume poll, begun by a video, calls start() once no video
 * plays and the music is not off.
 */
#include "sound/music.h"

#include "data/discfiles.h"
#include "page/video.h"
#include "platform/base/timers.h"
#include "sound/musicoutput.h"

Music::Music(VideoEvents &videoEvents)
{
    m_startDelay.setObjectName(QStringLiteral("musicStartDelay"));
    m_resumePoll.setObjectName(QStringLiteral("musicResumePoll"));
    setUpIntervalTimer(m_startDelay, 1000, [this] { startDelayEnded(); });
    setUpIntervalTimer(m_resumePoll, 1000, [this] { resumePollTick(); });
    connect(&videoEvents, &VideoEvents::started, this, &Music::videoStarted);
    connect(&videoEvents, &VideoEvents::stopped, this, &Music::videoStopped);
    connect(&videoEvents, &VideoEvents::failed, this, &Music::videoFailed);
}

void Music::setHost(MusicOutput *host)
{
    m_host = host;
}

void Music::setOffAtStart(bool off)
{
    m_off = off;
}

void Music::switchOff()
{
    stop();
    m_off = true;
}

void Music::playTrack(int track)
{
    m_off = false;
    m_track = MusicTrackName(track);
    // A playing track is not stopped first, so its place is not kept: the new one starts from the
    // position stop() last stored.
    start();
}

void Music::start()
{
    MusicOutput *host = m_host;
    if (!host) return;
    // Reopening frees the stream in the slot; its position is not saved.
    if (!host->soundDevice->open()) return;
    host->stream = host->soundDevice->createStream();
    SoundStream *stream = host->stream.get();
    if (!stream) return;
    if (!stream->attach(MusicFile(m_track))) return;
    stream->setLooped(true);
    // Output at 22500 samples per second, one channel, the file's bits. A
    // refusal leaves the device's format as it was.
    host->soundDevice->setPrimaryFormat(PcmFormat{22500, 1, stream->format().bitsPerSample});
    stream->seek(resumePosition);
    stream->play();
}

void Music::stop()
{
    MusicOutput *host = m_host;
    SoundStream *stream = host ? host->stream.get() : nullptr;
    // Only a playing stream may set the kept position: a second stop() would otherwise store the 0
    // from the seek below.
    if (!stream || !stream->isPlaying()) return;
    if (!stream->stop()) return;
    resumePosition = qint32(stream->position());
    stream->seek(0);
}

void Music::startAfterDelay()
{
    startIfStopped(m_startDelay);
}

void Music::startDelayEnded()
{
    m_startDelay.stop();
    m_ready = true;
    if (!m_off) start();
}

void Music::resumePollTick()
{
    if (!m_ready || m_off || m_videoPlaying) return;
    m_resumePoll.stop();
    start();
}

void Music::videoStarted()
{
    stop();
    m_videoPlaying = true;
    // Read before the poll is started below. A video that begins while an earlier poll still runs
    // gets false, so its failure leaves that poll running.
    m_pollStartedByVideo = !m_resumePoll.isActive();
    startIfStopped(m_resumePoll);
}

void Music::videoStopped()
{
    m_videoPlaying = false;
}

void Music::videoFailed()
{
    m_videoPlaying = false;
    if (m_pollStartedByVideo) m_resumePoll.stop();
    m_pollStartedByVideo = false;
}
