#include "app/mainwindow.h"
#include "app/splashpicture.h"
#include "app/splashwindow.h"
#include "app/windowset.h"
#include "common/testutil.h"
#include "dialogs/creditswindow.h"
#include "dialogs/settingswindow.h"
#include "page/launcher.h"
#include "platform/desktop/application.h"

#include <QResource>
#include <QtTest>

namespace {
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
} // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void windowsInOrderWithTheirLooks();
    void startValues();
    void loadingErrorReportedOnceAndRestSkipped();
    void activationStartsTheSplashTimerOnce();
    void handOverMovesMainWindowToTheSplash();
};

void TestStartup::windowsInOrderWithTheirLooks()
{
    FixtureDisc disc;
    writeMinimalDisc(disc);
    RecordingReporter reporter;
    WindowSet windows;
    windows.create(false);
    QCOMPARE(windows.creationOrder,
             (QStringList{"SplashWindow", "MainWindow", "CreditsWindow", "SettingsWindow",
                          "MusicCreditsWindow", "LauncherWindow", "MusicOutput"}));
    QCOMPARE(reporter.messages, QStringList{});

    QCOMPARE(windows.splash->windowTitle(), QStringLiteral("Loading... please wait."));
    QCOMPARE(windows.splash->size(), QSize(639, 482));
    QVERIFY(windows.splash->windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(!(windows.splash->windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(windows.splash->Image1->geometry(), QRect(-2, 1, 640, 480));
    // The picture the build stored, uncompressed, is the drawn one, every
    // pixel; stored bytes of another size are no picture.
    const QResource stored(QString::fromLatin1(kSplashResource));
    QCOMPARE(stored.compressionAlgorithm(), QResource::NoCompression);
    QVERIFY(!StoredSplashPicture(stored.data(), stored.size()).isNull());
    QVERIFY(StoredSplashPicture(stored.data(), stored.size() - 1).isNull());
    QCOMPARE(windows.splash->Image1->grab().toImage().convertToFormat(QImage::Format_RGB32),
             DrawSplashPicture());
    QCOMPARE(windows.splash->term.interval(), 5000);
    QVERIFY(!windows.splash->term.isActive());

    MainWindow *main = windows.main;
    QCOMPARE(main->windowTitle(), QStringLiteral("QRAX: The Disc 2.99 - Disc 2"));
    QCOMPARE(main->size(), QSize(639, 482));
    QVERIFY(!(main->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(main->windowFlags() & Qt::WindowMinimizeButtonHint);
    QCOMPARE(main->pos().x(), -800);
    QCOMPARE(main->mainView->geometry(), QRect(121, 0, 518, 440));
    QCOMPARE(main->stripView->geometry(), QRect(0, 80, 121, 357));
    QCOMPARE(main->botbar->geometry(), QRect(121, 440, 518, 40));
    QCOMPARE(main->leftbar->geometry(), QRect(0, 0, 137, 497));
    QCOMPARE(main->Label2->text(), QStringLiteral("CREDITS     "));
    QCOMPARE(main->Label2->pos(), QPoint(3, 463));
    QCOMPARE(main->Label3->text(), QStringLiteral("CONFIG"));
    QCOMPARE(main->Label3->pos(), QPoint(70, 463));
    // The frame timer is enabled once the view is initialised; it waits for
    // the application to become active.
    QVERIFY(main->frameTimer.isEnabled());

    QCOMPARE(windows.credits->windowTitle(), QStringLiteral("Halvorn Disc Credits"));
    QCOMPARE(windows.config->windowTitle(), QStringLiteral("Halvorn Disc Settings"));
    QVERIFY(windows.maps->windowFlags() & Qt::FramelessWindowHint);
    for (QWidget *w :
         {static_cast<QWidget *>(windows.credits), static_cast<QWidget *>(windows.config),
          static_cast<QWidget *>(windows.tom), static_cast<QWidget *>(windows.maps)})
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
    QCOMPARE(m.music.MusicTrack, QByteArray("track1.wav"));
    QCOMPARE(m.music.MusicResumePosition, 0);
    QVERIFY(!m.music.MusicReady);
    QVERIFY(!m.music.MusicOff); // "*CDMUSIC" is "yes"
    QVERIFY(!m.video.VideoPlaying());
    QVERIFY(!m.launcher.launcherEverShown);
    QVERIFY(!m.frame.PageOpen && !m.frame.SpritesAway && !m.frame.PageTextLoaded);
    QVERIFY(m.frame.OpenedFromSprite);
    QCOMPARE(m.strip.SectionOpen, QByteArray("00000"));
    QVERIFY(m.frame.TabStripDirty);
}

void TestStartup::loadingErrorReportedOnceAndRestSkipped()
{
    FixtureDisc disc;
    writeMinimalDisc(disc);
    disc.remove("Engine/Control/Ctr.txt");
    RecordingReporter reporter;
    WindowSet windows;
    windows.create(false);
    QCOMPARE(reporter.messages, QStringList{"Cannot open file Engine\\Control\\Ctr.txt."});
    // The settings before the error were applied; nothing after it ran.
    QVERIFY(!windows.main->music.MusicOff);
    QCOMPARE(windows.main->settings.FeatureCount, 0);
    QVERIFY(!windows.main->frame.TabStripDirty);
    QCOMPARE(windows.creationOrder.size(), 7);
}

void TestStartup::activationStartsTheSplashTimerOnce()
{
    FixtureDisc disc;
    writeMinimalDisc(disc);
    RecordingReporter reporter;
    WindowSet windows;
    windows.create(false);
    MainWindow *main = windows.main;

    // Splash hidden: activation leaves its timer alone.
    main->DXTimerActivate();
    QVERIFY(!windows.splash->term.isActive());
    QVERIFY(main->music.musicstarter.isActive());
    QVERIFY(main->frameTimer.isTicking());
    main->DXTimerDeactivate();
    QVERIFY(!main->frameTimer.isTicking());

    windows.splash->show();
    main->DXTimerActivate();
    QVERIFY(windows.splash->term.isActive());
    // A second activation neither restarts nor extends the count.
    QTest::qWait(60);
    main->DXTimerDeactivate();
    main->DXTimerActivate();
    QVERIFY(windows.splash->term.remainingTime() <= 4950);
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
    windows.main->DXTimerActivate();
    windows.splash->termTimer();
    QVERIFY(!windows.splash->isVisible());
    QVERIFY(!windows.splash->term.isActive());
    QCOMPARE(windows.main->pos(), windows.splash->pos());
    QVERIFY(windows.main->isVisible());
}

int main(int argc, char **argv)
{
    QraxApplication app(argc, argv);
    TestStartup test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_startup.moc"
