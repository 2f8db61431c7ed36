/*
 * Drives the music through a window set on a fixture disc and compares the exact list of calls
 * that reach a recording sound device. Each test builds its own Rig and fires the timer handlers
 * startDelayEnded() and resumePollTick() by hand, so no test waits a real second. take() returns
 * the calls logged since the last take() and empties the log, so a leftover call spoils the next
 * comparison. A stop carries the device's heard position into music.resumePosition, and the next
 * start seeks there. Activation, videos, settings and track choices are the ways in that the tests
 * try.
 */
#include "app/mainwindow.h"
#include "app/windowset.h"
#include "common/fakemediaplayer.h"
#include "common/fakesound.h"
#include "common/privatetimer.h"
#include "common/recordingreporter.h"
#include "common/testutil.h"
#include "sound/musicoutput.h"

#include <QtTest>

namespace {

// The calls of one start that gets as far as playing.
QStringList started(const QString &track, qint64 position, int bits = 8)
{
    // Lists compare element by element, so this also fixes the order: started("track1.wav", 3000)
    // ends in "seek 3000", "play", with the position set before any sound is heard.
    return {QStringLiteral("open"),
            QStringLiteral("create"),
            QStringLiteral("attach Engine/Audio/Music/") + track,
            QStringLiteral("looped"),
            QStringLiteral("format 22500 1 %1").arg(bits),
            QStringLiteral("seek %1").arg(position),
            QStringLiteral("play")};
}

// The same after an earlier start: reopening the device frees the stream.
QStringList restarted(const QString &track, qint64 position)
{
    // Nine entries in all, the two that release the old stream and device and then the seven of
    // started(), which keeps its default of 8 bits.
    return QStringList{QStringLiteral("free"), QStringLiteral("close")} + started(track, position);
}

// A disc whose settings switch the music on or off, with the recording sound
// device and video player behind the window set.
struct Rig {
    explicit Rig(bool musicOn = true)
    {
        // The settings have to be on the disc before windows.create() below, because isOff()
        // already answers from them once the window exists.
        disc.writeLines(QStringLiteral("Engine/Control/Default.txt"),
                        {"*CDMUSIC", musicOn ? "yes" : "no", "*USEGRID", "no"});
        disc.writeLines(QStringLiteral("Engine/Control/Ctr.txt"), {"*spritecount", "0"});
        disc.write(QStringLiteral("Database/Video/movie.avi"), "a video");
        windows.create(false);
        main = windows.main;
        // Drops whatever creation logged, so a test's first take() shows just what the test itself
        // caused.
        sound.take();
    }
    // Activation and the start delay: the music plays.
    void playing()
    {
        windows.activate();
        // Called directly in place of waiting out the 1000 ms timer that activation started.
        main->music.startDelayEnded();
        sound.take();
    }
    QTimer &startDelay() const { return privateTimer(main->music, "musicStartDelay"); }
    QTimer &resumePoll() const { return privateTimer(main->music, "musicResumePoll"); }
    // A video starts: it stops the music and starts the poll.
    void videoStarts() { main->video.StartVideo("movie.avi"); }
    // Borrowed from the music output, which owns the stream. It is null with the music off or when
    // opening the device failed, but set when a stream was created and attaching the track failed.
    SoundStream *slot() const { return windows.musicOutput->stream.get(); }

    FixtureDisc disc;
    RecordingReporter reporter;
    FakeSound sound;
    FakeMedia media;
    // Members are built in the order declared and destroyed in reverse, so the disc, the reporter
    // and the fakes above exist before the windows use them and outlive them. Keep windows after
    // them.
    WindowSet windows;
    MainWindow *main = nullptr;
};

} // namespace

// Qt Test runs initTestCase() first and calls a slot ending in _data to fill the rows of its
// namesake. The tests share no Rig, so their order does not matter.
class TestMusic : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void startsAfterActivation_data();
    void startsAfterActivation();
    void pausesAndResumesWhereStopped();
    void musicOffInSettings();
    void failedStart_data();
    void failedStart();
    void failedStopKeepsPosition();
    void videoStartAndPollRestart();
    void resumePollWaits_data();
    void resumePollWaits();
    void deactivationWhileVideoPlays();
    void trackChoice_data();
    void trackChoice();
};

