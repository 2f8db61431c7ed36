/*
 * Tests the launcher window end to end: page data goes in as control lines, a page action splits
 * its launch list into names and targets, and the window then appears over the feature picture
 * with one button per name. The steps must run in that order: load the page, run the action, let
 * the page panel reach its place, show the window, then show the buttons. Timer steps are called
 * directly instead of waited for. Clicks end in a recording shell and errors in a recording
 * reporter, so each test compares plain strings.
 */
#include "app/windowset.h"
#include "common/recordingreporter.h"
#include "common/recordingshell.h"
#include "common/scenefiles.h"
#include "common/stripfixture.h"
#include "common/testpaths.h"
#include "data/launchergeometry.h"
#include "data/launchlist.h"
#include "dialogs/settingswindow.h"
#include "page/launcherwindow.h"
#include "platform/base/errors.h"

#include <QtTest>

namespace {
using Values = QMap<QByteArray, QByteArray>;

// The whole window set on a small disc: the launcher reaches the main window
// and the main window the launcher.
class LauncherFixture {
public:
    // Writes the disc before it creates the windows, so that whatever they read on creation is
    // already there. A test that needs another picture can overwrite pic.bmp later and open the
    // page again.
    LauncherFixture()
    {
        disc.writeLines("Engine/Control/Default.txt", {"*CDMUSIC", "no", "*USEGRID", "no"});
        disc.writeLines("Engine/Control/Ctr.txt", {"*spritecount", "0"});
        disc.writeBitmap("Engine/Images/credits.bmp", 320, 240);
        disc.writeBitmap("Engine/Images/shellbg.bmp", 337, 249, qRgb(30, 60, 30));
        // The feature picture: a colour per quarter, so a copy can be told apart.
        QImage picture(160, 120, QImage::Format_RGB32);
        // Top left is (200,180,90), top right (20,180,90), bottom left (200,40,90) and bottom
        // right (20,40,90). A shifted, mirrored or stretched copy therefore gives a wrong colour
        // in at least one corner.
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 160; ++x)
                picture.setPixel(x, y, qRgb(x < 80 ? 200 : 20, y < 60 ? 180 : 40, 90));
        disc.writeImage("Database/Images/pic.bmp", picture);
        writeSceneFiles();
        windows.create(false);
        // Drops whatever was reported during creation, so a test that expects no messages, or
        // exactly one, sees just those its own steps cause.
        reporter.messages.clear();
    }
    MainWindow &form() const { return *windows.main; }
    LauncherWindow &window() const { return *windows.launcherWindow; }

    // Loads a feature's page data, as a page opened from the tab strip.
    void openPage(const Values &values, const Lines &extra = {}) const
    {
        // The copy is needed because the caller's map is const. The insert replaces a picture name
        // the caller may have given, so every page opened here shows pic.bmp.
        Values all = values;
        all.insert("*FeatureImage", "pic.bmp");
        form().page.featureFile.setLines(featureFile("Feature", all, extra));
        form().page.LoadPageData(false);
    }
    // The page stands open: the launcher appears at the next tick of its timer.
    void pageStandsOpen() const
    {
        // 30 is the smallest panel position at which the launcher appears; at 29 it still waits.
        // The picture position matters too, because the window is placed over it.
        form().scene.PagePanel.X = 30;
        form().scene.FeaturePicture.X = 30;
        form().scene.FeaturePicture.Y = 55;
    }
    // Action n with the given launch list, the window shown and its buttons
    // built.
    void showLauncher(const QByteArray &list, int n = 0) const
    {
        // The index is the action number, so n must lie in 0 to 5. Action 4 has an empty key
        // because it shows text and requests no launcher; passing it here would show no window.
        static const char *const keys[] = {"*Demo Path", "*Patches Path", "*Tools Path", "*MapsGif",
                                           "",           "*StrategyGif"};
        openPage({{keys[n], list}});
        pageStandsOpen();
        form().pageActions.RunAction(n);
        // Stands in for the two timer ticks. The first call shows the window without buttons and
        // the second makes the buttons visible, so leaving out either changes what captions()
        // finds.
        form().launcher.showWhenPageOpen();
        window().showButtons();
    }
    QStringList captions() const
    {
        // isVisible() is true just when the parent window is visible as well, so this list is
        // empty while the launcher is closed, even if its buttons were shown before. Buttons count
        // from 1.
        QStringList shown;
        for (int k = 1; k <= 10; ++k)
            if (window().launch(k)->isVisible()) shown << window().launch(k)->text();
        return shown;
    }
    // Covers all ten buttons, hidden ones included, with tops relative to the launcher. The result
    // can thus be compared with layout() whatever the number of names.
    QList<int> tops() const
    {
        QList<int> result;
        for (int k = 1; k <= 10; ++k)
            result << window().launch(k)->y();
        return result;
    }

    // Members are built in this order and destroyed in reverse: the recorders and the disc exist
    // before the windows and outlive them. Moving the window set up would break that.
    RecordingReporter reporter;
    RecordingShell shell;
    FixtureDisc disc;
    WindowSet windows;
};

