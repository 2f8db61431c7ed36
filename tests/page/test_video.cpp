// SPDX-License-Identifier: GPL-2.0-or-later
// The feature video: its rules with the recording player, then the real
// player on videos made by ffmpeg and on the sample disc's own videos.
#include "app/splashwindow.h"
#include "app/windowset.h"
#include "common/fakemediaplayer.h"
#include "common/fakesound.h"
#include "common/privatetimer.h"
#include "common/recordingreporter.h"
#include "common/scenefiles.h"
#include "common/stripfixture.h"
#include "common/testpaths.h"
#include "sound/musicoutput.h"

#include <QProcess>
#include <QStandardPaths>
#include <QtTest>
#include <sys/stat.h>

using Mode = MediaPlayer::Mode;

namespace {

// Rig gives this X to both the page panel and the feature picture. controlsWithoutAVideo moves
// only the picture, to 29, to show that play then starts nothing, so the two values must stay
// different.
constexpr int kPageX = 33;

// The disc's three videos of feature 0, and a page that stands open with its
// description shown, its video controls placed and the music playing. The
// player records what is done to it.
struct Rig {
    Rig()
    {
        // The control files are written before windows.create, so the main window finds them on
        // the disc whenever it reads them. CDMUSIC is on because the tests judge a video also by
        // what it does to the running music.
        disc.writeLines("Engine/Control/Default.txt", {"*CDMUSIC", "yes", "*USEGRID", "no"});
        disc.writeLines("Engine/Control/Ctr.txt", {"*spritecount", "1"});
        disc.writeLines("Database/Control/featur0.txt",
                        featureFile("Cinema",
                                    {{"*FeatureImage", "pic.bmp"},
                                     {"*FeatureMovie", "feature.avi"},
                                     {"*InterviewMoviePath", "talk.avi"},
                                     {"*AVMoviePath", "av.avi"}},
                                    {"*FeatureTextBegin", "The description", "*FeatureTextEnd",
                                     "*InterviewsTextBegin", "The interview", "*InterviewsTextEnd",
                                     "*AVTextBegin", "The AV movie", "*AVTextEnd"}));
        // The content is only a placeholder. The recording player decodes nothing, so for the Rig
        // tests it is enough that a regular file of that name exists.
        for (const char *name : {"feature.avi", "talk.avi", "av.avi"})
            disc.write(QStringLiteral("Database/Video/") + name, "a video");
        writeSceneFiles();
        windows.create(false);
        form = windows.main;

        form->page.featureFile.LoadLines("Database\\Control\\featur0.txt");
        form->page.LoadPageData(true);
        Scene &scene = form->scene;
        scene.PagePanel.X = scene.FeaturePicture.X = kPageX;
        // The page is put into its open state by hand instead of sliding in.
        // panelClickDismissesThePage relies on both flags being true here, since it checks that
        // dismissing the page turns them off.
        form->pageChange.pageOpen = form->pageChange.spritesAway = true;
        form->frameLoop.slide.placeVideoControls();
        form->page.LoadPageText("init");
        form->pageChange.showText();

        form->resume();
        // Ends the start delay of the music directly, so no test has to wait for it. The music
        // must be playing at this point, or the later checks that a video silences it would prove
        // nothing.
        form->music.startDelayEnded();
        QVERIFY(musicPlaying());
        // Building the page and starting the music leave entries in the recorders. They are
        // emptied last, so that the first take() in a test returns only what that test caused.
        reporter.messages.clear();
        media.take();
        sound.take();
    }

    bool musicPlaying() const
    {
        // The output may have no stream at all, which counts as not playing.
        const SoundStream *stream = windows.musicOutput->stream.get();
        return stream && stream->isPlaying();
    }
    MediaPlayer &player() const { return *form->video.player; }
    QWidget *panel() const { return form->video.panel; }
    // Play, pause and rew as X offsets from the page (or -100, hidden).
    QList<int> controls() const
    {
        const Scene &s = form->scene;
        // The hidden value is compared before the page is subtracted. With the page at 33, a
        // control at 252 reads as 219, while a hidden one stays -100 instead of becoming -133.
        const auto at = [&](int x) { return x == -100 ? -100 : x - s.PagePanel.X; };
        return {at(s.PlayControl.X), at(s.PauseControl.X), at(s.RewControl.X)};
    }
    QString text() const { return form->page.pageTextBox->toPlainText(); }

