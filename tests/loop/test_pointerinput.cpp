// SPDX-License-Identifier: GPL-2.0-or-later
// Presses on the main view, called with the hover state a frame would leave:
// sprites, action buttons, video controls, dismissing the page and the
// launcher window.
#include "app/windowset.h"
#include "common/fakemediaplayer.h"
#include "common/recordingreporter.h"
#include "common/recordingshell.h"
#include "common/scenefiles.h"
#include "common/stripfixture.h"
#include "page/launcherwindow.h"

#include <QtTest>

using Mode = MediaPlayer::Mode;

namespace {

constexpr int kHidden = -100;

// The whole window set on a disc of four sprites: features 0 and 1 have
// files (0 with its videos and a launch list), 3 has none (any more). Feature 0's page stands open
// with its description shown and its video controls placed; the player and the shell record.
struct PressRig {
    PressRig()
    {
        disc.writeLines("Engine/Control/Default.txt", {"*CDMUSIC", "no", "*USEGRID", "no"});
        disc.writeLines("Engine/Control/Ctr.txt", {"*spritecount", "4"});
        disc.writeBitmap("Engine/Images/credits.bmp", 320, 240);
        disc.writeBitmap("Engine/Images/shellbg.bmp", 337, 249);
        disc.writeBitmap("Database/Images/pic.bmp", 120, 90);
        disc.writeLines("Database/Control/featur0.txt",
                        featureFile("Zero",
                                    {{"*FeatureImage", "pic.bmp"},
                                     {"*FeatureMovie", "feature.avi"},
                                     {"*AVMoviePath", "av.avi"},
                                     {"*Demo Path", "\"Run it\", prog"},
                                     {"*FeatureURL", "http://zero.example/"}},
                                    {"*FeatureTextBegin", "The description", "*FeatureTextEnd",
                                     "*AVTextBegin", "The AV movie", "*AVTextEnd", "*DemoTextBegin",
                                     "The demo", "*DemoTextEnd"}));
        disc.writeLines(
            "Database/Control/featur1.txt",
            featureFile("One",
                        {{"*FeatureImage", "pic.bmp"}, {"*FeatureURL", "http://one.example/"}},
                        {"*FeatureTextBegin", "Feature one", "*FeatureTextEnd"}));
        for (const char *name : {"featur2.txt", "featur3.txt"})
            disc.writeLines(QStringLiteral("Database/Control/") + name, featureFile("Spare"));
        for (const char *name : {"feature.avi", "av.avi"})
            disc.write(QStringLiteral("Database/Video/") + name, "a video");
        writeSceneFiles();
        windows.create(false);
        form = windows.main;
        // Gone since the disc was read.
        disc.remove("Database/Control/featur3.txt");

        form->page.featureFile.LoadLines("Database\\Control\\featur0.txt");
        form->page.LoadPageData(true);
        standOpenAt(33);
        form->frameLoop.slide.placeVideoControls();
        form->page.LoadPageText("init");
        form->pageChange.showText();
        reporter.messages.clear();
        media.take();
    }

    // The page at x, moving in (PageOpen) or, when `closing`, moving out.
    void standOpenAt(int x, bool closing = false) const
    {
        Scene &s = form->scene;
        s.PagePanel.X = s.FeaturePicture.X = x;
        s.PageBanner.X = 35;
        form->pageChange.spritesAway = true;
        form->pageChange.pageOpen = !closing;
        form->pageChange.pageClosing = closing;
    }
    // No page on screen: it lies wholly left of the view.
    void closePage() const
    {
        Scene &s = form->scene;
        s.PagePanel.X = s.FeaturePicture.X = -351;
        form->pageChange.pageOpen = form->pageChange.pageClosing = form->pageChange.spritesAway =
            false;
    }
    void press(int sprite, int target) const
    {
        form->frameLoop.track.sprite = sprite;
        form->frameLoop.track.target = target;
        form->pointer.viewPressed(Qt::LeftButton, 200, 200);
    }
    // Play, pause and rew as X offsets from the page (or -100, hidden).
    QList<int> controls() const
    {
        const Scene &s = form->scene;
        const auto at = [&](int x) { return x == kHidden ? kHidden : x - s.PagePanel.X; };
        return {at(s.PlayControl.X), at(s.PauseControl.X), at(s.RewControl.X)};
    }
    QByteArray title() const { return form->page.featureFile.ValueOf("*FeatureTitle"); }
    QString text() const { return form->page.pageTextBox->toPlainText(); }
    LauncherWindow &maps() const { return *windows.launcherWindow; }
    // Action 0 of the open page, its window shown over the picture.
    void showLauncher() const
    {
        form->pageActions.RunAction(0);
        form->launcher.showWhenPageOpen();
        QVERIFY(maps().isVisible());
        QVERIFY(!form->frameTimer.isEnabled());
    }