// The expected tops of the ten buttons: layout(32, 56) gives 32, 88, 144 and so on to 536.
QList<int> layout(int first, int pitch)
{
    QList<int> tops;
    for (int k = 0; k < 10; ++k)
        tops << first + pitch * k;
    return tops;
}

// pairs(2) gives "Name 1", prog1, "Name 2", prog2 and a final comma and space. The quotes keep the
// space inside each name, and the trailing separator adds no further item.
QByteArray pairs(int count)
{
    QByteArray list;
    for (int i = 1; i <= count; ++i)
        list += "\"Name " + QByteArray::number(i) + "\", prog" + QByteArray::number(i) + ", ";
    return list;
}

// The captions expected for pairs(count), as long as count is at most 10; a longer list still
// fills ten buttons.
QStringList names(int count)
{
    QStringList result;
    for (int i = 1; i <= count; ++i)
        result << QStringLiteral("Name %1").arg(i);
    return result;
}
} // namespace

// Qt Test finds the private slots through the meta-object and runs them. A slot ending in _data
// fills a table, and its namesake runs once per row. Each test that needs the windows builds its
// own LauncherFixture, so no scroll position, timer or list passes from one row to the next.
class TestLauncher : public QObject {
    Q_OBJECT
private slots:
    void launcherActions_data();
    void launcherActions();
    void otherActions_data();
    void otherActions();
    void launcherWaitsForThePageToOpen();
    void windowOverTheFeaturePicture();
    void windowLooks();
    void buttons_data();
    void buttons();
    void scrollPositions_data();
    void scrollPositions();
    void shownAgainKeepsTheScrollBar();
    void cutButtonsAsTheWindowShowsThem_data();
    void cutButtonsAsTheWindowShowsThem();
    void launchButtonRunsItsTarget_data();
    void launchButtonRunsItsTarget();
    void nameWithoutTargetLeavesTheWindowOpen();
    void launchFirstButtonRunsTheFirstEntry();
    void activatingTheMainWindowClosesTheLauncher();
    void pressInTheMainWindowClosesAWindowNeverActive_data();
    void pressInTheMainWindowClosesAWindowNeverActive();
    void sampleDiscLaunchLists();
};

// Items at even positions of a list are names and those at odd positions targets. The rows expect
// the two apart, together with the text that belongs to the same action.
void TestLauncher::launcherActions_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Lines>("names");
    QTest::addColumn<Lines>("targets");
    QTest::newRow("0 demo") << 0 << "demo text" << Lines{"Install the demo", "Read me"}
                            << Lines{"DEMO/SETUP.EXE", "readme.txt"};
    QTest::newRow("1 patches") << 1 << "patches text" << Lines{"Patch"} << Lines{"patch.sh"};
    QTest::newRow("2 utilities") << 2 << "tools text" << Lines{"Editor", "Viewer"}
                                 << Lines{"edit", "http://www.viewer.example/"};
    QTest::newRow("3 maps") << 3 << "maps text" << Lines{"Maps, part 1"} << Lines{"maps1"};
    // An odd number of items: the last name has no target.
    QTest::newRow("5 strategy") << 5 << "strategy text" << Lines{"Guide", "Solution"}
                                << Lines{"guide.htm"};
}

void TestLauncher::launcherActions()
{
    QFETCH(int, n);
    QFETCH(QString, text);
    QFETCH(Lines, names);
    QFETCH(Lines, targets);
    LauncherFixture f;
    // All five lists and texts are present in every row, so an action that reads the wrong key
    // shows up. The lists also mix commas, blanks and quotes as separators: in the first, a mere
    // space stands between "Read me" and its target, and a comma ends the list.
    f.openPage({{"*Demo Path", "\"Install the demo\",DEMO/SETUP.EXE, \"Read me\" readme.txt,"},
                {"*Patches Path", "Patch patch.sh"},
                {"*Tools Path", "Editor,edit,Viewer,http://www.viewer.example/"},
                {"*MapsGif", "\"Maps, part 1\",maps1"},
                {"*StrategyGif", "Guide guide.htm Solution"}},
               {"*DemoTextBegin", "demo text", "*DemoTextEnd", "*PatchesTextBegin", "patches text",
                "*PatchesTextEnd", "*ToolsTextBegin", "tools text", "*ToolsTextEnd",
                "*MapsTextBegin", "maps text", "*MapsTextEnd", "*StrategyTextBegin",
                "strategy text", "*StrategyTextEnd"});
    // Lists of an earlier request are replaced, not added to.
    f.window().launchNames.setLines({"old"});
    f.window().launchTargets.setLines({"old"});

    f.form().pageActions.RunAction(n);
    QCOMPARE(f.form().frameLoop.track.target, n);
    QCOMPARE(f.form().page.pageTextBox->toPlainText(), text);
    // Rebuilds the flat list from the two columns. For the strategy row that is Guide, guide.htm,
    // Solution: the bounds test leaves out the target the last name lacks.
    Lines items;
    for (int i = 0; i < names.size(); ++i) {
        items << names[i];
        if (i < targets.size()) items << targets[i];
    }
    QCOMPARE(f.form().launcher.launchWords().lines(), items);
    QCOMPARE(f.window().launchNames.lines(), names);
    QCOMPARE(f.window().launchTargets.lines(), targets);
    // The window waits for the timer.
    QVERIFY(f.form().launcher.showLauncherTimer().isActive());
    QCOMPARE(f.form().launcher.showLauncherTimer().interval(), 100);
    QVERIFY(!f.window().isVisible());
    QVERIFY(f.shell.calls.isEmpty());
    QVERIFY(f.reporter.messages.isEmpty());
}

