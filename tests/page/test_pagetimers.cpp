/*
 * Steps the page timers by hand and checks the flags they share through form->frame. Choosing a
 * strip entry starts a timer whose slot opens the new page once the old one has left the view; a
 * sprite's page uses a second timer. Another timer brings the view's drift to a halt while the
 * pointer is away, and a fourth puts the page text on screen. The slots are called directly,
 * except in framesKeepTheDecayCounting, which lets a real timer fire.
 */
#include "common/fakemediaplayer.h"
#include "common/stripfixture.h"

#include <QtTest>

namespace {
Lines block(const QByteArray &begin, const QByteArray &text, const QByteArray &end)
{
    return {begin, text, end};
}

// Every text block of a feature, each holding one line naming it.
Lines allBlocks()
{
    return block("*FeatureTextBegin", "description", "*FeatureTextEnd") +
           block("*DemoTextBegin", "demo text", "*DemoTextEnd") +
           block("*PatchesTextBegin", "patches text", "*PatchesTextEnd") +
           block("*ToolsTextBegin", "tools text", "*ToolsTextEnd") +
           block("*MapsTextBegin", "maps text", "*MapsTextEnd") +
           block("*InterviewsTextBegin", "interview text", "*InterviewsTextEnd") +
           block("*StrategyTextBegin", "strategy text", "*StrategyTextEnd") +
           block("*AVTextBegin", "av text", "*AVTextEnd");
}

// 0: every action; 1: tools only; 2: no action; 3: maps without AV movie.
QList<Lines> fixtureFeatures()
{
    // The list index is the feature number that strip rows and file names use, so P03Maps and
    // featur3.txt both mean Maps. New features belong at the end.
    return {featureFile("Full",
                        {{"*FeatureImage", "full.bmp"},
                         {"*Demo Path", "full/setup.sh"},
                         {"*Patches Path", "full/patch.sh"},
                         {"*Tools Path", "full/tool.sh"},
                         {"*MapsGif", "full/maps.sh"},
                         {"*InterviewMoviePath", "talk.avi"},
                         {"*StrategyGif", "full/guide.htm"},
                         {"*AVMoviePath", "av.avi"},
                         {"*FeatureURL", "http://full.example/"}},
                        allBlocks()),
            featureFile("Tools", {{"*Tools Path", "t/tool.sh"}}, allBlocks()),
            featureFile("Nothing", {}, allBlocks()),
            featureFile("Maps", {{"*MapsGif", "m/maps.sh"}}, allBlocks())};
}
} // namespace

// Each test builds its own MainFormFixture, so flags and running timers do not pass from one to
// the next. A _data slot supplies the rows for the test that shares its name.
class TestPageTimers : public QObject {
    Q_OBJECT
private slots:
    void timersStartStopped();
    void pageChangeFromTheStrip();
    void entryChosenWhilePageOnScreen_data();
    void entryChosenWhilePageOnScreen();
    void pageChangeFromASprite();
    void kindLetters_data();
    void kindLetters();
    void driftSlowdown_data();
    void driftSlowdown();
    void driftSlowdownStopsWhenPointerReturns();
    void framesKeepTheDecayCounting();
    void showText_data();
    void showText();
};

void TestPageTimers::timersStartStopped()
{
    MainFormFixture form;
    // Four of these timers belong to pageTimers; the pending action's timer belongs to pageActions
    // and is reached through an accessor.
    const std::pair<const QTimer *, int> timers[] = {{&form->pageTimers.openEntryPageTimer, 500},
                                                     {&form->pageTimers.openSpritePageTimer, 200},
                                                     {&form->pageActions.pendingActionTimer(), 400},
                                                     {&form->pageTimers.driftSlowdownTimer, 100},
                                                     {&form->pageTimers.showTextTimer, 1}};
    for (const auto &[timer, interval] : timers) {
        QVERIFY(!timer->isActive());
        QCOMPARE(timer->interval(), interval);
        QVERIFY(!timer->isSingleShot());
    }
}

