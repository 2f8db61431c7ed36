#pragma once
// Background music: one looped WAV track streamed while the front-end is
// active, paused on deactivation and during videos, resumed where it stopped.
#include "data/discfiles.h"

#include <QByteArray>
#include <QTimer>

class TMainForm;

class Music {
public:
    explicit Music(TMainForm &form);

    void StartMusic();
    void StopMusic();
    void musicstarterTimer();
    void soundeyTimer();

    bool MusicOff = false;
    bool MusicReady = false;
    QByteArray MusicTrack = MusicTrackName(1);
    qint32 MusicResumePosition = 0;
    QTimer musicstarter, soundey;

private:
    TMainForm &m_form;
};