// The text "before" in a row means that the action leaves the text box alone. For action 7 the
// value decides the call: a web address is opened, and a plain name is run from Exes/.
void TestLauncher::otherActions_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QByteArray>("url");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("calls");
    const QString before = QStringLiteral("before");
    QTest::newRow("4 interview") << 4 << QByteArray("*NONE") << "interview text" << QStringList{};
    QTest::newRow("6 AV movie") << 6 << QByteArray("*NONE") << "av text" << QStringList{};
    QTest::newRow("7 web page") << 7 << QByteArray("http://www.feature.example/") << before
                                << QStringList{"open http://www.feature.example/"};
    QTest::newRow("7 program") << 7 << QByteArray("qdemo") << before
                               << QStringList{"run Exes/qdemo"};
    QTest::newRow("8") << 8 << QByteArray("http://www.feature.example/") << before << QStringList{};
    QTest::newRow("-1") << -1 << QByteArray("http://www.feature.example/") << before
                        << QStringList{};
}

void TestLauncher::otherActions()
{
    QFETCH(int, n);
    QFETCH(QByteArray, url);
    QFETCH(QString, text);
    QFETCH(QStringList, calls);
    LauncherFixture f;
    f.openPage({{"*FeatureURL", url},
                {"*InterviewMoviePath", "talk.avi"},
                {"*AVMoviePath", "movie.avi"},
                {"*Demo Path", "Demo demo.sh"}},
               {"*InterviewsTextBegin", "interview text", "*InterviewsTextEnd", "*AVTextBegin",
                "av text", "*AVTextEnd", "*DemoTextBegin", "demo text", "*DemoTextEnd"});
    // Set after the page is loaded, so any other text found later comes from the action. The same
    // goes for the "kept" name below, which an action without a launcher must not clear.
    f.form().page.pageTextBox->setPlainText(QStringLiteral("before"));
    f.window().launchNames.setLines({"kept"});

    f.form().pageActions.RunAction(n);
    QCOMPARE(f.form().frameLoop.track.target, n);
    QCOMPARE(f.form().page.pageTextBox->toPlainText(), text);
    QCOMPARE(f.shell.calls, calls);
    // No launcher is requested.
    QVERIFY(!f.form().launcher.showLauncherTimer().isActive());
    QCOMPARE(f.window().launchNames.lines(), Lines{"kept"});
    QCOMPARE(f.form().launcher.launchWords().LineCount(), 0);
}

void TestLauncher::launcherWaitsForThePageToOpen()
{
    LauncherFixture f;
    f.openPage({{"*Demo Path", "Demo demo.sh"}});
    // Switched on by hand so that the checks can tell apart the waiting phase, which leaves it
    // running, and the showing of the window, which stops it.
    f.form().frameTimer.setEnabled(true);
    f.form().pageActions.RunAction(0);
    Launcher &launcher = f.form().launcher;

    // Still sliding in (or not there at all): the timer goes on waiting.
    for (int x : {-351, 0, 29}) {
        f.form().scene.PagePanel.X = x;
        launcher.showWhenPageOpen();
        QVERIFY(launcher.showLauncherTimer().isActive());
        QVERIFY(!f.window().isVisible());
        QVERIFY(f.form().frameTimer.isEnabled());
    }

    // One more than the last position refused above, so the limit is pinned from both sides.
    f.form().scene.PagePanel.X = 30;
    launcher.showWhenPageOpen();
    QVERIFY(!launcher.showLauncherTimer().isActive());
    QVERIFY(f.window().isVisible());
    QVERIFY(!f.form().frameTimer.isEnabled());
    QVERIFY(launcher.launcherEverShown());

    // Closing starts the frame timer again.
    f.window().close();
    QVERIFY(!f.window().isVisible());
    QVERIFY(f.form().frameTimer.isEnabled());
    // The flag records that the launcher was shown at some time, not that it is open, so closing
    // must not reset it.
    QVERIFY(launcher.launcherEverShown());
}

