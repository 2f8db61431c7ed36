/*
 * Builds the program's whole set of windows on a small fixture disc and checks what start-up
 * leaves behind: the windows and their order, the start values, the answer to a missing file, and
 * the hand-over from the splash to the main window. A test writes the disc first, then makes the
 * reporter, then the window set, and only then calls create, which reads the disc. The same order
 * of declaration makes the windows go first at the end of a test, while the reporter and the disc
 * still exist.
 */
#include "app/mainwindow.h"
#include "app/splashpicture.h"
#include "app/splashwindow.h"
#include "app/windowset.h"
#include "common/privatetimer.h"
#include "common/recordingreporter.h"
#include "common/scenefiles.h"
#include "common/testutil.h"
#include "dialogs/creditswindow.h"
#include "dialogs/settingswindow.h"
#include "page/launcherwindow.h"
#include "platform/desktop/application.h"
#include "platform/draw/gifbanner.h"

#include <QResource>
#include <QtTest>

namespace {
// Enough for create to run without a reported error, which windowsInOrderWithTheirLooks checks.
// The music is on and the sprite count is zero; a test that needs another value writes the file
// again after this call.
void writeMinimalDisc(const FixtureDisc &disc)
{
    disc.writeLines("Engine/Control/Default.txt", {"*CDMUSIC", "yes", "*USEGRID", "no"});
    disc.writeLines("Engine/Control/Ctr.txt", {"*spritecount", "0"});
    disc.writeBitmap("Engine/Images/credits.bmp", 320, 240);
    disc.writeBitmap("Engine/Images/shellbg.bmp", 337, 249);
    for (int k = 1; k <= 3; ++k)
        disc.writeLines(QStringLiteral("Database/Control/gban%1.txt").arg(k), {"*1", "b.gif", "x"});
    writeSceneFiles();
}

// The windows the set makes, by class name in the order made, as its log
// names them.
class MadeWindows {
public:
    MadeWindows()
    {
        // Set before the handler is installed, because record writes through it from the first
        // message on.
        s_names = &names;
        QLoggingCategory::setFilterRules(QStringLiteral("qrax.windows.debug=true"));
        s_next = qInstallMessageHandler(record);
    }
    // Undoes the constructor in reverse, so that no message can reach record once the list is
    // gone.
    ~MadeWindows()
    {
        qInstallMessageHandler(s_next);
        QLoggingCategory::setFilterRules(QString());
        s_names = nullptr;
    }
    MadeWindows(const MadeWindows &) = delete;
    MadeWindows &operator=(const MadeWindows &) = delete;

    QStringList names;

private:
    // Takes the lines "made X" of one category out of the log and keeps X: mid(5) drops "made ",
    // so "made MainWindow" gives "MainWindow". Any other message goes on to the handler that was
    // there before.
    static void record(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (qstrcmp(context.category, "qrax.windows") == 0 &&
            message.startsWith(QLatin1String("made ")))
            *s_names << message.mid(5);
        else if (s_next)
            s_next(type, context, message);
    }
    // Static because Qt takes a plain function as handler, with no object to go with it; hence
    // only one MadeWindows may exist at a time.
    static inline QStringList *s_names = nullptr;
    static inline QtMessageHandler s_next = nullptr;
};

QTimer &handOverTimer(const WindowSet &windows)
{
    return privateTimer(*windows.splash, "handOverTimer");
}
} // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void windowsInOrderWithTheirLooks();
    void startValues();
    void loadingErrorReportedOnceAndRestSkipped_data();
    void loadingErrorReportedOnceAndRestSkipped();
    void activationStartsTheSplashTimerOnce();
    void handOverMovesMainWindowToTheSplash();
};

