// SPDX-License-Identifier: GPL-2.0-or-later
// The video player over Qt Multimedia, on short videos made by ffmpeg at run
// time, and the recording player where both must keep the same modes.
#include "common/fakemediaplayer.h"
#include "common/testutil.h"
#include "platform/base/errors.h"
#include "platform/media/mediaplayer.h"

#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QtTest>
#include <sys/stat.h>

using Mode = MediaPlayer::Mode;

namespace {

// Grabbing renders the panel together with its children into an image, so the video picture is
// included and the panel need not be on the screen.
QImage picture(QWidget *panel)
{
    return panel->grab().toImage();
}

// Slows down one kind of event of a widget, as a busy machine would.
class Stall : public QObject {
public:
    // Works as an event filter: install it on the widget to be slowed. Qt drops a destroyed filter
    // by itself, so it may go before the widget does.
    Stall(QEvent::Type type, int milliseconds) : m_type(type), m_milliseconds(milliseconds) {}
    // How many events have been held up so far; counted before the sleep, so it is already raised
    // while the widget still waits.
    int stalls = 0;

protected:
    // Runs before the widget gets the event, on the widget's own thread, so the sleep stops the
    // whole event loop and not just this widget.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == m_type) {
            ++stalls;
            QThread::msleep(m_milliseconds);
        }
        // False passes the event on: it is late, not lost.
        return false;
    }

private:
    QEvent::Type m_type;
    int m_milliseconds;
};

} // namespace

// The slots share nothing but the video files written once at the start. Each makes its own player
// and, where the picture matters, its own panel. File names are given with backslashes and in
// another case than on the disc, so each open also goes through the disc's name lookup.
class TestMediaPlayer : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void noDeviceOpen_data();
    void noDeviceOpen();
    void modesFollowTheOperations_data();
    void modesFollowTheOperations();
    void operationsBeforeLoadingApplyInOrder();
    void framesArePaintedAtTheirOwnSize_data();
    void framesArePaintedAtTheirOwnSize();
    void pauseStepStopAndPlayOn();
    void playAtTheEndRewinds();
    void aSlowEventLoopCostsFramesNotTheStream();
    void unreadableNamesAreMissing_data();
    void unreadableNamesAreMissing();
    void undecodableFileFailsOnceAfterOpen();
    void reopeningDropsTheOldFailure();
    void truncatedVideoFailsOnce_data();
    void truncatedVideoFailsOnce();
    void mediaThatDoesNotLoadInTimeFailsOnce();
    void loadedMediaOutlivesTheLoadWait();
    void displayAndPlayerMayGoInEitherOrder();

private:
    std::unique_ptr<FixtureDisc> m_disc;
};

// Makes the videos once for all slots. The disc comes before the first relative path, because
// ffmpeg writes relative to the working directory.
void TestMediaPlayer::initTestCase()
{
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    // A skip here skips every slot of the class, not just this one.
    if (ffmpeg.isEmpty()) QSKIP("ffmpeg is not installed");
    m_disc = std::make_unique<FixtureDisc>();
    QDir().mkpath(QStringLiteral("DATABASE/VIDEO"));
    // Motion-JPEG with PCM sound, as on the disc: a moving test picture and a
    // plain red one larger than the panel.
    const QList<QPair<QString, QString>> videos{
        {"MOVING.AVI",
         "nullsrc=s=160x120:r=25:d=2,format=rgb24,geq=r='128+100*sin(2*PI*T+X/20)':g=128:b=64"},
        {"RED.AVI", "color=c=red:size=400x300:rate=25:duration=1"},
    };
    // The red of the moving picture swings between 28 and 228 with a period of one second, so no
    // pixel is ever black and frames a fraction of a second apart differ. The tests lean on both.
    // With -shortest the sound of two seconds is cut to the picture: MOVING.AVI lasts 2 s, RED.AVI
    // 1 s.
    for (const auto &[file, source] : videos) {
        const int rc = QProcess::execute(
            ffmpeg, {"-v", "error", "-y", "-f", "lavfi", "-i", source, "-f", "lavfi", "-i",
                     "sine=frequency=440:duration=2", "-c:v", "mjpeg", "-q:v", "5", "-c:a",
                     "pcm_s16le", "-shortest", "DATABASE/VIDEO/" + file});
        // A failed check here keeps the slots from running at all, rather than letting each fail
        // on a missing file.
        QCOMPARE(rc, 0);
    }
    // The moving video cut short inside its header and inside its first
    // frames.
    QFile whole(QStringLiteral("DATABASE/VIDEO/MOVING.AVI"));
    QVERIFY(whole.open(QIODevice::ReadOnly));
    const QByteArray avi = whole.readAll();
    // The lengths become part of the names, CUT12.AVI and so on, and must match the rows of
    // truncatedVideoFailsOnce_data. The 12 bytes hold just the RIFF tag, the size and the form
    // type.
    for (const int cut : {12, 300, 4400, 9000})
        m_disc->write(QStringLiteral("DATABASE/VIDEO/CUT%1.AVI").arg(cut), avi.left(cut));
    m_disc->write("DATABASE/VIDEO/GARBAGE.AVI", garbageVideo());
}