void TestLauncher::windowOverTheFeaturePicture()
{
    LauncherFixture f;
    // Moved away from the screen's origin, so a window placed without the main window's own
    // position would land in the wrong spot.
    f.form().move(200, 100);
    f.openPage({{"*Demo Path", "Demo demo.sh"}});
    f.form().pageActions.RunAction(0);
    // Past the 30 that the launcher waits for, which shows that the window follows the picture's
    // actual position and not the limit.
    f.form().scene.PagePanel.X = 34;
    f.form().scene.FeaturePicture.X = 34;
    f.form().scene.FeaturePicture.Y = 55;
    // Both get values other than -1, so the reset checked at the end is a real change.
    f.form().frameLoop.track.target = 0;
    f.form().frameLoop.track.sprite = 3;
    f.form().launcher.showWhenPageOpen();

    // The main view stands at 121,0 in the window; the picture is drawn 8 px
    // right of and 7 px below its position.
    const QPoint client = f.form().geometry().topLeft();
    // The offsets add up to 163 across and 62 down from the client area's corner. geometry()
    // leaves out the window frame, unlike pos(), so the sum holds whatever border the main window
    // has.
    QCOMPARE(f.window().geometry(), QRect(client + QPoint(121 + 34 + 8, 55 + 7), QSize(160, 120)));
    QCOMPARE(f.window().featurePicture->geometry(), QRect(0, 0, 160, 120));
    const QImage &picture = f.form().scene.FeaturePicture.Picture->picture;
    QCOMPARE(f.window().featurePicture->picture(), picture);
    // What the window shows is the picture, over every corner.
    const QImage shown = f.window().grab().toImage();
    for (const QPoint &p : {QPoint(1, 1), QPoint(158, 1), QPoint(1, 118), QPoint(158, 118)})
        QCOMPARE(shown.pixel(p), picture.pixel(p));

    // Showing it left nothing under the pointer and started the buttons.
    QCOMPARE(f.form().frameLoop.track.target, -1);
    QCOMPARE(f.form().frameLoop.track.sprite, -1);
    QVERIFY(f.window().showButtonsTimer().isActive());
    QCOMPARE(f.window().showButtonsTimer().interval(), 1);
}

