#pragma once
// The feature video shown in the page's video panel: starting and stopping it,
// the click on its picture, and what the page's play, pause, rew and ffw
// controls do to it. Background music makes way while a video is on.
#include "platform/mediaplayer.h"

#include <QByteArray>
#include <QString>
#include <memory>

class TMainForm;

class Video {
public:
    explicit Video(TMainForm &form);
    ~Video();
    Video(const Video &) = delete;
    Video &operator=(const Video &) = delete;

    // Makes the player, shows its pictures in `videopanel` and routes the
    // panel's clicks; once the window's controls exist.
    void connectControls();

    // Plays "Database\Video\" + name in the panel. A missing file or "*NONE"
    // starts nothing; a file the player refuses raises its error text after
    // VideoPlaying has been cleared.
    void StartVideo(const QByteArray &name);
    void StopVideo();
    void videopanelClick();

    // The page's video controls, one entry each for the main view's presses.
    // play: starts FeatureMovie, or plays on while a video is loaded.
    void playPressed();
    // pause: shows play and rew, then pauses or resumes a loaded video.
    void pausePressed();
    // rew: stops and closes the video and shows the page's description.
    void rewPressed();
    // ffw: steps a tenth of the length forward and plays on.
    void ffwPressed();

    // When the page goes (a tab strip entry, a press on empty view): stops and
    // closes a loaded video and hides the panel. VideoPlaying is the caller's.
    void closeAndHide();

    bool VideoPlaying = false;
    std::unique_ptr<MediaPlayer> MediaPlayer1;

private:
    // A failure the player found after open: handled like a refused open.
    void videoFailed(const QString &text);

    TMainForm &m_form;
    // What the last StartVideo changed, to undo when its video fails late.
    int m_playXBefore = 0;
    int m_pauseXBefore = 0;
    bool m_startedSoundey = false;
};