void TestMediaPlayer::cleanupTestCase()
{
    m_disc.reset();
}

// Sixteen rows: both players, never opened or closed again, times four operations. The row carries
// the operation as an index, so the names here and the functions in noDeviceOpen must stay in the
// same order.
void TestMediaPlayer::noDeviceOpen_data()
{
    QTest::addColumn<bool>("fake");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<int>("operation");
    const char *names[] = {"play", "stop", "pauseOrResume", "step"};
    for (bool fake : {false, true})
        for (bool opened : {false, true})
            for (int op = 0; op < 4; ++op)
                QTest::addRow("%s %s %s", fake ? "fake" : "real",
                              opened ? "after close" : "never opened", names[op])
                    << fake << opened << op;
}

void TestMediaPlayer::noDeviceOpen()
{
    QFETCH(bool, fake);
    QFETCH(bool, opened);
    QFETCH(int, operation);
    // Filled before CreateMediaPlayer so that the fake is what gets created, and declared before
    // the player so that the player is destroyed first.
    std::optional<FakeMedia> fakeMedia;
    if (fake) fakeMedia.emplace();
    std::unique_ptr<MediaPlayer> player = CreateMediaPlayer();
    // Closing is the one operation allowed with nothing open: it raises nothing, while the four
    // below raise an error.
    QCOMPARE(raisedBy([&] { player->close(); }), QString());
    if (opened) {
        player->open("Database\\Video\\moving.avi");
        player->close();
    }
    // Closing ends the device but keeps the file, so hasFile tells whether a file was ever given,
    // not whether one is open.
    QCOMPARE(player->hasFile(), opened);
    const std::function<void()> operations[] = {[&] { player->play(); }, [&] { player->stop(); },
                                                [&] { player->pauseOrResume(); },
                                                [&] { player->step(); }};
    QCOMPARE(raisedBy(operations[operation]), QStringLiteral("No MCI device open"));
    QCOMPARE(player->mode(), Mode::NotOpen);
}

void TestMediaPlayer::modesFollowTheOperations_data()
{
    QTest::addColumn<bool>("fake");
    QTest::newRow("real") << false;
    QTest::newRow("fake") << true;
}

