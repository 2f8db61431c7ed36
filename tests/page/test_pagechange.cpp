/*
 * Walks the form through changes of feature page and checks flags, timers, text and pending action
 * at each step. A strip entry loads the feature file and starts a timer; once the panel is out of
 * view, that timer's slot opens the page, picks a text by the entry and may leave an action
 * pending. A sprite's page goes through BeginPageChange and a timer of its own, and shows the
 * description with no action pending. The tests place the panel and call the slots by hand, so
 * neither animation nor elapsed time matters.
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
    // The eight texts differ, so the content of the text box tells which block was loaded.
    // Features without a path still carry that action's text.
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
    // A feature's place in this list is its number on the disc and in the strip: the fourth is
    // chosen by the row P03Maps, and featur1.txt is Tools. Reordering the list would break the
    // tests.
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

class TestPageChange : public QObject {
    Q_OBJECT
private slots:
    void timersStartStopped();
    void pageChangeFromTheStrip();
    void entryChosenWhilePageOnScreen_data();
    void entryChosenWhilePageOnScreen();
    void pageChangeFromASprite();
    void kindLetters_data();
    void kindLetters();
    void showText_data();
    void showText();
};

void TestPageChange::timersStartStopped()
{
    MainFormFixture form;
    const std::pair<const QTimer *, int> timers[] = {
        {&form->pageChange.openEntryPageTimer(), 500},
        {&form->pageChange.openSpritePageTimer(), 200},
        {&form->pageActions.pendingActionTimer(), 400},
        {&form->frameLoop.motion.driftSlowdownTimer(), 100},
        {&form->pageChange.showTextTimer(), 1}};
    for (const auto &[timer, interval] : timers) {
        QVERIFY(!timer->isActive());
        QCOMPARE(timer->interval(), interval);
        // A repeating timer lets its slot look again at the next tick while the old page is still
        // in view; the slot stops the timer itself once its work is done.
        QVERIFY(!timer->isSingleShot());
    }
}

void TestPageChange::pageChangeFromTheStrip()
{
    MainFormFixture form(fixtureFeatures());
    form->pageChange.openedFromSprite = true;
    form->strip.SelectRow("D00Full");
    QVERIFY(form->pageChange.openEntryPageTimer().isActive());
    QCOMPARE(form->pageChange.chosenFeature, 0);
    QCOMPARE(form->page.featureFile.LineAt(1), QByteArray("Full"));
    QVERIFY(!form->pageChange.pageOpen);

    // Takes the place of a timer tick. The test has not moved the panel, which starts out of view,
    // so the first call already opens the page.
    form->pageChange.openEntryPageOnceGone();
    QVERIFY(!form->pageChange.openEntryPageTimer().isActive());
    QVERIFY(form->pageChange.spritesAway);
    QVERIFY(form->pageChange.pageOpen);
    QVERIFY(!form->pageChange.pageClosing);
    QCOMPARE(form->scene.PageBanner.Picture, form->scene.titleBannerPictures.at(0));
    // One character per action, in the order demo, patches, tools, maps, interviews, strategy, AV
    // movie, web page; the ninth is 1 even for a feature with no action.
    QCOMPARE(form->page.ActionFlags, QByteArray("111111111"));
    QVERIFY(!form->pageChange.openedFromSprite);
    QCOMPARE(form->page.pageTextBox->toPlainText(), QStringLiteral("demo text"));
    // Pending actions are numbered by their place in ActionFlags, so 0 is the demo; -1 means none.
    QCOMPARE(form->pageActions.pendingAction(), 0);
    QVERIFY(form->pageActions.pendingActionTimer().isActive());

    // Overwritten so that the last check proves the pending action loads the demo text again.
    form->page.pageTextBox->setPlainText(QStringLiteral("other"));
    form->pageActions.runPendingAction();
    QVERIFY(!form->pageActions.pendingActionTimer().isActive());
    QCOMPARE(form->frameLoop.track.target, 0);
    QCOMPARE(form->pageActions.pendingAction(), -1);
    QCOMPARE(form->page.pageTextBox->toPlainText(), QStringLiteral("demo text"));
}

void TestPageChange::entryChosenWhilePageOnScreen_data()
{
    // The rows sit on both sides of two limits. At -9, but not at -10, the page counts as on
    // screen, so its text is unloaded and the video stopped. At 30, but not at 29, it counts as at
    // rest and is set closing. Between the limits the sprite timer is started instead.
    QTest::addColumn<int>("panelX");
    QTest::addColumn<bool>("pageChange");
    QTest::addColumn<bool>("closing");
    QTest::addColumn<bool>("openSpritePageTimer");
    QTest::newRow("page off screen") << -10 << false << false << false;
    QTest::newRow("page entering") << -9 << true << false << true;
    QTest::newRow("page not yet at rest") << 29 << true << false << true;
    QTest::newRow("page standing open") << 30 << true << true << false;
}

void TestPageChange::entryChosenWhilePageOnScreen()
{
    QFETCH(int, panelX);
    QFETCH(bool, pageChange);
    QFETCH(bool, closing);
    QFETCH(bool, openSpritePageTimer);
    FakeMedia media;
    MainFormFixture form(fixtureFeatures());
    form.disc.write("Database/Video/movie.avi", "a video");
    form->scene.PagePanel.X = panelX;
    form->pageChange.pageOpen = true;
    form->page.textLoaded = true;
    form->video.StartVideo("movie.avi");
    QVERIFY(!form->video.panel->isHidden());
    // Drops the commands that starting the movie issued, so the later comparison sees just those
    // of the page change.
    media.take();

    form->strip.SelectRow("P03Maps");
    QVERIFY(form->pageChange.openEntryPageTimer().isActive());
    QCOMPARE(form->pageChange.pageClosing, closing);
    QCOMPARE(form->pageChange.pageOpen, !closing);
    QCOMPARE(form->pageChange.openSpritePageTimer().isActive(), openSpritePageTimer);
    QCOMPARE(form->page.textLoaded, !pageChange);
    QCOMPARE(form->video.VideoPlaying(), !pageChange);
    QCOMPARE(form->video.panel->isHidden(), pageChange);
    QCOMPARE(media.take(), (pageChange ? QStringList{"stop", "close"} : QStringList()));

    // openEntryPageTimer waits until the page window lies wholly left of the view.
    form->scene.PagePanel.X = -300;
    // At -300 the tick changes nothing and the timer runs on; one pixel further left, at -301, the
    // next tick opens the page.
    form->pageChange.openEntryPageOnceGone();
    QVERIFY(form->pageChange.openEntryPageTimer().isActive());
    QCOMPARE(form->pageChange.chosenFeature, 3);
    form->scene.PagePanel.X = -301;
    form->pageChange.openEntryPageOnceGone();
    QVERIFY(!form->pageChange.openEntryPageTimer().isActive());
    QVERIFY(form->pageChange.pageOpen);
    QVERIFY(!form->pageChange.pageClosing);
    QCOMPARE(form->scene.PageBanner.Picture, form->scene.titleBannerPictures.at(3));
}

void TestPageChange::pageChangeFromASprite()
{
    MainFormFixture form(fixtureFeatures());
    form->pageChange.openedFromSprite = true;
    form->page.featureFile.LoadLines(QStringLiteral("Database/Control/featur1.txt"));
    form->scene.PagePanel.X = -300;
    // With the panel at -300 there is no page at rest to slide out, so the sprite timer starts at
    // once.
    form->pageChange.BeginPageChange();
    QVERIFY(form->pageChange.openSpritePageTimer().isActive());
    QVERIFY(!form->pageChange.pageClosing);

    form->pageChange.openSpritePageOnceGone();
    QVERIFY(form->pageChange.openSpritePageTimer().isActive());
    QVERIFY(!form->pageChange.pageOpen);

    form->scene.PagePanel.X = -348;
    // Set by hand so that the check below shows that opening the page clears it.
    form->pageChange.pageClosing = true;
    form->pageChange.openSpritePageOnceGone();
    QVERIFY(!form->pageChange.openSpritePageTimer().isActive());
    QVERIFY(form->pageChange.spritesAway);
    QVERIFY(form->pageChange.pageOpen);
    QVERIFY(!form->pageChange.pageClosing);
    QCOMPARE(form->page.ActionFlags, QByteArray("001000001"));
    QCOMPARE(form->page.pageTextBox->toPlainText(), QStringLiteral("description"));
    QVERIFY(!form->pageActions.pendingActionTimer().isActive());

    // With the page standing open, the change slides it out first.
    form->scene.PagePanel.X = 30;
    form->pageChange.BeginPageChange();
    QVERIFY(form->pageChange.pageClosing);
    QVERIFY(!form->pageChange.pageOpen);
    QVERIFY(!form->pageChange.openSpritePageTimer().isActive());
}

void TestPageChange::kindLetters_data()
{
    // The entry decides the text. The column pending holds the number of the action left to run,
    // or -1, and spriteAfter the value of openedFromSprite once the page is open.
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<int>("feature");
    QTest::addColumn<bool>("fromSprite");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pending");
    QTest::addColumn<bool>("spriteAfter");
    const QString before = QStringLiteral("before");
    QTest::newRow("demo") << QByteArray("D00Full") << 0 << false << "demo text" << 0 << false;
    QTest::newRow("preview") << QByteArray("P00Full") << 0 << false << "description" << -1 << false;
    // An S entry leaves openedFromSprite as it was: true stays true here, and false stays false in
    // the next row.
    QTest::newRow("strategy keeps sprite flag")
        << QByteArray("S00Full") << 0 << true << "strategy text" << 5 << true;
    QTest::newRow("strategy from strip")
        << QByteArray("S00Full") << 0 << false << "strategy text" << 5 << false;
    // Patches come before tools: Full has both and yields action 1, Tools has no patches and
    // yields action 2, and Nothing has neither, so the box keeps its old text.
    QTest::newRow("utility with patches")
        << QByteArray("U00Full") << 0 << false << "patches text" << 1 << false;
    QTest::newRow("utility with tools only")
        << QByteArray("U01Tools") << 1 << false << "tools text" << 2 << false;
    QTest::newRow("utility with neither")
        << QByteArray("U02Nothing") << 2 << false << before << -1 << false;
    QTest::newRow("xtra with AV movie")
        << QByteArray("X00Full") << 0 << false << "av text" << -1 << false;
    QTest::newRow("xtra with maps only")
        << QByteArray("X03Maps") << 3 << false << "maps text" << -1 << false;
    // A caption clicked after the entry, before openEntryPageTimer fired.
    QTest::newRow("Demos caption")
        << QByteArray("Demos") << 0 << false << "demo text" << 0 << false;
    // Unlike U00Full, this caption yields the description and no pending action, although feature
    // 0 has patches.
    QTest::newRow("Utilities caption")
        << QByteArray("Utilities") << 0 << true << "description" << -1 << false;
    QTest::newRow("Xtras caption")
        << QByteArray("Xtras") << 3 << false << "maps text" << -1 << false;
    QTest::newRow("blank row") << QByteArray("*") << 0 << true << "description" << -1 << true;
}

void TestPageChange::kindLetters()
{
    QFETCH(QByteArray, entry);
    QFETCH(int, feature);
    QFETCH(bool, fromSprite);
    QFETCH(QString, text);
    QFETCH(int, pending);
    QFETCH(bool, spriteAfter);
    MainFormFixture form(fixtureFeatures());
    // The feature number is given first and the entry second, so a caption can replace the entry
    // while the feature stays as chosen.
    form->pageChange.openEntryPageSoon(feature);
    // The entry itself, or a caption clicked after it.
    form->pageChange.entryChosen(entry);
    form->pageChange.openedFromSprite = fromSprite;
    form->page.pageTextBox->setPlainText(QStringLiteral("before"));
    QVERIFY(form->pageChange.openEntryPageTimer().isActive());

    form->pageChange.openEntryPageOnceGone();
    QVERIFY(!form->pageChange.openEntryPageTimer().isActive());
    QVERIFY(form->pageChange.pageOpen);
    QCOMPARE(form->page.pageTextBox->toPlainText(), text);
    QCOMPARE(form->pageActions.pendingAction(), pending);
    QCOMPARE(form->pageActions.pendingActionTimer().isActive(), pending != -1);
    QCOMPARE(form->pageChange.openedFromSprite, spriteAfter);
    QVERIFY(form.reporter.messages.isEmpty());
}

void TestPageChange::showText_data()
{
    // Four lines fit without a scroll bar and a fifth needs one; an empty line counts too. The
    // long paragraph has 456 characters and no line break, so wrapped lines have to be counted,
    // not paragraphs.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("scrollBar");
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("four lines") << "one\ntwo\nthree\nfour" << false;
    QTest::newRow("five lines") << "one\ntwo\nthree\nfour\nfive" << true;
    QTest::newRow("five with an empty line") << "one\n\nthree\nfour\nfive" << true;
    // One paragraph the box wraps onto more than four lines.
    QTest::newRow("long paragraph")
        << QStringLiteral("A hovercraft racer on flooded canals. ").repeated(12) << true;
}

void TestPageChange::showText()
{
    QFETCH(QString, text);
    QFETCH(bool, scrollBar);
    MainFormFixture form;
    QVERIFY(form->page.pageTextBox->isHidden());
    // The hidden box is parked above the view: 81 pixels high at y -200, it ends at -119.
    QCOMPARE(form->page.pageTextBox->geometry(), QRect(121, -200, 519, 81));
    form->page.pageTextBox->setPlainText(text);
    form->pageChange.showTextSoon();
    QVERIFY(form->pageChange.showTextTimer().isActive());
    // No event loop runs between starting the timer and this call, so the timer cannot fire first.
    form->pageChange.showText();
    QVERIFY(!form->pageChange.showTextTimer().isActive());
    QVERIFY(!form->page.pageTextBox->isHidden());
    QCOMPARE(form->page.pageTextBox->geometry(), QRect(121, 359, 519, 81));
    QCOMPARE(form->page.pageTextBox->verticalScrollBarPolicy(),
             scrollBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);

    form->page.HidePageText();
    QVERIFY(form->page.pageTextBox->isHidden());
    QCOMPARE(form->page.pageTextBox->geometry(), QRect(121, -200, 519, 81));
}

// Supplies main with a QApplication, which widgets need. The moc file is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestPageChange)
#include "test_pagechange.moc"