void TestPageTimers::pageChangeFromTheStrip()
{
    MainFormFixture form(fixtureFeatures());
    form->frame.OpenedFromSprite = true;
    form->strip.SelectRow("D00Full");
    QVERIFY(form->pageTimers.openEntryPageTimer.isActive());
    // The choice itself sets the feature number and loads the file; opening the page is left to
    // the timer's slot.
    QCOMPARE(form->strip.SelectedFeature, 0);
    QCOMPARE(form->page.featureFile.LineAt(1), QByteArray("Full"));
    QVERIFY(!form->frame.PageOpen);

    form->pageTimers.openEntryPageOnceGone();
    QVERIFY(!form->pageTimers.openEntryPageTimer.isActive());
    QVERIFY(form->frame.SpritesAway);
    QVERIFY(form->frame.PageOpen);
    QVERIFY(!form->frame.PageClosing);
    QCOMPARE(form->scene.PageBanner.Picture, form->scene.titleBannerPictures.at(0));
    QCOMPARE(form->page.ActionFlags, QByteArray("111111111"));
    QVERIFY(!form->frame.OpenedFromSprite);
    QCOMPARE(form->page.pageTextBox->toPlainText(), QStringLiteral("demo text"));
    // Action 0 is the demo, the first place in ActionFlags. It is left pending and run by its own
    // timer, not by the opening.
    QCOMPARE(form->pageActions.pendingAction(), 0);
    QVERIFY(form->pageActions.pendingActionTimer().isActive());

    form->page.pageTextBox->setPlainText(QStringLiteral("other"));
    form->pageActions.runPendingAction();
    QVERIFY(!form->pageActions.pendingActionTimer().isActive());
    // Running the action makes it the hover target under the same number and resets the pending
    // action to -1.
    QCOMPARE(form->frame.HoverTarget, 0);
    QCOMPARE(form->pageActions.pendingAction(), -1);
    QCOMPARE(form->page.pageTextBox->toPlainText(), QStringLiteral("demo text"));
}

void TestPageTimers::entryChosenWhilePageOnScreen_data()
{
    QTest::addColumn<int>("panelX");
    QTest::addColumn<bool>("pageChange");
    QTest::addColumn<bool>("closing");
    QTest::addColumn<bool>("openSpritePageTimer");
    // Two limits on the panel's X decide the outcome. Up to -10 there is no page to remove, so
    // text and video stay. From -9 to 29 the page is on its way in: text and video go and the
    // sprite timer starts. At 30 the page stands open, so it is set closing and that timer stays
    // off.
    QTest::newRow("page off screen") << -10 << false << false << false;
    QTest::newRow("page entering") << -9 << true << false << true;
    QTest::newRow("page not yet at rest") << 29 << true << false << true;
    QTest::newRow("page standing open") << 30 << true << true << false;
}