// The modes the caller sees at once, whether or not the media has loaded.
void TestMediaPlayer::modesFollowTheOperations()
{
    QFETCH(bool, fake);
    std::optional<FakeMedia> fakeMedia;
    if (fake) fakeMedia.emplace();
    std::unique_ptr<MediaPlayer> player = CreateMediaPlayer();
    QVERIFY(!player->hasFile());
    // Nothing from here to the end runs the event loop, so the real player cannot wait for the
    // media: each call has to set the mode before it returns.
    player->open("Database\\Video\\moving.avi");
    QVERIFY(player->hasFile());
    QCOMPARE(player->mode(), Mode::Stopped);
    // Pausing has no effect on a stopped player; it neither pauses nor starts it.
    player->pauseOrResume();
    QCOMPARE(player->mode(), Mode::Stopped);
    player->play();
    QCOMPARE(player->mode(), Mode::Playing);
    player->pauseOrResume();
    QCOMPARE(player->mode(), Mode::Paused);
    player->pauseOrResume();
    QCOMPARE(player->mode(), Mode::Playing);
    // A step while playing also pauses. After a stop, further down, a step leaves the mode at
    // Stopped.
    player->step();
    QCOMPARE(player->mode(), Mode::Paused);
    player->play();
    player->stop();
    QCOMPARE(player->mode(), Mode::Stopped);
    player->step();
    QCOMPARE(player->mode(), Mode::Stopped);
    // Opening again closes first and starts over.
    player->open("Database\\Video\\red.avi");
    QCOMPARE(player->mode(), Mode::Stopped);
    player->close();
    QCOMPARE(player->mode(), Mode::NotOpen);
    // The file is still known after the close, here too for both players.
    QVERIFY(player->hasFile());
}

void TestMediaPlayer::operationsBeforeLoadingApplyInOrder()
{
    std::unique_ptr<MediaPlayer> player = CreateMediaPlayer();
    player->open("Database\\Video\\moving.avi");
    // The length stays 0 until the media has loaded, so the play and the steps below are asked for
    // before there is anything to play. The player has to keep them and apply them in order later.
    QCOMPARE(player->length(), 0);
    // Two steps from the start, the second from the frame the first shows.
    player->play();
    player->step();
    player->step();
    QTRY_VERIFY(player->length() > 0);
    // A step moves a tenth of the length: 200 ms in this video of 2 s, so two steps end near 400.
    // Had the second step been counted from the start as well, the position would be near 200 and
    // fail. The tolerance of 40 ms is one frame at 25 frames a second.
    const qint64 tenth = player->length() / 10;
    QTRY_VERIFY2(qAbs(player->position() - 2 * tenth) <= 40,
                 qPrintable(QString::number(player->position())));
    QCOMPARE(player->mode(), Mode::Paused);
    // Paused by the steps: it stays there.
    QTest::qWait(300);
    QVERIFY2(qAbs(player->position() - 2 * tenth) <= 40,
             qPrintable(QString::number(player->position())));
}

void TestMediaPlayer::framesArePaintedAtTheirOwnSize_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("frame");
    QTest::newRow("smaller than the panel") << "moving.avi" << QSize(160, 120);
    // The video is 400 x 300, but only the panel's 320 x 240 can show; the expected size is the
    // visible part.
    QTest::newRow("larger, clipped") << "red.avi" << QSize(320, 240);
}