    // The order of these members matters: they are built from top to bottom and destroyed from
    // bottom to top. The reporter, the disc and the fakes therefore exist before the windows and
    // outlive them. form only points at the main window that windows made.
    RecordingReporter reporter;
    FixtureDisc disc;
    FakeSound sound;
    FakeMedia media;
    WindowSet windows;
    MainWindow *form = nullptr;
};

// The order is play, pause, rew, as controls() returns them. Play and pause take turns, one of
// them being at -100, while rew stays at 176 in both states.
const QList<int> kPlayShown{219, -100, 176};
const QList<int> kPauseShown{-100, 218, 176};

// The two entries that a successful start leaves in the recording player. The name must be in the
// letter case the caller used: starting AV.Avi records "open Database\Video\AV.Avi", although the
// file on the disc is av.avi.
QStringList opened(const QString &name)
{
    return {QStringLiteral("open Database\\Video\\") + name, QStringLiteral("play")};
}

// Runs what a press or a timer would run; a raised error is reported.
bool guarded(const std::function<void()> &handler)
{
    // The result is false when the handler raised an error, and the error's text then stands in
    // the reporter. Tests of a refused open check for false; the others use true as proof that
    // nothing was raised.
    return RunGuarded(handler);
}

// Lit pixels of a picture, every fourth in each direction.
int litPixels(const QImage &image)
{
    // Sampling keeps the repeated grabs cheap. A 160x120 picture gives 40 x 30 = 1200 samples, so
    // the callers' limit of more than 100 is met well before the whole picture is lit.
    int count = 0;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            count += isLit(image.pixel(x, y));
    return count;
}

// Makes a video of a plain colour with a tone, as on the sample disc.
void makeVideo(const QString &file, const QString &colour, const QString &size, int seconds)
{
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    QVERIFY2(!ffmpeg.isEmpty(), "ffmpeg is not installed (scripts/deps.sh)");
    // ffmpeg does not create missing folders, so the target folder has to exist first.
    QDir().mkpath(QFileInfo(file).absolutePath());
    const QString length = QString::number(seconds);
    // The colour and the tone are two separate generated inputs of the same duration, and
    // -shortest ends the file with the shorter one. At 15 frames a second, a length of 3 gives 45
    // frames. -y overwrites an existing file, since nobody is there to answer a prompt.
    const int rc = QProcess::execute(
        ffmpeg, {"-v", "error", "-y", "-f", "lavfi", "-i",
                 QStringLiteral("color=c=%1:size=%2:rate=15:duration=%3").arg(colour, size, length),
                 "-f", "lavfi", "-i", "sine=frequency=440:duration=" + length, "-c:v", "mjpeg",
                 "-q:v", "5", "-c:a", "pcm_s16le", "-shortest", file});
    QCOMPARE(rc, 0);
}

} // namespace

// Qt Test runs the private slots in the order declared here and calls a test once for each row of
// its _data slot. Each run builds its own window, so no test depends on what another left behind.
// The slots after the blank line use the real player and therefore wait with time limits.
class TestVideo : public QObject {
    Q_OBJECT
private slots:
    void startVideo_data();
    void startVideo();
    void noFileLeavesTheStoppedVideo();
    void avMovieWhileTheInterviewPlays();
    void playAfterPauseAndStep();
    void controlsWithoutAVideo_data();
    void controlsWithoutAVideo();
    void rewStopsAndShowsTheDescription();
    void finishedVideoKeepsTheMusicOff();
    void panelClickDismissesThePage();
    void deactivationThenPlayStartsTheFeatureMovie();
    void stopVideoWithNothingPlaying();
    void refusedOpen();
    void lateFailure_data();
    void lateFailure();
    void tabEntryClosesTheVideo_data();
    void tabEntryClosesTheVideo();
    void closingStopsTheVideo_data();
    void closingStopsTheVideo();
    void everyEndIsAnnouncedOnce_data();
    void everyEndIsAnnouncedOnce();

    void realPlayerShowsFramesAndStopKeepsThePosition();
    void realPlayerRefusesBrokenFiles_data();
    void realPlayerRefusesBrokenFiles();
    void sampleDiscVideos_data();
    void sampleDiscVideos();
};

void TestVideo::startVideo_data()
{
    // A name counts as a video only if it leads to a regular file, whatever its letter case. All
    // other rows must be turned down quietly: no error box, no call to the player and no break in
    // the music.
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("plays");
    QTest::newRow("video on the disc") << QByteArray("av.avi") << true;
    QTest::newRow("name in another letter case") << QByteArray("AV.Avi") << true;
    QTest::newRow("*NONE") << QByteArray("*NONE") << false;
    QTest::newRow("missing file") << QByteArray("gone.avi") << false;
    QTest::newRow("empty name: the folder") << QByteArray() << false;
    QTest::newRow("a folder") << QByteArray("folder.avi") << false;
    QTest::newRow("a FIFO") << QByteArray("fifo.avi") << false;
}