    RecordingReporter reporter;
    RecordingShell shell;
    FixtureDisc disc;
    FakeMedia media;
    WindowSet windows;
    MainWindow *form = nullptr;
};

const QList<int> kPlayShown{219, kHidden, 176};
const QList<int> kPauseShown{kHidden, 218, 176};

} // namespace

class TestPointerInput : public QObject {
    Q_OBJECT
private slots:
    void spriteAndTarget_data();
    void spriteAndTarget();
    void anyButtonAnyPosition_data();
    void anyButtonAnyPosition();
    void errorEndsThePress();
    void pageControls_data();
    void pageControls();
    void dismissal_data();
    void dismissal();
    void pressWhileTheLauncherIsShown_data();
    void pressWhileTheLauncherIsShown();
    void keysAndBackgroundDoNothing();
};

void TestPointerInput::spriteAndTarget_data()
{
    QTest::addColumn<int>("sprite");
    QTest::addColumn<int>("target");
    QTest::addColumn<QByteArray>("title");
    QTest::addColumn<bool>("away");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("sprite only") << 1 << -1 << QByteArray("One") << true << QStringList();
    QTest::newRow("target only") << -1 << 7 << QByteArray("Zero") << false
                                 << QStringList{"open http://zero.example/"};
    // The sprite comes first: the action is the new feature's.
    QTest::newRow("both") << 1 << 7 << QByteArray("One") << true
                          << QStringList{"open http://one.example/"};
    QTest::newRow("sprite without a feature file")
        << 3 << -1 << QByteArray("Zero") << false << QStringList();
    QTest::newRow("neither") << -1 << -1 << QByteArray("Zero") << false << QStringList();
}

void TestPointerInput::spriteAndTarget()
{
    QFETCH(int, sprite);
    QFETCH(int, target);
    QFETCH(QByteArray, title);
    QFETCH(bool, away);
    QFETCH(QStringList, calls);
    PressRig rig;
    rig.closePage();
    MainWindow &form = *rig.form;
    Scene &s = form.scene;
    form.pageChange.openedFromSprite = false;
    const PictureItem *banner = s.PageBanner.Picture;

    rig.press(sprite, target);

    QCOMPARE(rig.title(), title);
    QCOMPARE(form.pageChange.spritesAway, away);
    QCOMPARE(rig.shell.calls, calls);
    // A sprite press takes its banner and marks the page as a sprite's, with
    // or without a feature file.
    QCOMPARE(s.PageBanner.Picture, sprite == -1 ? banner : s.titleBannerPictures.at(sprite));
    QCOMPARE(form.pageChange.openedFromSprite, sprite != -1);
    // With no page on screen the new page is waited for by openSpritePageTimer; its
    // data and description are loaded at once.
    QCOMPARE(form.pageChange.openSpritePageTimer().isActive(), away);
    QCOMPARE(form.pageChange.pageClosing, false);
    if (away) {
        QCOMPARE(rig.text(), QStringLiteral("Feature one"));
        QCOMPARE(form.page.FeatureURL, QByteArray("http://one.example/"));
        form.pageChange.openSpritePageOnceGone();
        QVERIFY(form.pageChange.pageOpen);
    }
    QVERIFY(rig.reporter.messages.isEmpty());
}