void TestMediaPlayer::framesArePaintedAtTheirOwnSize()
{
    QFETCH(QString, file);
    QFETCH(QSize, frame);
    auto panel = makeVideoPanel();
    std::unique_ptr<MediaPlayer> player = CreateMediaPlayer();
    player->setDisplay(panel.get());
    // The panel is black without a video, which is what makes a black pixel mean "no picture here"
    // in the checks below.
    QVERIFY(isBlack(picture(panel.get()).pixel(10, 10)));
    player->open("Database\\Video\\" + file);
    player->play();
    QTRY_VERIFY(!isBlack(picture(panel.get()).pixel(10, 10)));
    const QImage shown = picture(panel.get());
    const QRect inside(QPoint(0, 0), frame);
    // For the small video the first four points lie inside and the last three outside; 159,119 and
    // 160,120 sit on either side of its corner, so a picture that was scaled, centred or one pixel
    // off fails. For the large one all seven are inside.
    for (const QPoint p : {QPoint(0, 0), QPoint(5, 100), QPoint(150, 3), QPoint(159, 119),
                           QPoint(160, 120), QPoint(319, 239), QPoint(200, 20)})
        QVERIFY2(isBlack(shown.pixel(p)) != inside.contains(p),
                 qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
    // The far corner is red, so the picture fills the panel up to its last pixel.
    if (file == "red.avi") QVERIFY(qRed(shown.pixel(319, 239)) > 200);
    // Clicks on the picture reach the panel.
    QCOMPARE(panel->childAt(10, 10), nullptr);
    player->close();
    // No wait here: the close itself has to take the picture away, before any event is handled.
    QVERIFY(isBlack(picture(panel.get()).pixel(10, 10)));
}

void TestMediaPlayer::pauseStepStopAndPlayOn()
{
    auto panel = makeVideoPanel();
    std::unique_ptr<MediaPlayer> player = CreateMediaPlayer();
    player->setDisplay(panel.get());
    player->open("Database\\Video\\moving.avi");
    player->play();
    // Far enough in that the player is past loading, and early enough that the step below stays
    // clear of the end at 2 s.
    QTRY_VERIFY(player->position() > 400);
    player->pauseOrResume();
    // Paused: the position and the picture hold.
    QTest::qWait(100);
    // Taken after a short wait, so that a frame still on its way when the pause was asked for does
    // not count as movement.
    const qint64 paused = player->position();
    const QImage held = picture(panel.get());
    QTest::qWait(300);
    QCOMPARE(player->position(), paused);
    QCOMPARE(picture(panel.get()), held);

    player->step();
    const qint64 tenth = player->length() / 10;
    // Counted from the paused position: paused at 440, the step should land near 640.
    QTRY_VERIFY2(qAbs(player->position() - (paused + tenth)) <= 40,
                 qPrintable(QStringLiteral("%1 -> %2").arg(paused).arg(player->position())));
    // Waited for separately, since the new picture may come later than the new position.
    QTRY_VERIFY(picture(panel.get()) != held);
    QCOMPARE(player->mode(), Mode::Paused);
    const qint64 stepped = player->position();

    player->pauseOrResume();
    QTRY_VERIFY(player->position() > stepped + 100);
    player->stop();
    QTest::qWait(100);
    const qint64 stopped = player->position();
    // The stop keeps the position instead of going back to the start, and the picture below stays
    // as well. That is the difference from a close, which blanks the panel.
    QVERIFY(stopped > stepped);
    const QImage still = picture(panel.get());
    QVERIFY(!isBlack(still.pixel(10, 10)));
    QTest::qWait(300);
    QCOMPARE(player->position(), stopped);
    QCOMPARE(picture(panel.get()), still);

    // Play goes on from where it stopped.
    player->play();
    QTRY_VERIFY(player->position() > stopped + 100);
    QVERIFY(player->position() < player->length());
}

void TestMediaPlayer::playAtTheEndRewinds()
{
    auto panel = makeVideoPanel();
    std::unique_ptr<MediaPlayer> player = CreateMediaPlayer();
    player->setDisplay(panel.get());
    player->open("Database\\Video\\moving.avi");
    player->play();
    // The player goes to Stopped by itself at the end. The limit is above the usual five seconds
    // to leave room for loading and the 2 s of video.
    QTRY_COMPARE_WITH_TIMEOUT(player->mode(), Mode::Stopped, 10000);
    QCOMPARE(player->position(), player->length());
    // The last frame stays.
    QTest::qWait(100);
    QVERIFY(!isBlack(picture(panel.get()).pixel(10, 10)));

    // Nothing lies past the end: a step stays there, and play still starts
    // over.
    player->step();
    QCOMPARE(player->position(), player->length());
    player->play();
    QCOMPARE(player->mode(), Mode::Playing);
    // The position must be in the first half, above 0 and below 1000 of 2000 ms. A player that
    // stayed at the end, or had not moved yet, fails this.
    QTRY_VERIFY(player->position() > 0 && player->position() < player->length() / 2);

    // A step onto the end is the end as well.
    player->pauseOrResume();
    // Ten steps of a tenth cover the whole length from wherever the pause fell. From 100 ms they
    // would reach 2100, so the last ones have to stop at the length.
    for (int i = 0; i < 10; ++i)
        player->step();
    QTRY_COMPARE(player->position(), player->length());
    // Here the player is paused rather than stopped at the end, and play must start over all the
    // same.
    player->play();
    QTRY_VERIFY(player->position() > 0 && player->position() < player->length() / 2);
}

// The pictures wait for this thread, the stream does not: a display that
// takes half a second to show a frame, and an event loop that stands still
// twice, cost frames while the video plays on to its end.
void TestMediaPlayer::aSlowEventLoopCostsFramesNotTheStream()
{
    auto panel = makeVideoPanel();
    // The picture gets its show event only inside a visible panel, and the stall below waits for
    // that event.
    panel->show();
    std::unique_ptr<MediaPlayer> player = CreateMediaPlayer();
    player->setDisplay(panel.get());
    QStringList failures;
    player->OnError = [&](const QString &text) { failures << text; };
    player->open("Database\\Video\\moving.avi");
    // The picture is there from the first open (the player is made then);
    // it shows at the first frame, which the event loop brings.
    const QList<QWidget *> views = panel->findChildren<QWidget *>();
    QCOMPARE(views.size(), 1);
    // The delay of 500 ms and the two sleeps of 400 ms below add up to 1300 ms, less than the 2 s
    // of video.
    Stall slowShow(QEvent::Show, 500);
    views.front()->installEventFilter(&slowShow);
    player->play();
    // Exactly one: the picture is shown once, at the first frame, not again for each frame.
    QTRY_COMPARE(slowShow.stalls, 1);
    QTRY_VERIFY(player->position() > 300);
    for (int i = 0; i < 2; ++i) {
        // The sleep blocks the event loop, so no frame can be painted during it. Afterwards the
        // picture must change again, which proves that frames go on arriving after the gap.
        const QImage before = picture(panel.get());
        QThread::msleep(400);
        QTRY_VERIFY(picture(panel.get()) != before);
    }
    QTRY_COMPARE_WITH_TIMEOUT(player->mode(), Mode::Stopped, 10000);
    QCOMPARE(player->position(), player->length());
    // Falling behind is not an error, so nothing may be reported.
    QCOMPARE(failures, QStringList());
}

void TestMediaPlayer::unreadableNamesAreMissing_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("missing") << "Database\\Video\\none.avi";
    QTest::newRow("fifo") << "Database\\Video\\fifo.avi";
    QTest::newRow("folder") << "Database\\Video";
    QTest::newRow("dangling link") << "Database\\Video\\link.avi";
}