void TestVideo::startVideo()
{
    QFETCH(QByteArray, name);
    QFETCH(bool, plays);
    Rig rig;
    QDir().mkpath("Database/Video/folder.avi");
    // Opening a FIFO for reading blocks until somebody writes to it, so a player that tried it
    // could hang the program. That is why this row expects no open at all.
    QCOMPARE(mkfifo("Database/Video/fifo.avi", 0600), 0);
    // The folder and the FIFO were made after the window was set up, so cached look-ups are
    // dropped before the names are resolved.
    DiscPath::clearCache();

    rig.form->video.StartVideo(name);
    QCOMPARE(rig.form->video.VideoPlaying(), plays);
    QVERIFY(rig.reporter.messages.isEmpty());
    if (!plays) {
        // Nothing starts and the music goes on.
        QCOMPARE(rig.media.take(), QStringList());
        QVERIFY(rig.panel()->isHidden());
        QCOMPARE(rig.controls(), kPlayShown);
        QVERIFY(rig.musicPlaying());
        QVERIFY(!privateTimer(rig.form->music, "musicResumePoll").isActive());
        return;
    }
    QCOMPARE(rig.media.take(), opened(QString::fromLatin1(name)));
    QCOMPARE(rig.player().mode(), Mode::Playing);
    QVERIFY(!rig.panel()->isHidden());
    QCOMPARE(rig.panel()->geometry(), QRect(162, 62, 320, 240));
    QCOMPARE(rig.controls(), kPauseShown);
    QVERIFY(!rig.musicPlaying());
    // This poll is what brings the music back once no video plays. The tests call resumePollTick
    // themselves instead of waiting for the timer.
    QVERIFY(privateTimer(rig.form->music, "musicResumePoll").isActive());
}

void TestVideo::noFileLeavesTheStoppedVideo()
{
    Rig rig;
    // Action 4 plays the interview movie and action 6 the AV movie, each with its own text. The
    // tests below use the same two numbers.
    rig.form->pageActions.RunAction(4);
    rig.media.take();
    rig.form->video.StartVideo("*NONE");
    // The running video is stopped, not closed, and stays in the panel.
    QCOMPARE(rig.media.take(), QStringList{"stop"});
    QCOMPARE(rig.player().mode(), Mode::Stopped);
    QVERIFY(!rig.form->video.VideoPlaying());
    QVERIFY(!rig.panel()->isHidden());
    // The poll brings the music back.
    rig.form->music.resumePollTick();
    QVERIFY(rig.musicPlaying());
}

void TestVideo::avMovieWhileTheInterviewPlays()
{
    Rig rig;
    rig.form->pageActions.RunAction(4);
    QCOMPARE(rig.media.take(), opened("talk.avi"));
    QCOMPARE(rig.text(), QStringLiteral("The interview"));
    // Starting the video stops the music and sets it back to its beginning.
    QCOMPARE(rig.sound.take(), (QStringList{"stop", "seek 0"}));

    // A change of video stops and closes the old one before the new one is opened. The recorded
    // order proves that two videos are never open together here.
    rig.form->pageActions.RunAction(6);
    QCOMPARE(rig.media.take(), (QStringList{"stop", "close"} + opened("av.avi")));
    QCOMPARE(rig.text(), QStringLiteral("The AV movie"));
    QVERIFY(rig.form->video.VideoPlaying());
    QCOMPARE(rig.panel()->pos(), QPoint(162, 62));
    // The music stays stopped while one video follows the other.
    QCOMPARE(rig.sound.take(), QStringList());
    // A tick during a video must neither start the music nor end the poll, because the poll is
    // still needed when this second video stops.
    rig.form->music.resumePollTick();
    QVERIFY(!rig.musicPlaying());
    QVERIFY(privateTimer(rig.form->music, "musicResumePoll").isActive());
}

void TestVideo::playAfterPauseAndStep()
{
    Rig rig;
    Video &video = rig.form->video;
    video.playPressed();
    QCOMPARE(rig.media.take(), opened("feature.avi"));

    // A step moves the video on by a tenth of its length and then plays, so pressing it leaves the
    // pause control showing.
    video.ffwPressed();
    QCOMPARE(rig.media.take(), (QStringList{"step", "play"}));
    QCOMPARE(rig.player().position(), rig.media.record.length / 10);
    QCOMPARE(rig.controls(), kPauseShown);

    video.pausePressed();
    QCOMPARE(rig.media.take(), QStringList{"pauseOrResume"});
    QCOMPARE(rig.player().mode(), Mode::Paused);
    QCOMPARE(rig.controls(), kPlayShown);

    // Play goes on from the paused position.
    video.playPressed();
    // Only play is recorded, with no open before it: a paused video is continued on the device
    // that is already open. Opening it again would lose the position checked below.
    QCOMPARE(rig.media.take(), QStringList{"play"});
    QCOMPARE(rig.player().mode(), Mode::Playing);
    QCOMPARE(rig.player().position(), rig.media.record.length / 10);
    QCOMPARE(rig.controls(), kPauseShown);

    // Pause twice: paused, then playing again.
    video.pausePressed();
    video.pausePressed();
    QCOMPARE(rig.player().mode(), Mode::Playing);
    QVERIFY(video.VideoPlaying());
}

