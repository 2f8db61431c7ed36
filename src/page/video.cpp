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
    panel = new ClickLabel(window);
    panel->setGeometry(164, 62, 320, 240);
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, Qt::black);
    panel->setPalette(pal);
    panel->setCursor(Qt::ArrowCursor);
    panel->hide();
}

void Video::connectControls()
{
    player = CreateMediaPlayer();
    player->setDisplay(panel);
    player->OnError = [this](const QString &text) { videoFailed(text); };
    QObject::connect(panel, &ClickLabel::clicked, panel, [this] { panelPressed(); });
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
    if (m_playing) player->stop();
    const QString file = VideoFile(name);
    if (name == kNone || !DiscPath::fileExists(file)) {
        // A video that was playing stays stopped in the panel.
        markStopped();
        return;
    }
    m_playing = true;
    emit events.started();
    player->close();
    try {
        player->open(file);
    } catch (...) {
        markFailed();
        throw;
    }
    player->play();

    panel->move(kVideoPanelX, panel->y());
    panel->show();

    Scene &scene = m_scene;
    m_playXBefore = scene.PlayControl.X;
    m_pauseXBefore = scene.PauseControl.X;
    scene.showPauseControl();
}

void Video::StopVideo()
{
    if (!m_playing) return;
    stopAndParkPanel();
    markStopped();
    m_scene.showPlayControl();
    player->close();
    panel->update();
}

void Video::stopAndParkPanel()
{
    player->stop();
    panel->hide();
    panel->move(kVideoPanelParkedX, panel->y());
}

void Video::parkPanel()
{
    if (panel->x() != kVideoPanelParkedX) panel->move(kVideoPanelParkedX, panel->y());
}

bool Video::panelShown() const
{
    return !panel->isHidden();
}

void Video::closeAndHide()
{
    if (player->hasFile() && m_playing) {
        player->stop();
        player->close();
    }
    panel->hide();
    markStopped();
}

void Video::stopInPlace()
{
    if (!m_playing) return;
    player->stop();
    markStopped();
}

void Video::closeForExit()
{
    if (!m_playing) return;
    player->stop();
    player->close();
    // No device is open any more: a second close finds nothing to stop.
    markStopped();
}

void Video::panelPressed()
{
    // The video and its page go together; the panel keeps its place.
    emit events.panelClicked();
}

void Video::playPressed()
{
    Scene &scene = m_scene;
    const QByteArray &movie = m_page.FeatureMovie;
    if (movie != kNone && scene.FeaturePicture.X >= kPageOpenX && !m_playing) {
        StartVideo(movie);
    } else if (m_playing) {
        player->play();
        scene.showPauseControl();
    }
}

void Video::pausePressed()
{
    Scene &scene = m_scene;
    scene.showPlayControl();
    scene.RewControl.X = scene.PagePanel.X + kRewOffset;
    // A video that has ended is neither playing nor paused: nothing more.
    if (m_playing) player->pauseOrResume();
}

void Video::rewPressed()
{
    if (!m_playing) return;
    stopAndParkPanel();
    StopVideo();
    // Pause stays shown although nothing plays; pressing it shows play.
    m_scene.showPauseControl();
    m_page.LoadPageText("init");
}

void Video::ffwPressed()
{
    if (!m_playing) return;
    Scene &scene = m_scene;
    scene.showPauseControl();
    scene.RewControl.X = scene.PagePanel.X + kRewOffset;
    player->step();
    player->play();
}

void Video::videoFailed(const QString &text)
{
    // The player has closed the device already. The state goes back to what a
    // refused open leaves: no video, the panel hidden, the controls as they
    // were before the start.
    markFailed();
    panel->hide();
    Scene &scene = m_scene;
    scene.PlayControl.X = m_playXBefore;
    scene.PauseControl.X = m_pauseXBefore;
    ReportError(text);
}