void TestMediaPlayer::unreadableNamesAreMissing()
{
    QFETCH(QString, name);
    ::mkfifo("DATABASE/VIDEO/FIFO.AVI", 0600);
    // The results of making the FIFO and the link are not looked at: the function runs once for
    // each row, and from the second row on both names exist already.
    QFile::link("DATABASE/VIDEO/GONE.AVI", "DATABASE/VIDEO/LINK.AVI");
    // Both names were made without going through the disc helper, so the lookup's cached state is
    // dropped first.
    DiscPath::clearCache();

    const QString missing = QStringLiteral("Resource not found.");

    std::unique_ptr<MediaPlayer> player = CreateMediaPlayer();
    int failures = 0;
    player->OnError = [&](const QString &) { ++failures; };
    // A missing file is raised by open itself. OnError must stay silent, or the caller would hear
    // of the same failure twice.
    QCOMPARE(raisedBy([&] { player->open(name); }), missing);
    QCOMPARE(player->mode(), Mode::NotOpen);
    QCOMPARE(raisedBy([&] { player->play(); }), QStringLiteral("No MCI device open"));
    QTest::qWait(200);
    QCOMPARE(failures, 0);
}

void TestMediaPlayer::undecodableFileFailsOnceAfterOpen()
{
    auto panel = makeVideoPanel();
    std::unique_ptr<MediaPlayer> player = CreateMediaPlayer();
    player->setDisplay(panel.get());
    QStringList failures;
    // Starts at a value the handler must not see, so that NotOpen below can only have come from
    // inside the handler.
    Mode modeSeen = Mode::Playing;
    player->OnError = [&](const QString &text) {
        failures << text;
        // Read within the callback: the player must already be closed when it reports, so that a
        // handler may act on the mode.
        modeSeen = player->mode();
    };
    // Unlike a missing file, one that exists but cannot be decoded opens without an error. The
    // failure comes later through OnError, once the event loop runs.
    QCOMPARE(raisedBy([&] { player->open("Database\\Video\\garbage.avi"); }), QString());
    QCOMPARE(raisedBy([&] { player->play(); }), QString());
    QCOMPARE(player->mode(), Mode::Playing);
    QCOMPARE(failures.size(), 0);
    QTRY_COMPARE(failures.size(), 1);
    // Time for a second report to show up; the whole list is compared afterwards.
    QTest::qWait(300);
    QCOMPARE(failures, QStringList{QStringLiteral("Could not determine type of stream.")});
    QCOMPARE(modeSeen, Mode::NotOpen);
    QCOMPARE(raisedBy([&] { player->step(); }), QStringLiteral("No MCI device open"));
    QVERIFY(isBlack(picture(panel.get()).pixel(10, 10)));
}