void TestPageTimers::entryChosenWhilePageOnScreen()
{
    QFETCH(int, panelX);
    QFETCH(bool, pageChange);
    QFETCH(bool, closing);
    QFETCH(bool, openSpritePageTimer);
    // Declared before the form, so it is destroyed after it and still exists while the form's
    // video player shuts down.
    FakeMedia media;
    MainFormFixture form(fixtureFeatures());
    form.disc.write("Database/Video/movie.avi", "a video");
    form->scene.PagePanel.X = panelX;
    form->frame.PageOpen = true;
    form->frame.PageTextLoaded = true;
    form->video.StartVideo("movie.avi");
    QVERIFY(!form->video.panel->isHidden());
    media.take();

    form->strip.SelectRow("P03Maps");
    QVERIFY(form->pageTimers.openEntryPageTimer.isActive());
    QCOMPARE(form->frame.PageClosing, closing);
    QCOMPARE(form->frame.PageOpen, !closing);
    QCOMPARE(form->pageTimers.openSpritePageTimer.isActive(), openSpritePageTimer);
    QCOMPARE(form->frame.PageTextLoaded, !pageChange);
    QCOMPARE(form->video.VideoPlaying(), !pageChange);
    QCOMPARE(form->video.panel->isHidden(), pageChange);
    QCOMPARE(media.take(), (pageChange ? QStringList{"stop", "close"} : QStringList()));

    // openEntryPageTimer waits until the page window lies wholly left of the view.
    form->scene.PagePanel.X = -300;
    // The limit is exact: a tick at -300 leaves the timer running and the page as it was, a tick
    // at -301 opens the page.
    form->pageTimers.openEntryPageOnceGone();
    QVERIFY(form->pageTimers.openEntryPageTimer.isActive());
    QCOMPARE(form->strip.SelectedFeature, 3);
    form->scene.PagePanel.X = -301;
    form->pageTimers.openEntryPageOnceGone();
    QVERIFY(!form->pageTimers.openEntryPageTimer.isActive());
    QVERIFY(form->frame.PageOpen);
    // When the page stood open, choosing the entry set this flag; opening the new page has to
    // clear it again.
    QVERIFY(!form->frame.PageClosing);
    QCOMPARE(form->scene.PageBanner.Picture, form->scene.titleBannerPictures.at(3));
}

void TestPageTimers::pageChangeFromASprite()
{
    MainFormFixture form(fixtureFeatures());
    form->frame.OpenedFromSprite = true;
    form->page.featureFile.LoadLines(QStringLiteral("Database/Control/featur1.txt"));
    form->scene.PagePanel.X = -300;
    // The panel is out of the way at -300 as far as beginning a change goes, yet the slot called
    // next still waits; at -348 it opens the page.
    form->pageTimers.BeginPageChange();
    QVERIFY(form->pageTimers.openSpritePageTimer.isActive());
    QVERIFY(!form->frame.PageClosing);

    form->pageTimers.openSpritePageOnceGone();
    QVERIFY(form->pageTimers.openSpritePageTimer.isActive());
    QVERIFY(!form->frame.PageOpen);

    form->scene.PagePanel.X = -348;
    form->frame.PageClosing = true;
    form->pageTimers.openSpritePageOnceGone();
    QVERIFY(!form->pageTimers.openSpritePageTimer.isActive());
    QVERIFY(form->frame.SpritesAway);
    QVERIFY(form->frame.PageOpen);
    QVERIFY(!form->frame.PageClosing);
    QCOMPARE(form->page.ActionFlags, QByteArray("001000001"));
    QCOMPARE(form->page.pageTextBox->toPlainText(), QStringLiteral("description"));
    // Unlike a D, S or U entry in the strip, a sprite leaves no action to run for a feature with
    // tools.
    QVERIFY(!form->pageActions.pendingActionTimer().isActive());

    // With the page standing open, the change slides it out first.
    form->scene.PagePanel.X = 30;
    // At 30 the call marks the page as closing and leaves the sprite timer off.
    form->pageTimers.BeginPageChange();
    QVERIFY(form->frame.PageClosing);
    QVERIFY(!form->frame.PageOpen);
    QVERIFY(!form->pageTimers.openSpritePageTimer.isActive());
}