void TestVideo::controlsWithoutAVideo_data()
{
    QTest::addColumn<QString>("press");
    QTest::addColumn<QByteArray>("movie");
    QTest::addColumn<int>("pictureX");
    QTest::addColumn<QList<int>>("controls");
    // Rew is expected at -100 because the test hides it before the press, not because a page
    // without a video hides it.
    const QList<int> untouched{219, -100, -100};
    QTest::newRow("play, no feature movie") << "play" << QByteArray("*NONE") << kPageX << untouched;
    QTest::newRow("play, picture not in place")
        << "play" << QByteArray("feature.avi") << 29 << untouched;
    // Pause still shows play and rew; rew and ffw do nothing.
    QTest::newRow("pause") << "pause" << QByteArray("feature.avi") << kPageX << kPlayShown;
    QTest::newRow("rew") << "rew" << QByteArray("feature.avi") << kPageX << untouched;
    QTest::newRow("ffw") << "ffw" << QByteArray("feature.avi") << kPageX << untouched;
}

void TestVideo::controlsWithoutAVideo()
{
    QFETCH(QString, press);
    QFETCH(QByteArray, movie);
    QFETCH(int, pictureX);
    QFETCH(QList<int>, controls);
    Rig rig;
    Video &video = rig.form->video;
    // The movie name and the picture position are changed after the page was loaded, so each row
    // differs from a normal open page in one point only.
    rig.form->page.FeatureMovie = movie;
    rig.form->scene.FeaturePicture.X = pictureX;
    // Rew hidden first, so that pause visibly shows it.
    rig.form->scene.RewControl.X = -100;
    const QMap<QString, std::function<void()>> presses{{"play", [&] { video.playPressed(); }},
                                                       {"pause", [&] { video.pausePressed(); }},
                                                       {"rew", [&] { video.rewPressed(); }},
                                                       {"ffw", [&] { video.ffwPressed(); }}};
    QVERIFY(guarded(presses[press]));
    QCOMPARE(rig.media.take(), QStringList());
    QVERIFY(!video.VideoPlaying());
    QCOMPARE(rig.controls(), controls);
    QVERIFY(rig.musicPlaying());
    QVERIFY(rig.reporter.messages.isEmpty());
}

void TestVideo::rewStopsAndShowsTheDescription()
{
    Rig rig;
    Video &video = rig.form->video;
    rig.form->pageActions.RunAction(6);
    QCOMPARE(rig.text(), QStringLiteral("The AV movie"));
    rig.media.take();

    video.rewPressed();
    // Rew stops the device itself, and the closing that follows stops it once more. The second
    // stop is harmless to the listeners: everyEndIsAnnouncedOnce checks that rew still announces a
    // single end.
    QCOMPARE(rig.media.take(), (QStringList{"stop", "stop", "close"}));
    QVERIFY(!video.VideoPlaying());
    QVERIFY(rig.panel()->isHidden());
    // Rew also moves the hidden panel off the screen, whereas a click on the panel hides it and
    // leaves it at 162.
    QCOMPARE(rig.panel()->x(), -700);
    QCOMPARE(rig.text(), QStringLiteral("The description"));
    // Pause shows although nothing plays; a press on it shows play again.
    QCOMPARE(rig.controls(), kPauseShown);
    video.pausePressed();
    QCOMPARE(rig.controls(), kPlayShown);
    QCOMPARE(rig.media.take(), QStringList());

    rig.form->music.resumePollTick();
    QVERIFY(rig.musicPlaying());
}

void TestVideo::finishedVideoKeepsTheMusicOff()
{
    Rig rig;
    Video &video = rig.form->video;
    rig.form->pageActions.RunAction(6);
    rig.media.last->finish();
    rig.media.take();

    // A video that ran to its end still counts as playing, although the device itself is in the
    // Stopped mode. VideoPlaying must therefore not be replaced by a look at the device's mode, or
    // the music would return while the last picture still stands in the panel.
    QVERIFY(video.VideoPlaying());
    rig.form->music.resumePollTick();
    QVERIFY(!rig.musicPlaying());
    QVERIFY(privateTimer(rig.form->music, "musicResumePoll").isActive());
    QVERIFY(!rig.panel()->isHidden());

    // Pause only swaps the pictures: the device neither plays nor pauses.
    video.pausePressed();
    QCOMPARE(rig.player().mode(), Mode::Stopped);
    QCOMPARE(rig.controls(), kPlayShown);
    // Play plays the video again from the start.
    video.playPressed();
    // The pauseOrResume entry comes from the pause press above, which reached the device without
    // effect. Play then needs no new open, because the finished video was never closed.
    QCOMPARE(rig.media.take(), (QStringList{"pauseOrResume", "play"}));
    QCOMPARE(rig.player().mode(), Mode::Playing);
    QCOMPARE(rig.player().position(), 0);

    // Only this explicit stop ends the finished video, so the next tick may start the music and
    // switch the poll off.
    video.StopVideo();
    QCOMPARE(rig.media.take(), (QStringList{"stop", "close"}));
    QCOMPARE(rig.controls(), kPlayShown);
    rig.form->music.resumePollTick();
    QVERIFY(rig.musicPlaying());
    QVERIFY(!privateTimer(rig.form->music, "musicResumePoll").isActive());
}

