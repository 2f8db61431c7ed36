/*
 * Drives one media player and keeps the scene's controls in step with it. m_playing is the central
 * state: StartVideo sets it, markStopped and markFailed clear it and tell the listeners, and most
 * operations do nothing without it. Controls are hidden by moving them to kHiddenX and shown at an
 * offset from the page panel, so they follow the panel's current position. createPanel must run
 * before connectControls, which hands the panel to the player.
 */
#include "page/video.h"

#include "data/discfiles.h"
#include "page/pagetext.h"
#include "platform/base/text.h"
#include "platform/desktop/errorreporter.h"
#include "platform/disc/discpath.h"
#include "platform/draw/clicks.h"
#include "scene/pagelayout.h"
#include "scene/scene.h"

Video::Video(Scene &scene, PageText &page) : m_scene(scene), m_page(page) {}

Video::~Video() = default;

void Video::createPanel(QWidget *window)
{
    videopanel = new ClickLabel(window);
    videopanel->setGeometry(164, 62, 320, 240);
    videopanel->setAutoFillBackground(true);
    QPalette pal = videopanel->palette();
    pal.setColor(QPalette::Window, Qt::black);
    videopanel->setPalette(pal);
    videopanel->setCursor(Qt::ArrowCursor);
    videopanel->hide();
}

void Video::connectControls()
{
    MediaPlayer1 = CreateMediaPlayer();
    MediaPlayer1->setDisplay(videopanel);
    MediaPlayer1->OnError = [this](const QString &text) { videoFailed(text); };
    QObject::connect(videopanel, &ClickLabel::clicked, videopanel, [this] { videopanelClick(); });
}

void Video::markStopped()
{
    // The guard lets the stop paths overlap: stopped() goes out once per start, however many of
    // them run.
    if (!m_playing) return;
    m_playing = false;
    emit events.stopped();
}

void Video::markFailed()
{
    // Cleared before the signal, so a listener that asks VideoPlaying already sees false.
    m_playing = false;
    emit events.failed();
}

void Video::StartVideo(const QByteArray &name)
{
    // Stopped before the file is checked, so even a name that starts nothing ends the current
    // video.
    if (m_playing) MediaPlayer1->stop();
    const QString file = VideoFile(name);
    if (name == kNone || !DiscPath::fileExists(file)) {
        // A video that was playing stays stopped in the panel.
        markStopped();
        return;
    }
    // Set and announced before the open, so other sound can make way before the player takes the
    // file.
    m_playing = true;
    emit events.started();
    MediaPlayer1->close();
    try {
        MediaPlayer1->open(file);
    } catch (...) {
        // Neither the panel nor the controls have been touched yet, so clearing the state is
        // enough before the error goes on to the caller.
        markFailed();
        throw;
    }
    MediaPlayer1->play();

    videopanel->move(kVideoPanelX, videopanel->y());
    videopanel->show();

    Scene &scene = m_scene;
    // Must be read before the two lines below overwrite them; videoFailed puts these positions
    // back.
    m_playXBefore = scene.PlayControl.X;
    m_pauseXBefore = scene.PauseControl.X;
    scene.PlayControl.X = kHiddenX;
    scene.PauseControl.X = scene.PagePanel.X + kPauseOffset;
}

void Video::StopVideo()
{
    if (!m_playing) return;
    stopAndParkPanel();
    markStopped();
    Scene &scene = m_scene;
    scene.PauseControl.X = kHiddenX;
    scene.PlayControl.X = scene.PagePanel.X + kPlayOffset;
    MediaPlayer1->close();
    videopanel->update();
}

void Video::stopAndParkPanel()
{
    MediaPlayer1->stop();
    videopanel->hide();
    videopanel->move(kVideoPanelParkedX, videopanel->y());
}

void Video::parkPanel()
{
    // Skips the move when the panel is already parked, so repeated calls cost nothing.
    if (videopanel->x() != kVideoPanelParkedX)
        videopanel->move(kVideoPanelParkedX, videopanel->y());
}

bool Video::panelShown() const
{
    // isHidden() tells whether the panel itself was hidden, so a minimised or covered window
    // doesn't change the answer.
    return !videopanel->isHidden();
}

void Video::closeAndHide()
{
    if (MediaPlayer1->hasFile() && m_playing) {
        MediaPlayer1->stop();
        MediaPlayer1->close();
    }
    // Hidden even when nothing plays, since stopInPlace can leave a stopped picture in the panel.
    videopanel->hide();
    markStopped();
}

void Video::stopInPlace()
{
    if (!m_playing) return;
    // The file is not closed here, which is what separates this from closeForExit.
    MediaPlayer1->stop();
    markStopped();
}

void Video::closeForExit()
{
    if (!m_playing) return;
    MediaPlayer1->stop();
    MediaPlayer1->close();
    // No device is open any more: a second close finds nothing to stop.
    markStopped();
}

void Video::videopanelClick()
{
    // The video and its page go together; the panel keeps its place.
    emit events.panelClicked();
}

void Video::playPressed()
{
    Scene &scene = m_scene;
    const QByteArray &movie = m_page.FeatureMovie;
    // A start needs a movie, a page that has slided fully in and no current video. With a video
    // current, the press plays on from where it is and never reopens the file.
    if (movie != kNone && scene.FeaturePicture.X >= kPageOpenX && !m_playing) {
        StartVideo(movie);
    } else if (m_playing) {
        scene.PlayControl.X = kHiddenX;
        MediaPlayer1->play();
        scene.PauseControl.X = scene.PagePanel.X + kPauseOffset;
    }
}

void Video::pausePressed()
{
    Scene &scene = m_scene;
    scene.PauseControl.X = kHiddenX;
    scene.RewControl.X = scene.PagePanel.X + kRewOffset;
    scene.PlayControl.X = scene.PagePanel.X + kPlayOffset;
    // A video that has ended is neither playing nor paused: nothing more.
    if (m_playing) MediaPlayer1->pauseOrResume();
}

void Video::rewPressed()
{
    if (!m_playing) return;
    // Leaves m_playing set, so the guard in StopVideo still passes and the file gets closed.
    stopAndParkPanel();
    StopVideo();
    // Pause stays shown although nothing plays; pressing it shows play.
    Scene &scene = m_scene;
    // Has to follow StopVideo, which has just shown play and hidden pause.
    scene.PlayControl.X = kHiddenX;
    scene.PauseControl.X = scene.PagePanel.X + kPauseOffset;
    m_page.LoadPageText("init");
}

void Video::ffwPressed()
{
    if (!m_playing) return;
    Scene &scene = m_scene;
    scene.PauseControl.X = scene.PagePanel.X + kPauseOffset;
    scene.RewControl.X = scene.PagePanel.X + kRewOffset;
    scene.PlayControl.X = kHiddenX;
    MediaPlayer1->step();
    MediaPlayer1->play();
}

void Video::videoFailed(const QString &text)
{
    // The player has closed the device already. The state goes back to what a
    // refused open leaves: no video, the panel hidden, the controls as they
    // were before the start.
    markFailed();
    videopanel->hide();
    Scene &scene = m_scene;
    scene.PlayControl.X = m_playXBefore;
    scene.PauseControl.X = m_pauseXBefore;
    // Reported last, once flag, panel and controls agree again.
    ReportError(text);
}