void TestPageTimers::kindLetters_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<int>("feature");
    QTest::addColumn<bool>("fromSprite");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pending");
    QTest::addColumn<bool>("spriteAfter");
    // Expected where no text is loaded, since the test writes this word into the box before the
    // page opens.
    const QString before = QStringLiteral("before");
    QTest::newRow("demo") << QByteArray("D00Full") << 0 << false << "demo text" << 0 << false;
    QTest::newRow("preview") << QByteArray("P00Full") << 0 << false << "description" << -1 << false;
    // The strategy entry preserves OpenedFromSprite, whichever value it had; the Utilities caption
    // below clears it.
    QTest::newRow("strategy keeps sprite flag")
        << QByteArray("S00Full") << 0 << true << "strategy text" << 5 << true;
    QTest::newRow("strategy from strip")
        << QByteArray("S00Full") << 0 << false << "strategy text" << 5 << false;
    // The patches text wins over the tools text when a feature has both paths. The number left
    // pending follows the text: 1 for patches, 2 for tools.
    QTest::newRow("utility with patches")
        << QByteArray("U00Full") << 0 << false << "patches text" << 1 << false;
    QTest::newRow("utility with tools only")
        << QByteArray("U01Tools") << 1 << false << "tools text" << 2 << false;
    QTest::newRow("utility with neither")
        << QByteArray("U02Nothing") << 2 << false << before << -1 << false;
    // The AV text wins over the maps text, and with either one no action is left pending.
    QTest::newRow("xtra with AV movie")
        << QByteArray("X00Full") << 0 << false << "av text" << -1 << false;
    QTest::newRow("xtra with maps only")
        << QByteArray("X03Maps") << 3 << false << "maps text" << -1 << false;
    // A caption clicked after the entry, before openEntryPageTimer fired.
    QTest::newRow("Demos caption")
        << QByteArray("Demos") << 0 << false << "demo text" << 0 << false;
    // The full word does not act like a U entry: feature 0 has patches, but the description is
    // expected.
    QTest::newRow("Utilities caption")
        << QByteArray("Utilities") << 0 << true << "description" << -1 << false;
    QTest::newRow("Xtras caption")
        << QByteArray("Xtras") << 3 << false << "maps text" << -1 << false;
    QTest::newRow("blank row") << QByteArray("*") << 0 << true << "description" << -1 << true;
}

void TestPageTimers::kindLetters()
{
    QFETCH(QByteArray, entry);
    QFETCH(int, feature);
    QFETCH(bool, fromSprite);
    QFETCH(QString, text);
    QFETCH(int, pending);
    QFETCH(bool, spriteAfter);
    MainFormFixture form(fixtureFeatures());
    // The slot is called without a strip selection, so the test has to load the feature's file
    // itself. The flag and the box text are set after the call, so that it cannot change their
    // starting values.
    form->page.featureFile.LoadLines(QStringLiteral("Database/Control/featur%1.txt").arg(feature));
    form->pageTimers.tabSelectionChanged(entry, feature);
    form->frame.OpenedFromSprite = fromSprite;
    form->page.pageTextBox->setPlainText(QStringLiteral("before"));
    form->pageTimers.openEntryPageTimer.start();

    form->pageTimers.openEntryPageOnceGone();
    QVERIFY(!form->pageTimers.openEntryPageTimer.isActive());
    QVERIFY(form->frame.PageOpen);
    QCOMPARE(form->page.pageTextBox->toPlainText(), text);
    QCOMPARE(form->pageActions.pendingAction(), pending);
    QCOMPARE(form->pageActions.pendingActionTimer().isActive(), pending != -1);
    QCOMPARE(form->frame.OpenedFromSprite, spriteAfter);
    QVERIFY(form.reporter.messages.isEmpty());
}

void TestPageTimers::driftSlowdown_data()
{
    // The two signs show that the speed moves towards zero from either side. With 0 the loop in
    // the test does not run, and the first tick stops the timer.
    QTest::addColumn<int>("speed");
    QTest::newRow("drifting right") << 17;
    QTest::newRow("drifting left") << -17;
    QTest::newRow("standing") << 0;
}