void TestVideo::panelClickDismissesThePage()
{
    Rig rig;
    rig.form->pageActions.RunAction(6);
    rig.media.take();
    QVERIFY(!rig.form->page.pageTextBox->isHidden());

    // A real mouse event is sent, which also tests that the panel passes clicks on.
    // everyEndIsAnnouncedOnce calls the handler directly.
    QTest::mouseClick(rig.panel(), Qt::LeftButton, {}, QPoint(100, 100));
    QCOMPARE(rig.media.take(), (QStringList{"stop", "close"}));
    QVERIFY(!rig.form->video.VideoPlaying());
    QVERIFY(rig.panel()->isHidden());
    QCOMPARE(rig.panel()->x(), 162);
    QVERIFY(rig.form->page.pageTextBox->isHidden());
    QCOMPARE(rig.text(), QString());
    QCOMPARE(rig.form->page.textLines.LineCount(), 0);
    // The page slides out and the sprites come back.
    const PageChange &change = rig.form->pageChange;
    QVERIFY(change.pageClosing);
    QVERIFY(!change.pageOpen);
    QVERIFY(!change.spritesAway);
    QVERIFY(!rig.form->page.textLoaded);
    rig.form->music.resumePollTick();
    QVERIFY(rig.musicPlaying());
}

void TestVideo::deactivationThenPlayStartsTheFeatureMovie()
{
    Rig rig;
    Video &video = rig.form->video;
    rig.form->pageActions.RunAction(6);
    // Moves the position away from 0, so that the position of 0 at the end proves a fresh start
    // and not a video that never moved.
    rig.media.last->step();
    rig.media.take();
    rig.sound.take();

    rig.form->pause();
    // Deactivation stops the video but leaves it open, with its panel in place. The close is made
    // up for by the next start, which is why the list after playPressed begins with close.
    QCOMPARE(rig.media.take(), QStringList{"stop"});
    QCOMPARE(rig.sound.take(), QStringList());
    QVERIFY(!video.VideoPlaying());
    QCOMPARE(rig.player().mode(), Mode::Stopped);
    QVERIFY(!rig.panel()->isHidden());
    QCOMPARE(rig.panel()->x(), 162);

    // Play reopens the feature's own video from its start.
    rig.form->resume();
    video.playPressed();
    QCOMPARE(rig.media.take(), (QStringList{"close"} + opened("feature.avi")));
    QCOMPARE(rig.player().position(), 0);
    QVERIFY(video.VideoPlaying());
    QCOMPARE(rig.controls(), kPauseShown);
}

void TestVideo::stopVideoWithNothingPlaying()
{
    Rig rig;
    // StopVideo acts only while VideoPlaying is true. With no video open it touches no device, and
    // a video already stopped by deactivation is neither stopped again nor closed.
    rig.form->video.StopVideo();
    QCOMPARE(rig.media.take(), QStringList());
    // A stopped video stays open and in the panel.
    rig.form->pageActions.RunAction(6);
    rig.form->pause();
    rig.media.take();
    rig.form->video.StopVideo();
    QCOMPARE(rig.media.take(), QStringList());
    QCOMPARE(rig.player().mode(), Mode::Stopped);
    QVERIFY(!rig.panel()->isHidden());
}

void TestVideo::refusedOpen()
{
    Rig rig;
    Video &video = rig.form->video;
    // Makes the recording player refuse every open until the text is cleared further down. The
    // error box shows the same text with a full stop added.
    rig.media.record.openError = QStringLiteral("Could not open the video");
    QVERIFY(!guarded([&] { rig.form->pageActions.RunAction(6); }));
    QCOMPARE(rig.reporter.messages, QStringList{"Could not open the video."});
    // Only the attempt is recorded: after a refused open there is no play, and no stop or close
    // either, because no device was opened.
    QCOMPARE(rig.media.take(), QStringList{"open Database\\Video\\av.avi"});
    QVERIFY(!video.VideoPlaying());
    QVERIFY(rig.panel()->isHidden());
    QCOMPARE(rig.controls(), kPlayShown);
    // The music stopped for the video; no poll brings it back.
    QVERIFY(!rig.musicPlaying());
    QVERIFY(!privateTimer(rig.form->music, "musicResumePoll").isActive());

    // Everything else goes on as usual, and touches no device.
    QVERIFY(guarded([&] {
        video.StopVideo();
        video.pausePressed();
        rig.form->pause();
        rig.form->resume();
        rig.form->strip.SelectRow("X00Cinema");
        rig.form->closeForExit();
    }));
    QCOMPARE(rig.media.take(), QStringList());
    QCOMPARE(rig.reporter.messages.size(), 1);

    // A refusal must not leave the player unusable. With the error cleared the next video opens
    // normally, and its list starts with open, as there is nothing old to close.
    rig.media.record.openError.clear();
    QVERIFY(guarded([&] { rig.form->pageActions.RunAction(4); }));
    QCOMPARE(rig.media.take(), opened("talk.avi"));
    QVERIFY(video.VideoPlaying());
    QCOMPARE(rig.reporter.messages.size(), 1);
}