void TestPointerInput::anyButtonAnyPosition_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QPoint>("at");
    QTest::newRow("left") << Qt::LeftButton << QPoint(5, 5);
    QTest::newRow("right") << Qt::RightButton << QPoint(500, 400);
    QTest::newRow("middle") << Qt::MiddleButton << QPoint(259, 90);
    QTest::newRow("back") << Qt::BackButton << QPoint(100, 300);
}

void TestPointerInput::anyButtonAnyPosition()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(QPoint, at);
    PressRig rig;
    rig.closePage();
    MainWindow &form = *rig.form;
    form.frameLoop.track.sprite = 1;
    form.frameLoop.track.target = 7;
    // A real press on the view, wherever it lands: the hover state decides.
    QTest::mousePress(form.mainView, button, {}, at);
    QCOMPARE(rig.title(), QByteArray("One"));
    QVERIFY(form.pageChange.spritesAway);
    QCOMPARE(rig.shell.calls, QStringList{"open http://one.example/"});
}

void TestPointerInput::errorEndsThePress()
{
    PressRig rig;
    rig.closePage();
    MainWindow &form = *rig.form;
    rig.disc.writeLines("Database/Control/featur2.txt", {"*FeatureTitle", "Cut", "*FeatureURL"});
    form.frameLoop.track.sprite = 2;
    form.frameLoop.track.target = 7;
    QTest::mousePress(form.mainView, Qt::LeftButton, {}, QPoint(50, 50));
    // The feature file's last line is a key: reading its value stops the
    // press there. What came before stays done; the action never runs.
    QCOMPARE(rig.reporter.messages, QStringList{"List index out of bounds (3)"});
    QCOMPARE(rig.title(), QByteArray("Cut"));
    QVERIFY(form.pageChange.spritesAway);
    QVERIFY(form.pageChange.openSpritePageTimer().isActive());
    QCOMPARE(rig.shell.calls, QStringList());
}

void TestPointerInput::pageControls_data()
{
    QTest::addColumn<int>("target");
    QTest::addColumn<bool>("video");
    QTest::addColumn<QByteArray>("movie");
    QTest::addColumn<int>("pageX");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<bool>("playing");
    QTest::addColumn<QList<int>>("controls");
    QTest::addColumn<QString>("text");

    const QByteArray movie = "feature.avi";
    const QString description = "The description", avText = "The AV movie";
    QTest::newRow("play, no video")
        << 100 << false << movie << 33 << QStringList{"open Database\\Video\\feature.avi", "play"}
        << true << kPauseShown << description;
    QTest::newRow("play, no video, no movie")
        << 100 << false << QByteArray("*NONE") << 33 << QStringList() << false << kPlayShown
        << description;
    QTest::newRow("play, no video, picture not in place")
        << 100 << false << movie << 29 << QStringList() << false << kPlayShown << description;
    QTest::newRow("play, video paused")
        << 100 << true << movie << 33 << QStringList{"play"} << true << kPauseShown << avText;
    QTest::newRow("pause, no video")
        << 101 << false << movie << 33 << QStringList() << false << kPlayShown << description;
    QTest::newRow("pause, video") << 101 << true << movie << 33 << QStringList{"pauseOrResume"}
                                  << true << kPlayShown << avText;
    QTest::newRow("rew, no video")
        << 102 << false << movie << 33 << QStringList() << false << kPlayShown << description;
    QTest::newRow("rew, video") << 102 << true << movie << 33
                                << QStringList{"stop", "stop", "close"} << false << kPauseShown
                                << description;
    QTest::newRow("ffw, no video")
        << 103 << false << movie << 33 << QStringList() << false << kPlayShown << description;
    QTest::newRow("ffw, video") << 103 << true << movie << 33 << QStringList{"step", "play"} << true
                                << kPauseShown << avText;
}

