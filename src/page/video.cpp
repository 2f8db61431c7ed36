#include "page/video.h"

#include "app/mainform.h"
#include "platform/discpath.h"
#include "platform/errorreporter.h"
#include "platform/text.h"
#include "platform/timers.h"

namespace {

constexpr int kHidden = -100;
// Where the panel stands while a video is shown, and where it is parked.
constexpr int kPanelLeft = 162;
constexpr int kPanelParked = -700;
// Offsets of the video controls from the page window.
constexpr int kPlayOffset = 219;
constexpr int kPauseOffset = 218;
constexpr int kRewOffset = 176;
// The feature picture counts as in place from here on.
constexpr int kPictureInPlace = 30;

const QByteArray kNone = "*NONE";

} // namespace

Video::Video(TMainForm &form) : m_form(form) {}

Video::~Video() = default;

void Video::connectControls()
{
    MediaPlayer1 = CreateMediaPlayer();
    MediaPlayer1->setDisplay(m_form.videopanel);
    MediaPlayer1->OnError = [this](const QString &text) { videoFailed(text); };
    QObject::connect(m_form.videopanel, &ClickLabel::clicked, m_form.videopanel,
                     [this] { videopanelClick(); });
}

void Video::StartVideo(const QByteArray &name)
{
    if (VideoPlaying) MediaPlayer1->stop();
    const QString file = QStringLiteral("Database\\Video\\") + fromCp1252(name);
    if (name == kNone || !DiscPath::fileExists(file)) {
        // A video that was playing stays stopped in the panel.
        VideoPlaying = false;
        return;
    }
    m_form.music.StopMusic();
    VideoPlaying = true;
    MediaPlayer1->close();
    try {
        MediaPlayer1->open(file);
    } catch (...) {
        VideoPlaying = false;
        throw;
    }
    MediaPlayer1->play();

    QWidget *panel = m_form.videopanel;
    panel->move(kPanelLeft, panel->y());
    panel->show();

    Scene &scene = m_form.scene;
    m_playXBefore = scene.PlayControl.X;
    m_pauseXBefore = scene.PauseControl.X;
    scene.PlayControl.X = kHidden;
    scene.PauseControl.X = scene.PagePanel.X + kPauseOffset;

    // The poll brings the music back once VideoPlaying is cleared.
    m_startedSoundey = !m_form.music.soundey.isActive();
    EnableTimer(m_form.music.soundey);
}

void Video::StopVideo()
{
    if (!VideoPlaying) return;
    MediaPlayer1->stop();
    QWidget *panel = m_form.videopanel;
    panel->hide();
    panel->move(kPanelParked, panel->y());
    VideoPlaying = false;
    Scene &scene = m_form.scene;
    scene.PauseControl.X = kHidden;
    scene.PlayControl.X = scene.PagePanel.X + kPlayOffset;
    MediaPlayer1->close();
    panel->update();
}

void Video::closeAndHide()
{
    if (MediaPlayer1->hasFile() && VideoPlaying) {
        MediaPlayer1->stop();
        MediaPlayer1->close();
    }
    m_form.videopanel->hide();
}

void Video::videopanelClick()
{
    // The video and its page go together; the panel keeps its place.
    m_form.pageTimers.dismissPage();
}

void Video::playPressed()
{
    Scene &scene = m_form.scene;
    const QByteArray &movie = m_form.page.FeatureMovie;
    if (movie != kNone && scene.FeaturePicture.X >= kPictureInPlace && !VideoPlaying) {
        StartVideo(movie);
    } else if (VideoPlaying) {
        scene.PlayControl.X = kHidden;
        MediaPlayer1->play();
        scene.PauseControl.X = scene.PagePanel.X + kPauseOffset;
    }
}

void Video::pausePressed()
{
    Scene &scene = m_form.scene;
    scene.PauseControl.X = kHidden;
    scene.RewControl.X = scene.PagePanel.X + kRewOffset;
    scene.PlayControl.X = scene.PagePanel.X + kPlayOffset;
    // A video that has ended is neither playing nor paused: nothing more.
    if (VideoPlaying) MediaPlayer1->pauseOrResume();
}

void Video::rewPressed()
{
    if (!VideoPlaying) return;
    MediaPlayer1->stop();
    QWidget *panel = m_form.videopanel;
    panel->hide();
    panel->move(kPanelParked, panel->y());
    StopVideo();
    VideoPlaying = false;
    // Pause stays shown although nothing plays; pressing it shows play.
    Scene &scene = m_form.scene;
    scene.PlayControl.X = kHidden;
    scene.PauseControl.X = scene.PagePanel.X + kPauseOffset;
    m_form.page.LoadPageText("init");
}

void Video::ffwPressed()
{
    if (!VideoPlaying) return;
    Scene &scene = m_form.scene;
    scene.PauseControl.X = scene.PagePanel.X + kPauseOffset;
    scene.RewControl.X = scene.PagePanel.X + kRewOffset;
    scene.PlayControl.X = kHidden;
    MediaPlayer1->step();
    MediaPlayer1->play();
}

void Video::videoFailed(const QString &text)
{
    // The player has closed the device already. The state goes back to what a
    // refused open leaves: no video, the panel hidden, the controls and the
    // music poll as they were before the start.
    VideoPlaying = false;
    m_form.videopanel->hide();
    Scene &scene = m_form.scene;
    scene.PlayControl.X = m_playXBefore;
    scene.PauseControl.X = m_pauseXBefore;
    if (m_startedSoundey) m_form.music.soundey.stop();
    m_startedSoundey = false;
    ReportError(text);
}