// The first part checks the window as created, before a page is opened: 320 by 240, with bar and
// buttons hidden. Just the last part shows it, and there it takes the size of the 160 by 120
// picture.
void TestLauncher::windowLooks()
{
    LauncherFixture f;
    LauncherWindow &window = f.window();
    QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(window.windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(window.palette().color(QPalette::Window), QColor(90, 90, 90));
    QCOMPARE(window.size(), QSize(320, 240));
    QCOMPARE(window.background->geometry(), QRect(0, 0, 337, 249));
    QCOMPARE(window.background->pixmap().toImage().pixel(10, 10), qRgb(30, 60, 30));
    // 307 + 13 is 320, so the bar ends exactly at the right edge of a 320-px window. In a narrower
    // one it is cut, which the test of cut buttons relies on.
    QCOMPARE(window.scrollBar->geometry(), QRect(307, 0, 13, 242));
    QCOMPARE(window.scrollBar->orientation(), Qt::Vertical);
    QCOMPARE(window.scrollBar->minimum(), 0);
    QCOMPARE(window.scrollBar->maximum(), 200);
    QCOMPARE(window.scrollBar->pageStep(), 10);
    QCOMPARE(window.scrollBar->singleStep(), 1);
    QVERIFY(window.scrollBar->isHidden());
    for (int k = 1; k <= 10; ++k) {
        const FlatButton *b = window.launch(k);
        // The pitch is 56 px and the height 57, so neighbours share one row of pixels at rest: the
        // first button covers rows 32 to 88 and the second starts at 88.
        QCOMPARE(b->geometry(), QRect(8, 32 + 56 * (k - 1), 295, 57));
        QVERIFY(b->isHidden());
        QVERIFY(b->font().bold());
        QCOMPARE(b->font().pixelSize(), 16);
        QCOMPARE(b->palette().color(QPalette::ButtonText), QColor(255, 128, 0));
        QCOMPARE(b->glyphLayout(), FlatButton::GlyphLeft);
        QCOMPARE(b->margin(), 3);
        QVERIFY(!b->glyph().isNull() && b->glyph().width() <= 20);
    }
    // Its left edge is the first column outside the 320-px window, so at this size it is not
    // hidden and yet out of view.
    QCOMPARE(window.launchFirstButton->geometry(), QRect(320, 6, 17, 19));
    QCOMPARE(window.launchFirstButton->text(), QStringLiteral("Launch"));
    QVERIFY(!window.launchFirstButton->isHidden());
    QCOMPARE(window.launchFirstButton->font().pixelSize(), 11);
    QCOMPARE(window.launchFirstButton->palette().color(QPalette::ButtonText), QColor(Qt::black));
    QCOMPARE(window.launchFirstButton->glyphLayout(), FlatButton::GlyphBottom);
    QVERIFY(!window.launchFirstButton->glyph().isNull());

    // A shown button draws its glyph and its orange caption over the picture.
    f.showLauncher("\"WWWWWWWW\" x");
    // The loops cover the first button, as far as the 160-px window reaches. The glyph is sought
    // left of x = 27, which is the button's 8, its margin of 3 and 16 of glyph, and the caption
    // from x = 31 on. One matching pixel each is enough; the caption must have the exact text
    // colour, the glyph just a similar one.
    const QImage shown = window.grab().toImage();
    bool glyph = false, orange = false;
    for (int y = 32; y < 89; ++y)
        for (int x = 8; x < 160; ++x) {
            const QColor c = shown.pixelColor(x, y);
            if (x < 8 + 3 + 16 && c.red() > 200 && c.green() > 100 && c.blue() < 60) glyph = true;
            if (x >= 8 + 3 + 16 + 4 && c == QColor(255, 128, 0)) orange = true;
        }
    QVERIFY(glyph);
    QVERIFY(orange);
}

// The rows fix two limits: at most ten buttons appear, and the scroll bar comes with the fifth
// name. The others show how odd lists are split.
void TestLauncher::buttons_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<bool>("scrollBar");
    QTest::newRow("0 pairs") << QByteArray() << QStringList{} << false;
    QTest::newRow("4 pairs") << pairs(4) << names(4) << false;
    QTest::newRow("5 pairs") << pairs(5) << names(5) << true;
    QTest::newRow("10 pairs") << pairs(10) << names(10) << true;
    QTest::newRow("11 pairs") << pairs(11) << names(10) << true;
    // Without quotes the space separates too, so the items are Install, Demo and SETUP.EXE. The
    // first and third become names, and SETUP.EXE has no target.
    QTest::newRow("unquoted name cut at a space")
        << QByteArray("Install Demo,SETUP.EXE") << QStringList{"Install", "SETUP.EXE"} << false;
    // In Windows-1252 the byte 0x96 is an en dash, while in Latin-1 it is a control character, so
    // this row tells the two decodings apart.
    QTest::newRow("Windows-1252 name") << QByteArray("\"Caf\xe9 \x96 guide\" g")
                                       << QStringList{QString::fromUtf8("Café – guide")} << false;
    // The word has no special meaning to the splitter here: it becomes a name without a target and
    // gets a button.
    QTest::newRow("none") << QByteArray("*NONE") << QStringList{"*NONE"} << false;
    QByteArray many;
    for (int i = 0; i < 10000; ++i)
        many += "n" + QByteArray::number(i) + ",";
    // The names are the even items n0, n2 to n18; the odd ones between them are targets.
    QStringList first10;
    for (int i = 0; i < 20; i += 2)
        first10 << QStringLiteral("n%1").arg(i);
    QTest::newRow("10 000 items") << many << first10 << true;
    // Eight commas make eight empty items, hence four names. Their buttons are shown with empty
    // captions.
    QTest::newRow("only commas") << QByteArray(",,,,,,,,") << QStringList(4, QString()) << false;
    // With no closing quote the item runs over the comma to the end of the list, and the expected
    // caption lacks the last character.
    QTest::newRow("unclosed quote")
        << QByteArray("\"Name, target") << QStringList{"Name, targe"} << false;
    // Control characters separate like blanks, and those at the start add no item: a, b, c, d
    // gives the names a and c. The literal is in pieces because a hex escape takes every hex digit
    // that follows, so "\x02a" would be a single character.
    QTest::newRow("control characters") << QByteArray("\x01\x02"
                                                      "a\x1f\x1f"
                                                      "b\tc\r\nd")
                                        << QStringList{"a", "c"} << false;
    const QString longName(1000, QLatin1Char('L'));
    QTest::newRow("names of 1000 characters")
        << QByteArray("\"" + longName.toLatin1() + "\"," + longName.toLatin1())
        << QStringList{longName} << false;
}

void TestLauncher::buttons()
{
    QFETCH(QByteArray, list);
    QFETCH(QStringList, shown);
    QFETCH(bool, scrollBar);
    LauncherFixture f;
    f.openPage({{"*Demo Path", list}});
    f.pageStandsOpen();
    f.form().pageActions.RunAction(0);
    f.form().launcher.showWhenPageOpen();
    // The buttons come just after the window.
    QVERIFY(f.window().isVisible());
    QCOMPARE(f.captions(), QStringList{});
    f.window().showButtons();
    QVERIFY(!f.window().showButtonsTimer().isActive());
    QCOMPARE(f.captions(), shown);
    // Shown buttons are the first ones, at their rest tops.
    for (int k = 1; k <= shown.size(); ++k)
        QVERIFY(f.window().launch(k)->isVisible());
    QCOMPARE(f.tops(), layout(32, 56));
    QCOMPARE(f.window().scrollBar->isVisible(), scrollBar);
    QVERIFY(f.reporter.messages.isEmpty());
}

void TestLauncher::scrollPositions_data()
{
    QTest::addColumn<int>("position");
    QTest::newRow("1") << 1;
    QTest::newRow("10") << 10;
    QTest::newRow("200") << 200;
    QTest::newRow("back to 0") << 0;
}