void TestPointerInput::pageControls()
{
    QFETCH(int, target);
    QFETCH(bool, video);
    QFETCH(QByteArray, movie);
    QFETCH(int, pageX);
    QFETCH(QStringList, calls);
    QFETCH(bool, playing);
    QFETCH(QList<int>, controls);
    QFETCH(QString, text);
    PressRig rig;
    MainWindow &form = *rig.form;
    rig.standOpenAt(pageX);
    form.frameLoop.slide.placeVideoControls();
    form.page.FeatureMovie = movie;
    if (video) {
        // The AV action plays; for play the video is paused first (the
        // pause control is the one shown then).
        rig.press(-1, 6);
        QCOMPARE(rig.media.take(), QStringList({"open Database\\Video\\av.avi", "play"}));
        if (target == 100) {
            rig.press(-1, 101);
            rig.media.take();
        }
    }

    rig.press(-1, target);

    QCOMPARE(rig.media.take(), calls);
    QCOMPARE(form.video.VideoPlaying(), playing);
    // Pause holds a playing video; every other control leaves it playing.
    if (playing) QCOMPARE(form.video.player->mode(), target == 101 ? Mode::Paused : Mode::Playing);
    QCOMPARE(rig.controls(), controls);
    QCOMPARE(form.video.panel->isHidden(), !playing);
    if (video && !playing) QCOMPARE(form.video.panel->x(), -700);
    QCOMPARE(rig.text(), text);
    // A page control never dismisses the page.
    QVERIFY(form.pageChange.spritesAway);
    QVERIFY(!form.pageChange.pageClosing);
    QVERIFY(rig.reporter.messages.isEmpty());
}

void TestPointerInput::dismissal_data()
{
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("pageX");
    QTest::addColumn<bool>("closing");
    QTest::addColumn<bool>("video");
    QTest::addColumn<bool>("dismissed");
    QTest::addColumn<bool>("closingAfter");
    QTest::addColumn<bool>("openSpritePageTimer");

    QTest::newRow("empty space, page open") << -1 << 33 << false << false << true << true << false;
    QTest::newRow("empty space, page open, video playing")
        << -1 << 33 << false << true << true << true << false;
    QTest::newRow("empty space, page at 30") << -1 << 30 << false << false << true << true << false;
    QTest::newRow("empty space while sliding in")
        << -1 << 29 << false << false << false << false << false;
    QTest::newRow("empty space while sliding out")
        << -1 << 10 << true << false << false << true << false;
    QTest::newRow("feature picture, page open")
        << 104 << 33 << false << false << true << true << false;
    // The page stays where it is and the sprites fly back; openSpritePageTimer waits
    // for a page that is never wholly gone.
    QTest::newRow("feature picture while sliding in")
        << 104 << 10 << false << true << true << false << true;
    QTest::newRow("feature picture while sliding in at -9")
        << 104 << -9 << false << false << true << false << true;
    // It slides out as before, and openSpritePageTimer opens it again once gone.
    QTest::newRow("feature picture while sliding out")
        << 104 << 10 << true << false << true << true << true;
    QTest::newRow("feature picture at -10")
        << 104 << -10 << true << false << false << true << false;
    QTest::newRow("stop control, page open")
        << 105 << 33 << false << false << false << false << false;
    QTest::newRow("unknown target, page open")
        << 50 << 33 << false << false << false << false << false;
}