void TestVideo::lateFailure_data()
{
    QTest::addColumn<bool>("pollRunning");
    QTest::addColumn<bool>("pausedFirst");
    QTest::newRow("playing") << false << false;
    QTest::newRow("paused") << false << true;
    // The poll of an earlier video goes on, as after a refused open.
    QTest::newRow("poll of an earlier video") << true << false;
}

void TestVideo::lateFailure()
{
    QFETCH(bool, pollRunning);
    QFETCH(bool, pausedFirst);
    Rig rig;
    Video &video = rig.form->video;
    // The poll is started by hand before the video, to separate two cases. If it was idle, the
    // failure must take back the start made for this video; if it was already running, it must go
    // on. The check below therefore expects exactly the earlier state.
    if (pollRunning) privateTimer(rig.form->music, "musicResumePoll").start();
    rig.form->pageActions.RunAction(6);
    if (pausedFirst) video.pausePressed();
    rig.media.take();

    // Here the open succeeded and the error comes afterwards, outside any guarded call. It must
    // still reach the reporter, once.
    rig.media.last->failLater(QStringLiteral("Could not determine type of stream"));
    QCOMPARE(rig.reporter.messages, QStringList{"Could not determine type of stream."});
    QVERIFY(!video.VideoPlaying());
    QVERIFY(rig.panel()->isHidden());
    QCOMPARE(rig.controls(), kPlayShown);
    QCOMPARE(privateTimer(rig.form->music, "musicResumePoll").isActive(), pollRunning);
    QVERIFY(!rig.musicPlaying());

    // Nothing afterwards reaches for the closed device.
    QVERIFY(guarded([&] {
        video.StopVideo();
        video.playPressed(); // starts the feature movie
        video.StopVideo();
        rig.form->pause();
        rig.form->strip.SelectRow("X00Cinema");
        rig.form->closeForExit();
    }));
    QCOMPARE(rig.reporter.messages.size(), 1);
    // The failed device gets no stop and no close, neither from the failure nor from the StopVideo
    // after it. The closing stop and close belong to the feature movie that playPressed started;
    // the last three calls add nothing.
    QCOMPARE(rig.media.take(), (QStringList{"failure Could not determine type of stream"} +
                                opened("feature.avi") + QStringList{"stop", "close"}));
}

void TestVideo::tabEntryClosesTheVideo_data()
{
    QTest::addColumn<int>("pageX");
    QTest::addColumn<bool>("closes");
    QTest::newRow("page open") << kPageX << true;
    // These two rows fix the limit: with the page at -9 the entry still closes the video, and at
    // -10 it leaves the video playing.
    QTest::newRow("page partly on screen") << -9 << true;
    QTest::newRow("page off screen") << -10 << false;
}

void TestVideo::tabEntryClosesTheVideo()
{
    QFETCH(int, pageX);
    QFETCH(bool, closes);
    Rig rig;
    rig.form->pageActions.RunAction(4);
    rig.media.take();
    // The page is moved only after the video has started, so the position matters for the tab
    // entry alone.
    rig.form->scene.PagePanel.X = pageX;

    rig.form->strip.SelectRow("X00Cinema");
    QCOMPARE(rig.media.take(), (closes ? QStringList{"stop", "close"} : QStringList()));
    QCOMPARE(rig.form->video.VideoPlaying(), !closes);
    QCOMPARE(rig.panel()->isHidden(), closes);
    // The timer that opens the entry's page runs in all three rows, whether or not a video was
    // closed.
    QVERIFY(rig.form->pageChange.openEntryPageTimer().isActive());
}

void TestVideo::closingStopsTheVideo_data()
{
    QTest::addColumn<bool>("splash");
    QTest::addColumn<bool>("playing");
    QTest::newRow("main window, video playing") << false << true;
    QTest::newRow("splash, video playing") << true << true;
    QTest::newRow("main window, video stopped by deactivation") << false << false;
}

void TestVideo::closingStopsTheVideo()
{
    QFETCH(bool, splash);
    QFETCH(bool, playing);
    Rig rig;
    rig.form->pageActions.RunAction(6);
    // A video stopped by deactivation is still open at this point, yet closing the window must
    // record neither a stop nor a close for it.
    if (!playing) rig.form->pause();
    rig.media.take();

    QVERIFY(guarded([&] {
        if (splash)
            rig.windows.splash->close();
        else
            rig.form->closeForExit();
    }));
    QCOMPARE(rig.media.take(), (playing ? QStringList{"stop", "close"} : QStringList()));
    QVERIFY(rig.reporter.messages.isEmpty());
}