void TestLauncher::scrollPositions()
{
    QFETCH(int, position);
    LauncherFixture f;
    f.showLauncher(pairs(10));
    // From the top of the bar and from elsewhere.
    for (int from : {50, 150}) {
        // Neither 50 nor 150 is a tested position, so the second call is a change in every row,
        // the one for 0 included. QScrollBar emits valueChanged just when the value differs, and
        // without it nothing would move.
        f.window().scrollBar->setValue(from);
        f.window().scrollBar->setValue(position);
        QCOMPARE(f.form().launcher.launchScroll(), -2 * position);
        // The scrolled layout has a 57-px pitch.
        QCOMPARE(f.tops(), layout(-2 * position + 32, 57));
    }
}

void TestLauncher::shownAgainKeepsTheScrollBar()
{
    LauncherFixture f;
    f.showLauncher(pairs(6));
    QVERIFY(f.window().scrollBar->isVisible());
    f.window().scrollBar->setValue(100);
    f.window().close();
    QVERIFY(f.form().frameTimer.isEnabled());

    // A shorter list: the bar stays and keeps its position; the buttons start
    // at their rest tops.
    f.showLauncher(pairs(2), 5);
    QCOMPARE(f.captions(), names(2));
    QVERIFY(f.window().scrollBar->isVisible());
    QCOMPARE(f.window().scrollBar->value(), 100);
    QCOMPARE(f.form().launcher.launchScroll(), -200);
    QCOMPARE(f.tops(), layout(32, 56));
    // The next change places them from the remembered shift.
    f.window().scrollBar->setValue(101);
    // Position 101 makes the shift -202, so the first top is -170 and the second -113.
    QCOMPARE(f.tops(), layout(-202 + 32, 57));
}

// The first button that the window, of its picture's size, never shows
// whole, found by moving the real scroll bar through every position, is the
// one the disc checker names for that size.
void TestLauncher::cutButtonsAsTheWindowShowsThem_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QSize>("picture");
    QTest::newRow("1 in the built-in picture") << 1 << QSize(105, 105);
    // The smallest size for three buttons: each ends at 8 + 295 = 303 across, and the third at 32
    // + 2 * 56 + 57 = 201 down. The next two rows take one pixel off either way.
    QTest::newRow("3 in 303x201") << 3 << QSize(303, 201);
    QTest::newRow("3 in 302x201") << 3 << QSize(302, 201);
    QTest::newRow("3 in 303x200") << 3 << QSize(303, 200);
    QTest::newRow("4 in 320x240") << 4 << QSize(320, 240);
    // The bar moves the buttons by 2 px a step. The second one's scrolled top is 89 less an even
    // number, so it can be 1 but not 0, and a 57-px button then needs 58 px of height.
    QTest::newRow("5 in 320x58") << 5 << QSize(320, 58);
    QTest::newRow("5 in 320x57") << 5 << QSize(320, 57);
    QTest::newRow("5 in 319x240") << 5 << QSize(319, 240);
    // From here the end of the bar decides. At position 200 the eighth button's top is 32 + 7 * 57
    // - 400 = 31 and its end 88; the tenth's are 145 and 202. One pixel less cuts the last button
    // for good.
    QTest::newRow("8 in 320x88") << 8 << QSize(320, 88);
    QTest::newRow("8 in 320x87") << 8 << QSize(320, 87);
    QTest::newRow("10 in 320x202") << 10 << QSize(320, 202);
    QTest::newRow("10 in 320x201") << 10 << QSize(320, 201);
    QTest::newRow("10 in 320x240") << 10 << QSize(320, 240);
}

void TestLauncher::cutButtonsAsTheWindowShowsThem()
{
    QFETCH(int, count);
    QFETCH(QSize, picture);
    LauncherFixture f;
    LauncherWindow &window = f.window();
    // The first button that the launcher over a picture of this size shows
    // whole neither at rest nor at any position of a scroll bar that lies
    // wholly in the window; 0 when it shows every one.
    const auto firstCutShown = [&](QSize size) {
        // The picture is replaced before the page is opened again, since the window takes its size
        // from it. Closing first makes each call start from a hidden launcher.
        f.disc.writeBitmap("Database/Images/pic.bmp", size.width(), size.height());
        window.close();
        f.showLauncher(pairs(count));
        QList<bool> whole(count, false);
        const auto look = [&] {
            // A button counts as whole once it has been seen whole at one position, so results are
            // gathered over all looks and not reset between them.
            for (int k = 1; k <= count; ++k)
                whole[k - 1] = whole[k - 1] || window.rect().contains(window.launch(k)->geometry());
        };
        look();
        QScrollBar *bar = window.scrollBar;
        // Tests just the bar's left and right edges, with a strip one pixel high. The bar is 242
        // px tall and would not fit most of these windows if its height counted.
        if (bar->isVisible() && window.rect().contains(QRect(bar->x(), 0, bar->width(), 1)))
            for (int position = bar->minimum(); position <= bar->maximum(); ++position) {
                bar->setValue(position);
                look();
            }
        // indexOf gives -1 when no button is cut, which becomes 0; otherwise the index turns into
        // a button number. Four buttons in 320 by 240 give true, true, true, false, hence 4.
        return static_cast<int>(whole.indexOf(false)) + 1;
    };
    QCOMPARE(LauncherGeometry::FirstCutButton(count, picture), firstCutShown(picture));
    QCOMPARE(window.size(), picture);
    // The size the buttons need shows every one; a pixel less either way
    // does not.
    const QSize need = LauncherGeometry::ButtonsNeed(count);
    QCOMPARE(firstCutShown(need), 0);
    QVERIFY(firstCutShown(need - QSize(1, 0)) > 0);
    QVERIFY(firstCutShown(need - QSize(0, 1)) > 0);
}