void TestPointerInput::dismissal()
{
    QFETCH(int, target);
    QFETCH(int, pageX);
    QFETCH(bool, closing);
    QFETCH(bool, video);
    QFETCH(bool, dismissed);
    QFETCH(bool, closingAfter);
    QFETCH(bool, openSpritePageTimer);
    PressRig rig;
    MainWindow &form = *rig.form;
    PageChange &change = form.pageChange;
    if (video) {
        rig.press(-1, 6);
        rig.media.take();
        QVERIFY(!form.video.panel->isHidden());
    }
    rig.standOpenAt(pageX, closing);
    form.page.textLoaded = true;
    const QString text = rig.text();

    rig.press(-1, target);

    QCOMPARE(change.pageClosing, closingAfter);
    QCOMPARE(form.pageChange.openSpritePageTimer().isActive(), openSpritePageTimer);
    if (!dismissed) {
        QVERIFY(change.spritesAway);
        QVERIFY(form.page.textLoaded);
        QCOMPARE(rig.text(), text);
        QVERIFY(!form.page.pageTextBox->isHidden());
        QCOMPARE(rig.media.take(), QStringList());
        return;
    }
    // The sprites fly back; the text boxes are emptied and hidden, and a
    // video is stopped and closed with its panel hidden.
    QVERIFY(!change.spritesAway);
    QVERIFY(!form.page.textLoaded);
    QVERIFY(!form.video.VideoPlaying());
    QCOMPARE(rig.text(), QString());
    QCOMPARE(form.page.textLines.LineCount(), 0);
    QVERIFY(form.page.pageTextBox->isHidden());
    QCOMPARE(form.page.pageTextBox->y(), -200);
    QVERIFY(form.video.panel->isHidden());
    QCOMPARE(rig.media.take(), video ? QStringList({"stop", "close"}) : QStringList());
    QCOMPARE(change.pageOpen, !closingAfter && !closing);
    QVERIFY(rig.reporter.messages.isEmpty());
}

void TestPointerInput::pressWhileTheLauncherIsShown_data()
{
    QTest::addColumn<bool>("activated");
    QTest::addColumn<int>("target");
    QTest::addColumn<bool>("dismissed");
    QTest::addColumn<QStringList>("calls");
    // The window's showing left nothing under the pointer: the press only
    // closes it.
    QTest::newRow("nothing under the pointer") << false << -1 << false << QStringList();
    QTest::newRow("feature picture") << false << 104 << false << QStringList();
    QTest::newRow("web action") << false << 7 << false << QStringList{"open http://zero.example/"};
    // The press activates the main window first, which closes the window;
    // the press then finds empty space on a page that stands open.
    QTest::newRow("main window activated first") << true << -1 << true << QStringList();
}

void TestPointerInput::pressWhileTheLauncherIsShown()
{
    QFETCH(bool, activated);
    QFETCH(int, target);
    QFETCH(bool, dismissed);
    QFETCH(QStringList, calls);
    PressRig rig;
    MainWindow &form = *rig.form;
    rig.showLauncher();
    QCOMPARE(form.frameLoop.track.target, -1);

    if (activated) form.windowActivated();
    rig.press(-1, target);

    QVERIFY(!rig.maps().isVisible());
    QVERIFY(form.frameTimer.isEnabled());
    QCOMPARE(!form.pageChange.spritesAway, dismissed);
    QCOMPARE(form.pageChange.pageClosing, dismissed);
    QCOMPARE(rig.shell.calls, calls);
    QVERIFY(rig.reporter.messages.isEmpty());
}

void TestPointerInput::keysAndBackgroundDoNothing()
{
    PressRig rig;
    MainWindow &form = *rig.form;
    form.frameLoop.track.sprite = 1;
    form.frameLoop.track.target = 7;
    const QString text = rig.text();
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Space, Qt::Key_Left,
                              Qt::Key_Delete, Qt::Key_F1, Qt::Key_A})
        QTest::keyClick(&form, key);
    // The left bar and the window's own background.
    QTest::mouseClick(form.leftBar, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseClick(&form, Qt::RightButton, {}, QPoint(630, 475));
    QCOMPARE(rig.title(), QByteArray("Zero"));
    QVERIFY(form.pageChange.spritesAway);
    QVERIFY(form.pageChange.pageOpen);
    QVERIFY(!form.pageChange.pageClosing);
    QCOMPARE(rig.text(), text);
    QCOMPARE(rig.shell.calls, QStringList());
    QCOMPARE(rig.media.take(), QStringList());
}

QTEST_MAIN(TestPointerInput)
#include "test_pointerinput.moc"
