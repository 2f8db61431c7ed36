// Background music: one looped WAV track streamed while the front-end is
// active, paused on deactivation and during videos, resumed where it stopped.
#include "app/mainform.h"
#include "app/windowset.h"
#include "platform/text.h"
#include "sound/playform.h"

void TMainForm::SetUpMusicTimers()
{
    soundey.setInterval(1000);
    soundey.setTimerType(Qt::PreciseTimer);
    connect(&musicstarter, &QTimer::timeout, this, &TMainForm::musicstarterTimer);
    connect(&soundey, &QTimer::timeout, this, &TMainForm::soundeyTimer);
}

void TMainForm::StartMusic()
{
    Tplayform *host = windows ? windows->playform : nullptr;
    if (!host) return;
    // Reopening frees the stream in the slot; its position is not saved.
    if (!host->DXSound->open()) return;
    host->stream = host->DXSound->createStream();
    SoundStream *stream = host->stream.get();
    if (!stream) return;
    if (!stream->attach(QStringLiteral("Engine/Audio/Music/") + fromCp1252(music.MusicTrack)))
        return;
    stream->setLooped(true);
    // Output at 22500 samples per second, one channel, the file's bits. A
    // refusal leaves the device's format as it was.
    host->DXSound->setPrimaryFormat(PcmFormat{22500, 1, stream->format().bitsPerSample});
    stream->seek(music.MusicResumePosition);
    stream->play();
}

void TMainForm::StopMusic()
{
    Tplayform *host = windows ? windows->playform : nullptr;
    SoundStream *stream = host ? host->stream.get() : nullptr;
    if (!stream || !stream->isPlaying()) return;
    if (!stream->stop()) return;
    music.MusicResumePosition = qint32(stream->position());
    stream->seek(0);
}

void TMainForm::musicstarterTimer()
{
    musicstarter.stop();
    music.MusicReady = true;
    if (!music.MusicOff) StartMusic();
}

void TMainForm::soundeyTimer()
{
    if (!music.MusicReady || music.MusicOff || video.VideoPlaying) return;
    soundey.stop();
    StartMusic();
}