void TestMediaPlayer::reopeningDropsTheOldFailure()
{
    std::unique_ptr<MediaPlayer> player = CreateMediaPlayer();
    int failures = 0;
    player->OnError = [&](const QString &) { ++failures; };
    player->open("Database\\Video\\garbage.avi");
    // Opened before any event is handled, so the first file's failure may still be on its way. It
    // belongs to a file no longer open and must not reach the handler or close the new one.
    player->open("Database\\Video\\moving.avi");
    player->play();
    QTRY_VERIFY(player->position() > 200);
    QCOMPARE(failures, 0);
    QCOMPARE(player->mode(), Mode::Playing);
}

void TestMediaPlayer::truncatedVideoFailsOnce_data()
{
    QTest::addColumn<int>("cut");
    for (const int cut : {12, 300, 4400, 9000})
        QTest::addRow("%d bytes", cut) << cut;
}

// Whether the backend gives up on its own or keeps loading, the caller hears
// of it once, with the device closed.
void TestMediaPlayer::truncatedVideoFailsOnce()
{
    QFETCH(int, cut);
    auto panel = makeVideoPanel();
    std::unique_ptr<MediaPlayer> player = CreateMediaPlayer();
    player->setDisplay(panel.get());
    QStringList failures;
    player->OnError = [&](const QString &text) { failures << text; };
    QCOMPARE(raisedBy([&] { player->open(QStringLiteral("Database\\Video\\cut%1.avi").arg(cut)); }),
             QString());
    player->play();
    // The longer limit covers files the backend never gives up on, where only the player's own
    // load wait ends the attempt.
    QTRY_COMPARE_WITH_TIMEOUT(failures.size(), 1, 8000);
    // The text depends on who gave up first, so it only has to be there.
    QVERIFY(!failures.front().isEmpty());
    QCOMPARE(player->mode(), Mode::NotOpen);
    QTest::qWait(300);
    QCOMPARE(failures.size(), 1);
    QVERIFY(isBlack(picture(panel.get()).pixel(10, 10)));
}