void TestStartup::windowsInOrderWithTheirLooks()
{
    FixtureDisc disc;
    writeMinimalDisc(disc);
    RecordingReporter reporter;
    MadeWindows made;
    WindowSet windows;
    windows.create(false);
    QCOMPARE(made.names,
             (QStringList{"SplashWindow", "MainWindow", "CreditsWindow", "SettingsWindow",
                          "MusicCreditsWindow", "LauncherWindow", "MusicOutput"}));
    QCOMPARE(reporter.messages, QStringList{});

    QCOMPARE(windows.splash->windowTitle(), QStringLiteral("Loading... please wait."));
    QCOMPARE(windows.splash->size(), QSize(639, 482));
    QVERIFY(windows.splash->windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(!(windows.splash->windowFlags() & Qt::WindowMaximizeButtonHint));
    // The view is 640 pixels wide and starts two pixels outside the window, so it covers columns 0
    // to 637 of the window's 639.
    QCOMPARE(windows.splash->view->geometry(), QRect(-2, 1, 640, 480));
    // The picture the build stored, uncompressed, is the drawn one, every
    // pixel; stored bytes of another size are no picture.
    const QResource stored(QString::fromLatin1(kSplashResource));
    QCOMPARE(stored.compressionAlgorithm(), QResource::NoCompression);
    QVERIFY(!StoredSplashPicture(stored.data(), stored.size()).isNull());
    QVERIFY(StoredSplashPicture(stored.data(), stored.size() - 1).isNull());
    QCOMPARE(windows.splash->view->grab().toImage().convertToFormat(QImage::Format_RGB32),
             DrawSplashPicture());
    QCOMPARE(handOverTimer(windows).interval(), 5000);
    // The five seconds have not begun; the first activation with the splash showing starts them.
    QVERIFY(!handOverTimer(windows).isActive());

    MainWindow *main = windows.main;
    QCOMPARE(main->windowTitle(), QStringLiteral("QRAX: The Disc 2.99 - Disc 2"));
    QCOMPARE(main->size(), QSize(639, 482));
    QVERIFY(!(main->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(main->windowFlags() & Qt::WindowMinimizeButtonHint);
    // 639 pixels wide from -800, the window ends at -161, left of a screen that starts at 0, until
    // the hand-over moves it.
    QCOMPARE(main->pos().x(), -800);
    QCOMPARE(main->mainView->geometry(), QRect(121, 0, 518, 440));
    QCOMPARE(main->stripView->geometry(), QRect(0, 80, 121, 357));
    QCOMPARE(main->bottomBar->geometry(), QRect(121, 440, 518, 40));
    QCOMPARE(main->leftBar->geometry(), QRect(0, 0, 137, 497));
    QCOMPARE(main->creditsLink->text(), QStringLiteral("CREDITS     "));
    QCOMPARE(main->creditsLink->pos(), QPoint(3, 463));
    QCOMPARE(main->settingsLink->text(), QStringLiteral("CONFIG"));
    QCOMPARE(main->settingsLink->pos(), QPoint(70, 463));
    // The frame timer is enabled once the view is initialised; it waits for
    // the application to become active.
    QVERIFY(main->frameTimer.isEnabled());

    QCOMPARE(windows.credits->windowTitle(), QStringLiteral("Halvorn Disc Credits"));
    QCOMPARE(windows.settingsWindow->windowTitle(), QStringLiteral("Halvorn Disc Settings"));
    QVERIFY(windows.launcherWindow->windowFlags() & Qt::FramelessWindowHint);
    // The secondary windows exist from the start but stay hidden. The casts give the list one
    // element type.
    for (QWidget *w :
         {static_cast<QWidget *>(windows.credits), static_cast<QWidget *>(windows.settingsWindow),
          static_cast<QWidget *>(windows.musicCredits),
          static_cast<QWidget *>(windows.launcherWindow)})
        QVERIFY(!w->isVisible());
}

void TestStartup::startValues()
{
    FixtureDisc disc;
    writeMinimalDisc(disc);
    RecordingReporter reporter;
    WindowSet windows;
    windows.create(false);
    const MainWindow &m = *windows.main;
    QCOMPARE(m.music.track(), QByteArray("track1.wav"));
    QCOMPARE(m.music.resumePosition, 0);
    QVERIFY(!m.music.isReady());
    QVERIFY(!m.music.isOff()); // "*CDMUSIC" is "yes"
    QVERIFY(!m.video.VideoPlaying());
    QVERIFY(!m.launcher.launcherEverShown());
    QVERIFY(!m.pageChange.pageOpen && !m.pageChange.spritesAway && !m.page.textLoaded);
    QVERIFY(m.pageChange.openedFromSprite);
    QCOMPARE(m.strip.SectionOpen, QByteArray("00000"));
    // Set by start-up, so that the first frame draws the strip; after a loading error it stays
    // false.
    QVERIFY(m.strip.redrawDue);
}

void TestStartup::loadingErrorReportedOnceAndRestSkipped_data()
{
    QTest::addColumn<QByteArray>("music"); // the settings file's "*CDMUSIC"
    QTest::newRow("music on") << QByteArray("yes");
    QTest::newRow("music off") << QByteArray("no");
}

void TestStartup::loadingErrorReportedOnceAndRestSkipped()
{
    QFETCH(QByteArray, music);
    FixtureDisc disc;
    writeMinimalDisc(disc);
    // Replaces the minimal disc's settings, so that each row has its own music value before the
    // load fails at Ctr.txt.
    disc.writeLines("Engine/Control/Default.txt", {"*CDMUSIC", music, "*USEGRID", "no"});
    disc.remove("Engine/Control/Ctr.txt");
    RecordingReporter reporter;
    MadeWindows made;
    WindowSet windows;
    windows.create(false);
    QCOMPARE(reporter.messages, QStringList{"Cannot open file Engine\\Control\\Ctr.txt."});
    // The settings before the error were applied; nothing after it ran.
    QCOMPARE(windows.main->music.isOff(), music != "yes");
    QCOMPARE(windows.main->settings.FeatureCount, 0);
    QVERIFY(!windows.main->strip.redrawDue);
    // An error in loading does not stop the making of windows: all seven of the normal run are
    // there.
    QCOMPARE(made.names.size(), 7);
}

void TestStartup::activationStartsTheSplashTimerOnce()
{
    FixtureDisc disc;
    writeMinimalDisc(disc);
    RecordingReporter reporter;
    WindowSet windows;
    windows.create(false);
    MainWindow *main = windows.main;
    QTimer &handOver = handOverTimer(windows);

    // Splash hidden: activation leaves its timer alone.
    QSignalSpy ticks(&main->frameTimer, &FrameTimer::tick);
    windows.activate();
    QVERIFY(!handOver.isActive());
    QVERIFY(privateTimer(main->music, "musicStartDelay").isActive());
    QVERIFY(ticks.wait(5000));
    QVERIFY(!main->banners.bannerViews[1]->held());
    windows.deactivate();
    // Emptied after the deactivation, so that only ticks in the background would count.
    ticks.clear();
    // Out of front, the banners hold their frames too.
    QVERIFY(main->banners.bannerViews[1]->held());
    QVERIFY(main->banners.magazineLink->held());
    QTest::qWait(main->frameTimer.interval() * 5);
    QCOMPARE(ticks.count(), 0);

    windows.splash->show();
    windows.activate();
    QVERIFY(!main->banners.bannerViews[3]->held());
    QVERIFY(handOver.isActive());
    // A second activation neither restarts nor extends the count.
    QTest::qWait(60);
    windows.deactivate();
    windows.activate();
    // At least 60 ms of the 5000 have gone, leaving about 4940; a count begun again would be close
    // to 5000.
    QVERIFY(handOver.remainingTime() <= 4950);
}

void TestStartup::handOverMovesMainWindowToTheSplash()
{
    FixtureDisc disc;
    writeMinimalDisc(disc);
    RecordingReporter reporter;
    WindowSet windows;
    windows.create(false);
    windows.splash->move(150, 90);
    windows.splash->show();
    windows.activate();
    // Asks for the hand-over at once, without waiting out the five seconds.
    windows.splash->requestHandOver();
    QVERIFY(!windows.splash->isVisible());
    QVERIFY(!handOverTimer(windows).isActive());
    // The main window takes the splash's place at (150, 90) instead of its start position off the
    // screen.
    QCOMPARE(windows.main->pos(), windows.splash->pos());
    QVERIFY(windows.main->isVisible());
}

// Written out because the test runs under QraxApplication, where QTEST_MAIN would make Qt's own
// application object. It must exist before any widget does.
int main(int argc, char **argv)
{
    QraxApplication app(argc, argv);
    TestStartup test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_startup.moc"