void TestPageTimers::driftSlowdown()
{
    QFETCH(int, speed);
    MainFormFixture form;
    form->frame.PointerOffView = true;
    form->frame.DriftSpeed = speed;
    form->pageTimers.driftSlowdownTimer.start();
    // Each tick takes 1 off the size of the speed: 17 becomes 16 after the first tick and 0 after
    // the seventeenth. The timer is still active at that point.
    for (int tick = 1; tick <= std::abs(speed); ++tick) {
        form->pageTimers.slowDriftDown();
        QCOMPARE(std::abs(form->frame.DriftSpeed), std::abs(speed) - tick);
        QVERIFY(form->pageTimers.driftSlowdownTimer.isActive());
    }
    QCOMPARE(form->frame.DriftSpeed, 0);
    // One more tick, finding the speed at 0, is what stops the timer; the speed must not pass zero
    // and change sign.
    form->pageTimers.slowDriftDown();
    QVERIFY(!form->pageTimers.driftSlowdownTimer.isActive());
    QCOMPARE(form->frame.DriftSpeed, 0);
}

void TestPageTimers::framesKeepTheDecayCounting()
{
    // Every frame with the pointer away switches the decay timer on; a timer
    // that already runs must go on counting, or it would never fire while
    // frames come faster than its interval.
    MainFormFixture form;
    form->show();
    form->frame.PointerOffView = true;
    form->frame.DriftSpeed = 17;
    // Each try runs one frame and then looks at the speed, by way of the comma operator; the inner
    // parentheses keep that comma from splitting the macro's arguments. Between tries the macro
    // processes events, so the real timer can fire. The test does not start the timer itself: the
    // frames have to.
    QTRY_VERIFY_WITH_TIMEOUT((form->frameLoop.onFrame(), form->frame.DriftSpeed < 17), 1000);
}

void TestPageTimers::driftSlowdownStopsWhenPointerReturns()
{
    MainFormFixture form;
    form->frame.PointerOffView = true;
    form->frame.DriftSpeed = -10;
    form->pageTimers.driftSlowdownTimer.start();
    form->pageTimers.slowDriftDown();
    form->pageTimers.slowDriftDown();
    QCOMPARE(form->frame.DriftSpeed, -8);
    // With the pointer back over the view, the next tick stops the timer and keeps the remaining
    // speed of -8 instead of taking off another step.
    form->frame.PointerOffView = false;
    form->pageTimers.slowDriftDown();
    QVERIFY(!form->pageTimers.driftSlowdownTimer.isActive());
    QCOMPARE(form->frame.DriftSpeed, -8);
}

void TestPageTimers::showText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("scrollBar");
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("four lines") << "one\ntwo\nthree\nfour" << false;
    // Five lines are one more than the box shows without a scroll bar. The paragraph further down
    // holds no line break at all, so it needs the bar purely because of wrapping.
    QTest::newRow("five lines") << "one\ntwo\nthree\nfour\nfive" << true;
    QTest::newRow("five with an empty line") << "one\n\nthree\nfour\nfive" << true;
    // One paragraph the box wraps onto more than four lines.
    QTest::newRow("long paragraph")
        << QStringLiteral("A hovercraft racer on flooded canals. ").repeated(12) << true;
}

void TestPageTimers::showText()
{
    QFETCH(QString, text);
    QFETCH(bool, scrollBar);
    MainFormFixture form;
    QVERIFY(form->page.pageTextBox->isHidden());
    QCOMPARE(form->page.pageTextBox->geometry(), QRect(121, -200, 519, 81));
    form->page.pageTextBox->setPlainText(text);
    form->pageTimers.showTextTimer.start();
    // Besides stopping its timer, the slot moves the box from y -200, above the view, down to 359
    // and decides on the scroll bar.
    form->pageTimers.showText();
    QVERIFY(!form->pageTimers.showTextTimer.isActive());
    QVERIFY(!form->page.pageTextBox->isHidden());
    QCOMPARE(form->page.pageTextBox->geometry(), QRect(121, 359, 519, 81));
    QCOMPARE(form->page.pageTextBox->verticalScrollBarPolicy(),
             scrollBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);

    form->page.HidePageText();
    QVERIFY(form->page.pageTextBox->isHidden());
    QCOMPARE(form->page.pageTextBox->geometry(), QRect(121, -200, 519, 81));
}

QTEST_MAIN(TestPageTimers)
#include "test_pagetimers.moc"