void TestLauncher::launchButtonRunsItsTarget_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("call");
    QTest::newRow("first, a program")
        << QByteArray("\"Install the demo\", DEMO/SETUP.EXE") << 1 << "run Exes/DEMO/SETUP.EXE";
    // The third button takes the third target, which is the sixth item of the list.
    QTest::newRow("third, a web address")
        << QByteArray("a,x,b,y,\"Web site\", http://www.site.example/") << 3
        << "open http://www.site.example/";
    QTest::newRow("tenth of eleven") << pairs(11) << 10 << "run Exes/prog10";
    // The whole target is one file name, shell characters and all.
    QTest::newRow("shell characters") << QByteArray("Run \"x; rm -rf ~ && $(id) | y\"") << 1
                                      << "run Exes/x; rm -rf ~ && $(id) | y";
    // No limit of 79 characters: the target goes whole.
    const QByteArray longTarget = QByteArray(120, 'p');
    QTest::newRow("long target") << QByteArray("Long " + longTarget) << 1
                                 << "run Exes/" + QString::fromLatin1(longTarget);
}

void TestLauncher::launchButtonRunsItsTarget()
{
    QFETCH(QByteArray, list);
    QFETCH(int, button);
    QFETCH(QString, call);
    LauncherFixture f;
    f.showLauncher(list);
    FlatButton *b = f.window().launch(button);
    QVERIFY(b->isVisible());
    // Qt Test hands the click to the button itself. The tenth one, whose top is 536 in a window
    // 120 px high, can therefore be clicked without scrolling.
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(20, 20));
    QCOMPARE(f.shell.calls, QStringList{call});
    QVERIFY(!f.window().isVisible());
    QVERIFY(f.form().frameTimer.isEnabled());
    QVERIFY(f.reporter.messages.isEmpty());
}

void TestLauncher::nameWithoutTargetLeavesTheWindowOpen()
{
    LauncherFixture f;
    f.showLauncher("One one.sh Two two.sh Three");
    QCOMPARE(f.captions(), (QStringList{"One", "Two", "Three"}));
    QTest::mouseClick(f.window().launch(3), Qt::LeftButton, {}, QPoint(20, 20));
    // Five items make three names and two targets, so the third button asks for target index 2,
    // one past the last. The error is reported and nothing is run.
    QCOMPARE(f.reporter.messages, QStringList{"List index out of bounds (2)"});
    QVERIFY(f.shell.calls.isEmpty());
    QVERIFY(f.window().isVisible());
    QVERIFY(!f.form().frameTimer.isEnabled());

    // The other buttons still work.
    QTest::mouseClick(f.window().launch(2), Qt::LeftButton, {}, QPoint(20, 20));
    QCOMPARE(f.shell.calls, QStringList{"run Exes/two.sh"});
    QVERIFY(!f.window().isVisible());
}