void TestMusic::initTestCase()
{
    // No settings file of the user overrides the fixture's.
    static QTemporaryDir config;
    // The folder is static so that it lasts until the program ends. An automatic one would be
    // deleted on return, while the variable still named it.
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
}

void TestMusic::startsAfterActivation_data()
{
    QTest::addColumn<int>("bits");
    QTest::newRow("8-bit track") << 8;
    QTest::newRow("16-bit track") << 16;
}

void TestMusic::startsAfterActivation()
{
    QFETCH(int, bits);
    Rig rig;
    rig.sound.record.fileBits = bits;
    QVERIFY(!rig.startDelay().isActive());
    QVERIFY(!rig.resumePoll().isActive());

    rig.windows.activate();
    QVERIFY(rig.startDelay().isActive());
    QCOMPARE(rig.startDelay().interval(), 1000);
    // Activation just arms the delay; the device is not touched until it has run out.
    QVERIFY(rig.sound.take().isEmpty());

    rig.main->music.startDelayEnded();
    QVERIFY(!rig.startDelay().isActive());
    QVERIFY(rig.main->music.isReady());
    QCOMPARE(rig.sound.take(), started(QStringLiteral("track1.wav"), 0, bits));
    QVERIFY(rig.slot() && rig.slot()->isPlaying());
}

void TestMusic::pausesAndResumesWhereStopped()
{
    Rig rig;
    rig.playing();
    // The position the device will report at the stop. It must reach resumePosition as 3000 even
    // though the stream itself is then rewound with "seek 0".
    rig.sound.record.heard = 3000;

    rig.windows.deactivate();
    QCOMPARE(rig.sound.take(), QStringList({"stop", "seek 0"}));
    QCOMPARE(rig.main->music.resumePosition, 3000);
    // Stopping again finds nothing playing and keeps the position.
    rig.windows.deactivate();
    QVERIFY(rig.sound.take().isEmpty());
    QCOMPARE(rig.main->music.resumePosition, 3000);

    rig.windows.activate();
    QVERIFY(rig.sound.take().isEmpty());
    rig.main->music.startDelayEnded();
    QCOMPARE(rig.sound.take(), restarted(QStringLiteral("track1.wav"), 3000));
}

void TestMusic::musicOffInSettings()
{
    Rig rig(false);
    QVERIFY(rig.main->music.isOff());
    rig.windows.activate();
    rig.main->music.startDelayEnded();
    // The end of the delay marks the music ready even when it is off; what the setting holds back
    // is every call to the device.
    QVERIFY(rig.main->music.isReady());
    QVERIFY(!rig.startDelay().isActive());
    rig.windows.deactivate();
    QVERIFY(rig.sound.take().isEmpty());
    QVERIFY(!rig.slot());
}

void TestMusic::failedStart_data()
{
    QTest::addColumn<bool>("noOutput");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("no audio output") << true << QStringList{"open"};
    QTest::newRow("track missing")
        << false << QStringList{"open", "create", "attach Engine/Audio/Music/track1.wav"};
}

void TestMusic::failedStart()
{
    QFETCH(bool, noOutput);
    QFETCH(QStringList, calls);
    Rig rig;
    rig.main->music.resumePosition = 1234;
    // One failure per row: without output the start ends at "open", otherwise it gets as far as
    // "attach" and leaves the created stream in the slot.
    rig.sound.record.openFails = noOutput;
    rig.sound.record.attachFails = !noOutput;
    // The fixture disc has no pictures: loading reports those, the music
    // nothing.
    const qsizetype reported = rig.reporter.messages.size();
    rig.windows.activate();
    rig.main->music.startDelayEnded();
    QCOMPARE(rig.sound.take(), calls);
    QCOMPARE(rig.slot() != nullptr, !noOutput);
    QCOMPARE(rig.reporter.messages.size(), reported);

    // Nothing plays, so deactivation stops nothing and keeps the position.
    rig.windows.deactivate();
    QVERIFY(rig.sound.take().isEmpty());
    QCOMPARE(rig.main->music.resumePosition, 1234);

    // The next activation tries again.
    rig.sound.record.openFails = rig.sound.record.attachFails = false;
    rig.windows.activate();
    rig.main->music.startDelayEnded();
    const QStringList again = rig.sound.take();
    // What comes before "open" depends on what the failed start left to release, so the comparison
    // begins there. The seek to 1234 shows that the failure did not lose the position.
    QCOMPARE(again.mid(again.indexOf("open")), started(QStringLiteral("track1.wav"), 1234));
}