void TestMediaPlayer::mediaThatDoesNotLoadInTimeFailsOnce()
{
    // A file that never finishes loading, however long GStreamer takes with
    // it or the test with its events.
    const int wait = SetMediaLoadWait(200);
    const bool never = SetMediaLoadsNeverFinish(true);
    // Both settings outlive this slot, and a failing check returns early, so they are put back by
    // the guard and not at the end.
    auto restore = qScopeGuard([wait, never] {
        SetMediaLoadWait(wait);
        SetMediaLoadsNeverFinish(never);
    });
    auto panel = makeVideoPanel();
    std::unique_ptr<MediaPlayer> player = CreateMediaPlayer();
    player->setDisplay(panel.get());
    QStringList failures;
    Mode modeSeen = Mode::Playing;
    player->OnError = [&](const QString &text) {
        failures << text;
        modeSeen = player->mode();
    };
    QCOMPARE(raisedBy([&] { player->open("Database\\Video\\moving.avi"); }), QString());
    player->play();
    // Nothing has run the event loop yet, so even an expired wait cannot have been reported.
    QCOMPARE(failures.size(), 0);
    QTRY_COMPARE(failures.size(), 1);
    QCOMPARE(failures.front(), QStringLiteral("The video could not be loaded."));
    QCOMPARE(modeSeen, Mode::NotOpen);
    // Whatever GStreamer finishes after the failure reaches nobody: no
    // second report, no picture.
    QTest::qWait(500);
    QCOMPARE(failures.size(), 1);
    // The load is cut off for good: the length of a file that is otherwise fine stays 0.
    QCOMPARE(player->length(), 0);
    QVERIFY(isBlack(picture(panel.get()).pixel(10, 10)));
    QCOMPARE(raisedBy([&] { player->play(); }), QStringLiteral("No MCI device open"));
}

// The wait ends with the load: a video plays on well past it.
void TestMediaPlayer::loadedMediaOutlivesTheLoadWait()
{
    const int wait = SetMediaLoadWait(1000);
    auto restore = qScopeGuard([wait] { SetMediaLoadWait(wait); });
    std::unique_ptr<MediaPlayer> player = CreateMediaPlayer();
    int failures = 0;
    player->OnError = [&](const QString &) { ++failures; };
    player->open("Database\\Video\\moving.avi");
    player->play();
    // Half a second past the load wait of 1000 ms: a wait still running after the load would have
    // closed the player by now.
    QTRY_VERIFY_WITH_TIMEOUT(player->position() > 1500, 8000);
    QCOMPARE(failures, 0);
    QCOMPARE(player->mode(), Mode::Playing);
    // Opened again: the new file's wait ends with its own load.
    player->open("Database\\Video\\red.avi");
    // Longer than the wait again, this time without playing, so loading alone has to end it.
    QTest::qWait(1300);
    QCOMPARE(failures, 0);
    player->play();
    QTRY_VERIFY(player->position() > 100);
    QCOMPARE(failures, 0);
}

void TestMediaPlayer::displayAndPlayerMayGoInEitherOrder()
{
    // Declared outside the block, so the panel outlives the first player.
    auto panel = makeVideoPanel();
    {
        std::unique_ptr<MediaPlayer> player = CreateMediaPlayer();
        player->setDisplay(panel.get());
        player->open("Database\\Video\\moving.avi");
        player->play();
        QTRY_VERIFY(!isBlack(picture(panel.get()).pixel(10, 10)));
    }
    // The player took its picture with it.
    QVERIFY(panel->findChildren<QWidget *>().isEmpty());
    QVERIFY(isBlack(picture(panel.get()).pixel(10, 10)));

    std::unique_ptr<MediaPlayer> player = CreateMediaPlayer();
    player->setDisplay(panel.get());
    player->open("Database\\Video\\moving.avi");
    player->play();
    QTRY_VERIFY(player->position() > 100);
    // The panel goes first this time, and the picture inside it with it, since a widget deletes
    // its children. The player must not touch either again.
    panel.reset();
    const qint64 before = player->position();
    // Losing the display does not stop the video.
    QTRY_VERIFY(player->position() > before + 100);
    // Taking the display away after it was destroyed, and closing after that, must work too.
    player->setDisplay(nullptr);
    player->close();
}

QTEST_MAIN(TestMediaPlayer)
#include "test_mediaplayer.moc"