void TestLauncher::launchFirstButtonRunsTheFirstEntry()
{
    LauncherFixture f;
    // No target at all: the error, and the window stays.
    f.showLauncher("Lonely");
    QTest::mouseClick(f.window().launchFirstButton, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(f.reporter.messages, QStringList{"List index out of bounds (0)"});
    QVERIFY(f.window().isVisible());
    // Closed by hand, because the failed launch left the window open and the second half needs it
    // shown afresh.
    f.window().close();

    f.showLauncher(pairs(3), 2);
    QTest::mouseClick(f.window().launchFirstButton, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(f.shell.calls, QStringList{"run Exes/prog1"});
    QVERIFY(!f.window().isVisible());
}

void TestLauncher::activatingTheMainWindowClosesTheLauncher()
{
    LauncherFixture f;
    f.showLauncher(pairs(2));
    // Called directly, so the test does not depend on the window system really activating a
    // window.
    f.form().windowActivated();
    QVERIFY(!f.window().isVisible());
    QVERIFY(f.form().frameTimer.isEnabled());

    // A hidden launcher is not closed again (its close handler would start
    // the frame timer).
    f.form().frameTimer.setEnabled(false);
    f.form().windowActivated();
    QVERIFY(!f.form().frameTimer.isEnabled());
}

// The type column is an int so that it can hold any event type. The rows expect a press or a move
// in the main window to close the launcher, while a bare release or a press in another window does
// not.
void TestLauncher::pressInTheMainWindowClosesAWindowNeverActive_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("closes");
    const int press = QEvent::MouseButtonPress;
    QTest::newRow("press on the view") << "view" << press << true;
    QTest::newRow("press on the strip") << "strip" << press << true;
    QTest::newRow("second press of a double click")
        << "strip" << int(QEvent::MouseButtonDblClick) << true;
    QTest::newRow("the main window moved") << "main" << int(QEvent::Move) << true;
    QTest::newRow("release only") << "view" << int(QEvent::MouseButtonRelease) << false;
    QTest::newRow("press on the launcher") << "launcher" << press << false;
    QTest::newRow("press on the settings dialog") << "config" << press << false;
}

void TestLauncher::pressInTheMainWindowClosesAWindowNeverActive()
{
    QFETCH(QString, where);
    QFETCH(int, type);
    QFETCH(bool, closes);
    LauncherFixture f;
    f.showLauncher(pairs(2));
    // Makes the launcher watch the main window for presses and moves. The watch lasts until the
    // launcher is hidden, which the end of this test checks.
    f.window().closeOnPressIn(&f.form());
    QVERIFY(f.window().isVisible());
    QVERIFY(!f.form().frameTimer.isEnabled());

    const QMap<QString, QWidget *> widgets{{"view", f.form().mainView},
                                           {"strip", f.form().stripView},
                                           {"main", &f.form()},
                                           {"launcher", f.window().launch(1)},
                                           {"config", f.windows.settingsWindow}};
    QWidget *target = widgets.value(where);
    // value() gives null for a name missing from the map; this stops the row before an event is
    // sent to nothing.
    QVERIFY(target);
    auto send = [&] {
        if (type == QEvent::Move) {
            QMoveEvent moved(QPoint(5, 5), QPoint(0, 0));
            QCoreApplication::sendEvent(target, &moved);
            return;
        }
        // Qt defines the held buttons as the state after the event, so a release names the left
        // button as its cause but holds none. sendEvent delivers at once, so the event can live on
        // the stack and the result be checked right after.
        QMouseEvent mouse(QEvent::Type(type), QPointF(3, 3), QPointF(3, 3), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(target, &mouse);
    };
    send();
    QCOMPARE(!f.window().isVisible(), closes);
    // Closed as by a launch button: the frame timer runs again.
    QCOMPARE(f.form().frameTimer.isEnabled(), closes);

    // Once hidden, the window watches no more: shown again as an active
    // window, a press on the strip leaves it to the activation.
    if (!closes) return;
    // Shown again without a new closeOnPressIn(), so a watch left over from the first showing
    // would close the window at the press below.
    f.form().pageActions.RunAction(0);
    f.form().launcher.showWhenPageOpen();
    QVERIFY(f.window().isVisible());
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(f.form().stripView, &press);
    QVERIFY(f.window().isVisible());
}

void TestLauncher::sampleDiscLaunchLists()
{
    // Every button of the sample disc works: each name has a target, and a
    // target that is no web address is a file under Exes/ (qdemo is built
    // into the disc), a program when it is no document.
    const QString disc = TestPath("QRAX_SOURCE_DIR") + QStringLiteral("/disc/");
    // Counts the lists really checked. With a wrong source folder the loop would end at once and
    // the test would pass without looking at anything, so the end demands more than ten.
    int lists = 0;
    // Stops at the first number without a file, so the feature files must be numbered from 0
    // without gaps for all of them to be checked.
    for (int n = 0;
         QFileInfo::exists(disc + QStringLiteral("Database/Control/featur%1.txt").arg(n)); ++n) {
        ControlList featureFile;
        featureFile.LoadLines(disc + QStringLiteral("Database/Control/featur%1.txt").arg(n));
        for (const char *key :
             {"*Demo Path", "*Patches Path", "*Tools Path", "*MapsGif", "*StrategyGif"}) {
            const QByteArray value = featureFile.ValueOf(key);
            if (value == "*NONE") continue;
            ++lists;
            const QByteArray where = "feature " + QByteArray::number(n) + " " + key;
            const Lines items = SplitLaunchList(value);
            // An odd count would leave the last name without a target, and its button would then
            // just report an index error.
            QVERIFY2(!items.isEmpty() && items.size() % 2 == 0, where.constData());
            for (int i = 1; i < items.size(); i += 2) {
                const QByteArray &target = items[i];
                if (target.startsWith("http://") || target.startsWith("ftp:/") || target == "qdemo")
                    continue;
                const QFileInfo file(disc + "Exes/" + QString::fromLatin1(target));
                QVERIFY2(file.isFile(), (where + ": " + target).constData());
                // A text document just has to exist, while any other file must carry the execute
                // permission.
                if (!target.endsWith(".txt"))
                    QVERIFY2(file.isExecutable(), (where + ": " + target).constData());
            }
        }
    }
    QVERIFY(lists > 10);
}

// Supplies main() with the application object that widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestLauncher)
#include "test_launcher.moc"