void TestMusic::failedStopKeepsPosition()
{
    Rig rig;
    rig.playing();
    rig.sound.record.heard = 800;
    rig.sound.record.stopFails = true;
    rig.windows.deactivate();
    QCOMPARE(rig.sound.take(), QStringList{"stop"});
    // A stop that fails is not followed by a seek, and the 800 heard is not saved: the position
    // stays at its initial 0.
    QCOMPARE(rig.main->music.resumePosition, 0);
}

void TestMusic::videoStartAndPollRestart()
{
    Rig rig;
    rig.playing();
    rig.sound.record.heard = 500;
    rig.videoStarts();
    QCOMPARE(rig.sound.take(), QStringList({"stop", "seek 0"}));
    QCOMPARE(rig.main->music.resumePosition, 500);
    QCOMPARE(rig.resumePoll().interval(), 1000);

    // While the video plays the poll waits.
    rig.main->music.resumePollTick();
    QVERIFY(rig.sound.take().isEmpty());
    QVERIFY(rig.resumePoll().isActive());

    rig.main->video.StopVideo();
    // The first tick after the video has ended restarts the music from the saved 500 and switches
    // the poll off.
    rig.main->music.resumePollTick();
    QVERIFY(!rig.resumePoll().isActive());
    QCOMPARE(rig.sound.take(), restarted(QStringLiteral("track1.wav"), 500));
}

void TestMusic::resumePollWaits_data()
{
    QTest::addColumn<bool>("ready");
    QTest::addColumn<bool>("off");
    QTest::addColumn<bool>("video");
    QTest::newRow("before the start delay") << false << false << false;
    QTest::newRow("music off") << true << true << false;
    QTest::newRow("video playing") << true << false << true;
}

void TestMusic::resumePollWaits()
{
    QFETCH(bool, ready);
    QFETCH(bool, off);
    QFETCH(bool, video);
    Rig rig(!off);
    if (ready) rig.main->music.startDelayEnded();
    if (video) rig.videoStarts();
    rig.sound.take();
    // Started by hand, since in two of the rows no video does it. Two ticks follow, to show that
    // waiting once does not end the poll.
    rig.resumePoll().start();
    rig.main->music.resumePollTick();
    rig.main->music.resumePollTick();
    QVERIFY(rig.sound.take().isEmpty());
    QVERIFY(rig.resumePoll().isActive());
}

void TestMusic::deactivationWhileVideoPlays()
{
    Rig rig;
    rig.playing();
    rig.sound.record.heard = 640;
    rig.videoStarts();
    rig.sound.take();

    // The video is stopped; the music, already stopped, is not touched.
    rig.windows.deactivate();
    QVERIFY(!rig.main->video.VideoPlaying());
    QVERIFY(rig.sound.take().isEmpty());

    // The poll's next tick starts the music although the application is
    // inactive.
    rig.main->music.resumePollTick();
    QCOMPARE(rig.sound.take(), restarted(QStringLiteral("track1.wav"), 640));

    // The next activation starts it again from the position saved when the
    // video began.
    rig.windows.activate();
    rig.main->music.startDelayEnded();
    QCOMPARE(rig.sound.take(), restarted(QStringLiteral("track1.wav"), 640));
}

void TestMusic::trackChoice_data()
{
    QTest::addColumn<bool>("musicOffFirst");
    QTest::addColumn<int>("expected");
    // Choosing a track does not itself save the 700 heard, so track 2 starts at 0. Switching off
    // stops the music and saves 700, and the new track then starts there.
    QTest::newRow("while playing: heard position discarded") << false << 0;
    QTest::newRow("after music off: position saved then") << true << 700;
}

void TestMusic::trackChoice()
{
    QFETCH(bool, musicOffFirst);
    QFETCH(int, expected);
    Rig rig;
    rig.playing();
    rig.sound.record.heard = 700;
    if (musicOffFirst) {
        // "Music off."
        rig.main->music.switchOff();
    }
    rig.sound.take();
    // A track choice.
    rig.main->music.playTrack(2);
    QCOMPARE(rig.sound.take(), restarted(QStringLiteral("track2.wav"), expected));
}

QTEST_MAIN(TestMusic)
#include "test_music.moc"
