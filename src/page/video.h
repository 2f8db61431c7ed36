#pragma once
// The feature video shown in the page's video panel: starting and stopping it,
// the click on its picture, and what the page's play, pause, rew and ffw
// controls do to it. It announces when a video starts and when it is over, so
// that other sound can make way.
#include "platform/media/mediaplayer.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>

class ClickLabel;
class PageText;
class QWidget;
class Scene;

// What happens to the feature video, for those who make way for it.
class VideoEvents : public QObject {
    Q_OBJECT
signals:
    // A video is about to open and play (also one that follows another).
    void started();
    // The video stopped or was closed: VideoPlaying went false.
    void stopped();
    // The video last started could not be opened, or failed once open.
    void failed();
    // A click on the panel: the video and its page go together.
    void panelClicked();
};

// Its controls are the scene's, and rew reloads the page's text; the panel's
// click is announced through `events` (the page change dismisses the page).
class Video {
public:
    Video(Scene &scene, PageText &page);
    ~Video();
    Video(const Video &) = delete;
    Video &operator=(const Video &) = delete;

    // Makes the hidden panel on the window; with the window's controls.
    void createPanel(QWidget *window);
    // Makes the player, shows its pictures in `panel` and routes the
    // panel's clicks; once the window's controls exist.
    void connectControls();

    // Plays "Database\Video\" + name in the panel. A missing file or "*NONE"
    // starts nothing; a file the player refuses raises its error text after
    // VideoPlaying has been cleared.
    void StartVideo(const QByteArray &name);
    void StopVideo();
    void panelPressed();

    // The page's video controls, one entry each for the main view's presses.
    // play: starts FeatureMovie, or plays on while a video is loaded.
    void playPressed();
    // pause: shows play and rew, then pauses or resumes a loaded video.
    void pausePressed();
    // rew: stops and closes the video and shows the page's description.
    void rewPressed();
    // ffw: steps a tenth of the length forward and plays on.
    void ffwPressed();

    // When the page goes: stops and closes a loaded video, hides the panel
    // and clears VideoPlaying.
    void closeAndHide();
    // On deactivation: stops a playing video; its picture stays in the panel.
    void stopInPlace();
    // When the window closes: stops and closes a playing video.
    void closeForExit();
    // While the page slides out: the panel is parked out of the view.
    void parkPanel();
    // True while the panel is shown.
    bool panelShown() const;

    // True from a start until the video is stopped, closed or fails; a video
    // that has played to its end still counts.
    bool VideoPlaying() const { return m_playing; }

    VideoEvents events;
    std::unique_ptr<MediaPlayer> player;
    // The panel the video's pictures are painted into.
    ClickLabel *panel = nullptr;

private:
    // Stops the player, hides the panel and parks it out of the view.
    void stopAndParkPanel();
    // Clears VideoPlaying, announcing the stop when it was set.
    void markStopped();
    // Clears VideoPlaying and announces the failure.
    void markFailed();
    // A failure the player found after open: handled like a refused open.
    void videoFailed(const QString &text);

    Scene &m_scene;
    PageText &m_page;
    bool m_playing = false;
    // What the last StartVideo changed, to undo when its video fails late.
    int m_playXBefore = 0;
    int m_pauseXBefore = 0;
};