void TestVideo::everyEndIsAnnouncedOnce_data()
{
    QTest::addColumn<QString>("end");
    QTest::addColumn<int>("stopped");
    QTest::addColumn<int>("failed");
    // The row names are also the keys of the map in the test, so both lists must be changed
    // together. An end is announced either as stopped or as failed, never as both.
    for (const char *end :
         {"stop", "rew", "no file", "tab entry", "panel click", "deactivation", "window closes"})
        QTest::newRow(end) << end << 1 << 0;
    QTest::newRow("late failure") << "late failure" << 0 << 1;
}

void TestVideo::everyEndIsAnnouncedOnce()
{
    QFETCH(QString, end);
    QFETCH(int, stopped);
    QFETCH(int, failed);
    Rig rig;
    Video &video = rig.form->video;
    // The spies are connected before the video starts, because a spy sees only signals sent after
    // its creation.
    QSignalSpy startedSpy(&video.events, &VideoEvents::started);
    QSignalSpy stoppedSpy(&video.events, &VideoEvents::stopped);
    QSignalSpy failedSpy(&video.events, &VideoEvents::failed);
    rig.form->pageActions.RunAction(6);
    QCOMPARE(startedSpy.size(), 1);

    const QMap<QString, std::function<void()>> ends{
        {"stop", [&] { video.StopVideo(); }},
        {"rew", [&] { video.rewPressed(); }},
        {"no file", [&] { video.StartVideo("*NONE"); }},
        {"tab entry", [&] { rig.form->strip.SelectRow("X00Cinema"); }},
        {"panel click", [&] { video.panelPressed(); }},
        {"deactivation", [&] { rig.form->pause(); }},
        {"window closes", [&] { rig.form->closeForExit(); }},
        {"late failure", [&] { rig.media.last->failLater(QStringLiteral("broken")); }}};
    QVERIFY(guarded(ends[end]));
    QVERIFY(!video.VideoPlaying());
    // Whatever follows with no video playing announces nothing more.
    QVERIFY(guarded([&] {
        video.StopVideo();
        rig.form->strip.SelectRow("X00Cinema");
        rig.form->pause();
        rig.form->closeForExit();
    }));
    QCOMPARE(startedSpy.size(), 1);
    QCOMPARE(stoppedSpy.size(), stopped);
    QCOMPARE(failedSpy.size(), failed);
}

// The real player, through StartVideo: the picture reaches the panel at the
// video's own size, and the stop of a deactivation keeps position and
// picture. The player goes with the window.
void TestVideo::realPlayerShowsFramesAndStopKeepsThePosition()
{
    MainFormFixture form({featureFile("Cinema", {{"*AVMoviePath", "red.avi"}})});
    // The path is relative to the disc folder of the fixture, so the fixture has to exist before
    // the video is made.
    makeVideo("Database/Video/red.avi", "red", "160x120", 3);
    form->page.featureFile.LoadLines("Database\\Control\\featur0.txt");
    form->page.LoadPageData(true);
    Video &video = form->video;

    form->pageActions.RunAction(6);
    QVERIFY(video.VideoPlaying());
    const auto panelPicture = [&] { return form->video.panel->grab().toImage(); };
    // Compression and colour conversion shift the values a little, so red is recognised by limits
    // and not by an exact colour.
    const auto red = [](QRgb p) { return qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60; };
    QTRY_VERIFY_WITH_TIMEOUT(red(panelPicture().pixel(10, 10)), 5000);
    // The point (155, 115) lies just inside a 160x120 picture and (170, 130) just outside it. Red
    // at the first and black at the second prove that the picture starts in the panel's top left
    // corner and is not stretched.
    QVERIFY(red(panelPicture().pixel(155, 115)));
    QVERIFY(isBlack(panelPicture().pixel(170, 130)));
    // The video must be well past its start, or a stop that jumped back to 0 would look the same
    // as one that kept the position.
    QTRY_VERIFY_WITH_TIMEOUT(video.player->position() > 300, 5000);

    form->pause();
    QVERIFY(!video.VideoPlaying());
    QCOMPARE(video.player->mode(), Mode::Stopped);
    const qint64 stoppedAt = video.player->position();
    // Gives a video that was still running time to move on. A small difference is allowed, because
    // the real player may settle slightly after the stop.
    QTest::qWait(400);
    QVERIFY2(qAbs(video.player->position() - stoppedAt) < 100,
             qPrintable(QString::number(video.player->position() - stoppedAt)));
    QVERIFY(red(panelPicture().pixel(10, 10)));
    QVERIFY(form.reporter.messages.isEmpty());

    // The window goes while the device is open; nothing of it is left behind.
    form.form.reset();
    // Lets events that were still queued when the window went be delivered, so that a late error
    // would show up in the reporter.
    QTest::qWait(100);
    QVERIFY(form.reporter.messages.isEmpty());
}

void TestVideo::realPlayerRefusesBrokenFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("text") << QByteArray("This is not a video.\r\n").repeated(50);
    // This content is only a marker. The test replaces it with a copy of the good video whose
    // beginning is overwritten.
    QTest::newRow("video with its headers wiped") << QByteArray("wiped");
}

void TestVideo::realPlayerRefusesBrokenFiles()
{
    QFETCH(QByteArray, content);
    MainFormFixture form({featureFile(
        "Cinema", {{"*AVMoviePath", "broken.avi"}, {"*InterviewMoviePath", "good.avi"}})});
    makeVideo("Database/Video/good.avi", "blue", "160x120", 2);
    if (content == "wiped") {
        QFile good("Database/Video/good.avi");
        QVERIFY(good.open(QIODevice::ReadOnly));
        // The first 512 bytes become zeros and the rest is kept. The file still holds real picture
        // data, but its start no longer tells what it is.
        content = QByteArray(512, '\0') + good.readAll().mid(512);
    }
    form.disc.write("Database/Video/broken.avi", content);
    form->page.featureFile.LoadLines("Database\\Control\\featur0.txt");
    form->page.LoadPageData(true);
    Video &video = form->video;

    // Refused at once or found later: one error box either way.
    guarded([&] { form->pageActions.RunAction(6); });
    QTRY_COMPARE_WITH_TIMEOUT(form.reporter.messages.size(), 1, 5000);
    // Waits on after the first message, to catch a second one for the same file.
    QTest::qWait(300);
    QCOMPARE(form.reporter.messages.size(), 1);
    QVERIFY(!form.reporter.messages[0].isEmpty());
    QVERIFY(!video.VideoPlaying());
    QVERIFY(form->video.panel->isHidden());
    QVERIFY(!privateTimer(form->music, "musicResumePoll").isActive());

    // A good video plays afterwards.
    QVERIFY(guarded([&] { form->pageActions.RunAction(4); }));
    QTRY_VERIFY_WITH_TIMEOUT(litPixels(form->video.panel->grab().toImage()) > 100, 5000);
    QVERIFY(video.VideoPlaying());
    QCOMPARE(form.reporter.messages.size(), 1);
}

// Every video the sample disc names is there and plays in the panel; the
// broken one gives one error box.
void TestVideo::sampleDiscVideos_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("plays");
    const QString root = TestPath("QRAX_SAMPLE_DISC");
    int named = 0;
    for (int n = 0;; ++n) {
        const QString file = root + QStringLiteral("/Database/Control/featur%1.txt").arg(n);
        // The control files are numbered from 0 without gaps, so the first missing number ends the
        // list.
        if (!QFileInfo::exists(file)) break;
        ControlList lines(ControlList::Lenient);
        lines.LoadLines(file);
        for (const char *key : {"*FeatureMovie", "*InterviewMoviePath", "*AVMoviePath"}) {
            const QByteArray name = lines.ValueOf(key);
            if (name == "*NONE") continue;
            ++named;
            QTest::addRow("feature %d %s %s", n, key, name.constData())
                << name << (name != "damaged.avi");
        }
    }
    // Without this check a wrong folder would give a table with few rows or none, and the test
    // would seem to pass without having played the videos.
    QVERIFY(named >= 12);
}

void TestVideo::sampleDiscVideos()
{
    QFETCH(QByteArray, name);
    QFETCH(bool, plays);
    // The reporter is declared before the window, so it is still there while the window is being
    // destroyed.
    RecordingReporter reporter;
    const WorkingFolder disc(TestPath("QRAX_SAMPLE_DISC"));
    QVERIFY2(DiscPath::fileExists("Database\\Video\\" + QString::fromLatin1(name)),
             name.constData());
    MainWindow form(nullptr);
    QVERIFY(reporter.messages.isEmpty());

    guarded([&] { form.video.StartVideo(name); });
    if (plays) {
        // The real player delivers its pictures some time after StartVideo returns, so the panel
        // is grabbed again and again until enough of it is lit.
        QTRY_VERIFY_WITH_TIMEOUT(litPixels(form.video.panel->grab().toImage()) > 100, 5000);
        QVERIFY(form.video.VideoPlaying());
        QVERIFY(form.video.player->length() >= 3000);
        QVERIFY(reporter.messages.isEmpty());
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(reporter.messages.size(), 1, 5000);
        QVERIFY(!form.video.VideoPlaying());
        QVERIFY(form.video.panel->isHidden());
    }
}

// QTEST_MAIN supplies the application object that widgets need. The class with Q_OBJECT stands in
// a .cpp file, so its generated moc code has to be included after it.
QTEST_MAIN(TestVideo)
#include "test_video.moc"
