/*
 * Writes small discs with chosen options, builds a MainWindow on each and checks the scene its
 * constructor leaves: places, pictures, colour keys and reported messages. SceneDiscOptions sets
 * how a disc is made, writeSceneDisc puts it into a FixtureDisc, and the window reads it from
 * there. Neither disc nor RecordingReporter is passed to the window, so both must exist before it
 * is built. The random generator is shared state: it decides the layout where a method is -1, so
 * it is reset before each test. Some tests also pin down how far the set-up gets before an error
 * stops it.
 */
#include "app/mainwindow.h"
#include "common/recordingreporter.h"
#include "common/scenedisc.h"
#include "data/random.h"
#include "data/scenepictures.h"

#include <QtTest>

using Ints = QList<int>;

namespace {

// Gathered into a list so that one QCOMPARE checks a whole row and names the first index that
// differs. Nothing here checks count against the size of the sprite table.
Ints xs(const MainWindow &f, int count)
{
    Ints out;
    for (int n = 0; n < count; ++n)
        out << f.scene.Sprites[n].X;
    return out;
}

Ints ys(const MainWindow &f, int count)
{
    Ints out;
    for (int n = 0; n < count; ++n)
        out << f.scene.Sprites[n].Y;
    return out;
}

} // namespace

class TestScene : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init() before every test function and every data row, so no layout depends on
    // the numbers an earlier test has drawn.
    void init() { ResetRandomSeed(); }
    void spriteLayout_data();
    void spriteLayout();
    void randomLayout();
    void keyRules();
    void pageItemsAndButtons();
    void withoutGrid();
    void noFeatures();
    void fullTable();
    void missingPictureStops();
    void loadsTheListedPictures();
    void invalidMethod_data();
    void invalidMethod();
};

// Each X is the one before it plus that sprite's width, 20 and xmethod: 0 + 100 + 20 + 15 = 135 in
// the second row. With mixed widths 10, 50 and 5 the places are 0 + 10 + 20 = 30, 30 + 50 + 20 =
// 100 and 100 + 5 + 20 = 125; the last width, 70, moves nothing.
void TestScene::spriteLayout_data()
{
    QTest::addColumn<QByteArray>("xmethod");
    QTest::addColumn<QByteArray>("ymethod");
    QTest::addColumn<QList<QSize>>("sizes");
    QTest::addColumn<Ints>("x");
    QTest::addColumn<int>("yLow"); // bounds of the Y of sprites 1..
    QTest::addColumn<int>("yHigh");

    const QList<QSize> wide(4, QSize(100, 30));
    QTest::newRow("xmethod 0") << QByteArray("0") << QByteArray("100") << wide
                               << Ints{0, 120, 240, 360} << 100 << 100;
    QTest::newRow("xmethod 15") << QByteArray("15") << QByteArray("100") << wide
                                << Ints{0, 135, 270, 405} << 100 << 100;
    // Sprite widths feed the next sprite's place.
    QTest::newRow("mixed widths") << QByteArray("0") << QByteArray("100")
                                  << QList<QSize>{{10, 30}, {50, 30}, {5, 30}, {70, 30}}
                                  << Ints{0, 30, 100, 125} << 100 << 100;
    // A method of -1 draws the Y at random, so the row gives bounds instead of a value. The X
    // places stay exact because xmethod is still 0.
    QTest::newRow("ymethod -1") << QByteArray("0") << QByteArray("-1") << wide
                                << Ints{0, 120, 240, 360} << 80 << 367;
    // Reaching within 50 px of the bottom: drawn again near the top.
    QTest::newRow("ymethod -1 tall")
        << QByteArray("0") << QByteArray("-1") << QList<QSize>(4, QSize(100, 320))
        << Ints{0, 120, 240, 360} << 80 << 89;
    QTest::newRow("ymethod 300 tall")
        << QByteArray("0") << QByteArray("300") << QList<QSize>(4, QSize(100, 100))
        << Ints{0, 120, 240, 360} << 80 << 89;
    // The counterpart of the row above: 289 + 100 = 389 is left where it is, while 300 + 100 = 400
    // is drawn again between 80 and 89. The limit for Y plus height so lies above 389 and not
    // above 400.
    QTest::newRow("ymethod 289 tall fits")
        << QByteArray("0") << QByteArray("289") << QList<QSize>(4, QSize(100, 100))
        << Ints{0, 120, 240, 360} << 289 << 289;
}

void TestScene::spriteLayout()
{
    QFETCH(QByteArray, xmethod);
    QFETCH(QByteArray, ymethod);
    QFETCH(QList<QSize>, sizes);
    QFETCH(Ints, x);
    QFETCH(int, yLow);
    QFETCH(int, yHigh);

    FixtureDisc disc;
    SceneDiscOptions o;
    o.featureCount = 4;
    o.xmethod = xmethod;
    o.ymethod = ymethod;
    o.spriteSizes = sizes;
    writeSceneDisc(disc, o);
    RecordingReporter reporter;
    MainWindow form(nullptr);
    // Checked before any place: a set-up that stopped early then fails with its message instead of
    // with a puzzling coordinate.
    QCOMPARE(reporter.messages, QStringList());

    QCOMPARE(xs(form, 4), x);
    // The leader stands at 90 whatever ymethod says, which is why the Y bounds of the rows start
    // at sprite 1.
    QCOMPARE(form.scene.Sprites[0].Y, 90);
    QCOMPARE(form.scene.leaderHomeY, 90);
    for (int n = 1; n < 4; ++n) {
        const int y = form.scene.Sprites[n].Y;
        QVERIFY2(y >= yLow && y <= yHigh, qPrintable(QString::number(y)));
    }
    // The pass one past the last feature is not stored.
    QCOMPARE(form.scene.Sprites[4].X, 0);
    QCOMPARE(form.scene.Sprites[4].Y, 0);
    // Compares addresses, not pixels: each sprite has to point at its own entry in the picture
    // table.
    for (int n = 0; n < 4; ++n)
        QCOMPARE(form.scene.Sprites[n].Picture, form.scene.spritePictures.at(n));
}

// The whole start layout of a disc with every method random, worked out by
// hand from the generator, with and without the banner set-up drawing a
// number between the title banners and the background sprites.
void TestScene::randomLayout()
{
    FixtureDisc disc;
    SceneDiscOptions o;
    o.xmethod = o.ymethod = o.bgymethod = "-1";
    o.spriteSizes = {{40, 30}, {50, 30}, {60, 30}};
    writeSceneDisc(disc, o);
    RecordingReporter reporter;
    MainWindow form(nullptr);
    QCOMPARE(reporter.messages, QStringList());
    // Widths 40 and 50 with the fixed 20 would give 60 and 130. The 135 shows random extras of 0
    // for the first gap and 5 for the second.
    QCOMPARE(xs(form, 3), (Ints{0, 60, 135}));
    QCOMPARE(ys(form, 3), (Ints{90, 196, 206}));
    const auto &bg = form.scene.BgSprites;
    QCOMPARE((Ints{bg[0].X, bg[1].X, bg[2].X}), (Ints{21, 121, 266}));
    QCOMPARE((Ints{bg[0].Y, bg[1].Y, bg[2].Y}), (Ints{85, 116, 194}));

    // Three banner entries in the first slot: the banner set-up draws once.
    disc.writeLines(QStringLiteral("Database/Control/gban1.txt"),
                    {"*1", "a.gif", "a", "*2", "b.gif", "b", "*3", "c.gif", "c"});
    // The first window has used up numbers, so the generator has to go back to its start. Only
    // then is the extra banner draw the one difference between the two layouts.
    ResetRandomSeed();
    MainWindow drawing(nullptr);
    QCOMPARE(reporter.messages, QStringList());
    const auto &bg2 = drawing.scene.BgSprites;
    // The sprites are laid out before the banner draw, so their places equal those of the first
    // window.
    QCOMPARE(xs(drawing, 3), (Ints{0, 60, 135}));
    QCOMPARE(ys(drawing, 3), (Ints{90, 196, 206}));
    // The whole background row moves by 231, from 21 to 252, while its steps of 100 and 145 stay
    // as they were. Of the Y places only the first changes, from 85 to 100.
    QCOMPARE((Ints{bg2[0].X, bg2[1].X, bg2[2].X}), (Ints{252, 352, 497}));
    QCOMPARE((Ints{bg2[0].Y, bg2[1].Y, bg2[2].Y}), (Ints{100, 116, 194}));
}

void TestScene::keyRules()
{
    FixtureDisc disc;
    SceneDiscOptions o;
    // Eleven features, so that index 10, the last one with a key line, exists.
    o.featureCount = 11;
    o.xpr = {{0, "clRed"},  {1, "opaque"}, {5, "clBlue"},   {6, "opaque"},
             {7, "clPink"}, {8, "clred"},  {9, "clYellow"}, {10, "clTeal"}};
    // Feature 2, 3 and 4 have no key line: the first line of Ctr.txt is read
    // as a colour name, which names no colour.
    o.bgxpr = {{0, "opaque"}, {1, "clLime"}};
    writeSceneDisc(disc, o);
    RecordingReporter reporter;
    MainWindow form(nullptr);
    QCOMPARE(reporter.messages, QStringList());
    const Scene &s = form.scene;

    struct Expect {
        int n;
        bool normalKeyed;
        QRgb normalKey;
        bool highKeyed;
        QRgb highKey;
    };
    const QRgb black = qRgb(0, 0, 0);
    // The normal picture and its highlight follow different rules. Blue and teal key both; red and
    // yellow key the highlight alone, though the normal picture still records the colour. "opaque"
    // keys neither, and an unknown name keys both in black. Feature 2, without a key line, keys
    // only its highlight, in black.
    const Expect expects[] = {
        {0, false, qRgb(255, 0, 0), true, qRgb(255, 0, 0)},
        {1, false, black, false, black},
        {2, false, black, true, black},
        {5, true, qRgb(0, 0, 255), true, qRgb(0, 0, 255)},
        {6, false, black, false, black},
        {7, true, black, true, black},
        {8, true, black, true, black}, // names are case-sensitive
        {9, false, qRgb(255, 255, 0), true, qRgb(255, 255, 0)},
        {10, true, qRgb(0, 128, 128), true, qRgb(0, 128, 128)},
    };
    for (const Expect &e : expects) {
        const PictureItem &normal = s.spritePictures.item(e.n);
        const PictureItem &high = s.hoverPictures.item(e.n);
        QVERIFY2(normal.transparent == e.normalKeyed, qPrintable(QString::number(e.n)));
        // The mask drops the alpha byte, which qRgb sets to 255, so only red, green and blue are
        // compared.
        QCOMPARE(normal.keyColour & 0xFFFFFF, e.normalKey & 0xFFFFFF);
        QVERIFY2(high.transparent == e.highKeyed, qPrintable(QString::number(e.n)));
        QCOMPARE(high.keyColour & 0xFFFFFF, e.highKey & 0xFFFFFF);
        QVERIFY(normal.systemMemory && high.systemMemory);
    }
    // The prepared highlight of feature 0 leaves its red border out and keeps
    // its body; the normal picture keeps the border.
    QCOMPARE(qAlpha(s.hoverPictures.item(0).drawable().pixel(0, 0)), 0);
    QCOMPARE(qAlpha(s.hoverPictures.item(0).drawable().pixel(10, 10)), 255);
    QCOMPARE(s.spritePictures.item(0).drawable().pixel(0, 0) & 0xFFFFFF, 0xFF0000u);

    QVERIFY(!s.bgSpritePictures.item(0).transparent);
    QVERIFY(s.bgSpritePictures.item(1).transparent);
    QCOMPARE(s.bgSpritePictures.item(1).keyColour & 0xFFFFFF, qRgb(0, 255, 0) & 0xFFFFFF);
    QVERIFY(s.bgSpritePictures.item(2).transparent); // missing key: black

    // Corner-keyed pictures: page windows, buttons, captions, title banners.
    QCOMPARE(s.pagePictures.item(0).keyColour & 0xFFFFFF, 0xFF00FFu);
    // The pictures checked in this group have five different key colours, so one keyed from
    // another's corner would fail.
    QCOMPARE(s.pagePictures.item(11).keyColour & 0xFFFFFF, 0x008080u);
    QVERIFY(s.pagePictures.item(0).transparent && s.pagePictures.item(11).transparent);
    QCOMPARE(s.actionButtonPictures.item(3).keyColour & 0xFFFFFF, 0x00FF00u);
    QCOMPARE(s.actionCaptionPictures.item(7).keyColour & 0xFFFFFF, 0x0000FFu);
    QCOMPARE(s.titleBannerPictures.item(4).keyColour & 0xFFFFFF, 0x00FFFFu);
    // Start states kept: white key for the control pictures and headers,
    // black for the page banner stand-by.
    QCOMPARE(s.pagePictures.item(3).keyColour & 0xFFFFFF, 0xFFFFFFu);
    QCOMPARE(s.pagePictures.item(1).keyColour & 0xFFFFFF, 0u);
    QCOMPARE(s.sectionHeaderPictures.item(7).keyColour & 0xFFFFFF, 0xFFFFFFu);
    // Proves that the header was loaded, so the white key above is not just the state of an empty
    // entry.
    QVERIFY(s.sectionHeaderPictures.item(7).hasPicture());
    // Memory flags: page pictures in system memory, buttons in display memory.
    for (int e = 0; e < 12; ++e)
        QVERIFY(s.pagePictures.item(e).systemMemory);
    QVERIFY(!s.actionButtonPictures.item(0).systemMemory);
    QVERIFY(!s.titleBannerPictures.item(0).systemMemory);
}

void TestScene::pageItemsAndButtons()
{
    FixtureDisc disc;
    writeSceneDisc(disc, SceneDiscOptions{});
    RecordingReporter reporter;
    MainWindow form(nullptr);
    QCOMPARE(reporter.messages, QStringList());
    const Scene &s = form.scene;

    // Window.bmp is 301 wide, Ctrlbar.bmp 200, ctab 90 and ccap 70.
    struct Place {
        const SceneItem *item;
        int x, y;
        const PictureItem *picture;
    };
    // Items that share a place, such as PauseControl with PlayControl and RewControl with
    // FfwControl, are told apart by their picture entry. PagePanel waits outside the view: at -311
    // and 301 wide, it ends at -10. The BgSprites row takes its X from the scene itself, so it
    // tests only Y and picture.
    const Place places[] = {
        {&s.PagePanel, -311, 55, s.pagePictures.at(0)},
        {&s.FeaturePicture, -311, 55, s.pagePictures.at(9)},
        {&s.PauseControl, -100, 312, s.pagePictures.at(3)},
        {&s.PlayControl, -100, 312, s.pagePictures.at(6)},
        {&s.RewControl, -87, 312, s.pagePictures.at(4)},
        {&s.FfwControl, -87, 312, s.pagePictures.at(5)},
        {&s.PageBanner, -306, 20, s.pagePictures.at(1)},
        {&s.ControlBar, 440, 10, s.pagePictures.at(2)},
        {&s.ListTopMarker, -100, 0, s.pagePictures.at(7)},
        {&s.ListBottomMarker, -100, 55, s.pagePictures.at(8)},
        {&s.StopControl, 0, 0, s.pagePictures.at(10)},
        {&s.ActionButtons[0], 484, 0, s.actionButtonPictures.at(0)},
        {&s.ActionButtons[7], 484, 0, s.actionButtonPictures.at(7)},
        {&s.ActionCaptions[2], 491, 0, s.actionCaptionPictures.at(2)},
        {&s.SectionHeaders[4], 15, 0, s.sectionHeaderPictures.at(4)},
        {&s.BgSprites[2], s.BgSprites[2].X, 100, s.bgSpritePictures.at(2)},
    };
    for (const Place &p : places) {
        QCOMPARE(p.item->X, p.x);
        QCOMPARE(p.item->Y, p.y);
        QCOMPARE(p.item->Picture, p.picture);
    }
    // Entry 9 stands in with the bottom marker's picture.
    QCOMPARE(s.pagePictures.item(9).picture.size(), QSize(40, 10));
    QCOMPARE(s.TabBackSurface.size(), QSize(121, 357));
    QCOMPARE(s.GridSurface.size(), QSize(518, 440));
    QCOMPARE(form.bottomBar->pixmap().size(), QSize(518, 40));
    QCOMPARE(form.leftBar->pixmap().size(), QSize(137, 497));
}

void TestScene::withoutGrid()
{
    FixtureDisc disc;
    SceneDiscOptions o;
    o.useGrid = false;
    // With the file absent, an empty message list proves that the set-up does not even try to open
    // the grid picture when useGrid is off.
    o.missing = {QStringLiteral("Engine/Images/grid.bmp")};
    writeSceneDisc(disc, o);
    RecordingReporter reporter;
    MainWindow form(nullptr);
    QCOMPARE(reporter.messages, QStringList());
    QVERIFY(form.scene.GridSurface.isNull());
    QVERIFY(form.scene.bgSpritePictures.item(2).hasPicture());
}

void TestScene::noFeatures()
{
    FixtureDisc disc;
    SceneDiscOptions o;
    o.featureCount = 0;
    o.xmethod = "bad"; // never used without features
    writeSceneDisc(disc, o);
    RecordingReporter reporter;
    MainWindow form(nullptr);
    QCOMPARE(reporter.messages, QStringList());
    // The leader gets its place even when there is no feature to show, so Sprites[0] has a Y of 90
    // but no picture in the table.
    QCOMPARE(form.scene.Sprites[0].X, 0);
    QCOMPARE(form.scene.Sprites[0].Y, 90);
    QVERIFY(!form.scene.spritePictures.item(0).hasPicture());
    QVERIFY(!form.scene.titleBannerPictures.item(0).hasPicture());
    QVERIFY(form.scene.pagePictures.item(11).hasPicture());
    QVERIFY(form.scene.actionButtonPictures.item(7).hasPicture());
    QCOMPARE(form.scene.PagePanel.X, -311);
    QCOMPARE(form.scene.BgSprites[0].Y, 100);
}

// More features than the table holds: clamped to 27, the last one laid out,
// the pass one past it touches nothing, and frames run over all of them.
void TestScene::fullTable()
{
    FixtureDisc disc;
    SceneDiscOptions o;
    o.featureCount = 30;
    writeSceneDisc(disc, o);
    RecordingReporter reporter;
    MainWindow form(nullptr);
    QCOMPARE(reporter.messages, QStringList());
    QCOMPARE(form.settings.FeatureCount, 27);
    // Each sprite is 60 further on than the one before, so the last index, 26, stands at 1560.
    QCOMPARE(form.scene.Sprites[26].X, 26 * 60);
    QCOMPARE(form.scene.Sprites[26].Picture, form.scene.spritePictures.at(26));
    QVERIFY(form.scene.titleBannerPictures.item(26).hasPicture());
    form.show();
    // Puts the pointer at the left edge so that it steers the row; in the middle of the view the
    // row would rest.
    form.frameLoop.pointerMoved(0, 5);
    // Frames are run by hand, so their number does not depend on a timer or on the event loop.
    for (int i = 0; i < 120; ++i)
        form.frameLoop.onFrame();
    // The row has wrapped round at least once: the leader is back in reach.
    QVERIFY(form.scene.Sprites[0].X > -60);
}

// The first missing picture stops the set-up; what came before stays.
void TestScene::missingPictureStops()
{
    FixtureDisc disc;
    SceneDiscOptions o;
    o.missing = {QStringLiteral("Engine/Images/rew.bmp")};
    writeSceneDisc(disc, o);
    RecordingReporter reporter;
    MainWindow form(nullptr);
    QCOMPARE(reporter.messages,
             QStringList{QStringLiteral("Cannot open file Engine\\Images\\rew.bmp.")});
    const Scene &s = form.scene;
    // The page pictures load in table order: entry 3 is in, entry 4 is the missing rew.bmp, and
    // entry 5 is never reached.
    QVERIFY(s.pagePictures.item(3).hasPicture());
    QVERIFY(!s.pagePictures.item(4).hasPicture());
    QVERIFY(!s.pagePictures.item(5).hasPicture());
    QVERIFY(!s.bgSpritePictures.item(0).hasPicture());
    // The sprites are laid out before the page pictures load, so sprite 1 has its place.
    // leaderHomeY is set later and still holds -1, where a finished set-up leaves 90.
    QCOMPARE(s.Sprites[1].X, 60);
    QCOMPARE(form.scene.leaderHomeY, -1);
}

// The start-up loads the pictures the disc checker checks: each listed
// picture, when missing, stops it with its own name.
void TestScene::loadsTheListedPictures()
{
    // The arguments have to match the disc that the default options describe. A listed picture
    // that the set-up does not load would give no message, and the comparison would fail.
    QStringList files = ScenePictureFiles(3, true);
    files.removeDuplicates();
    for (const QString &file : files) {
        // A new disc for each round, so that exactly one picture is missing at a time.
        FixtureDisc disc;
        SceneDiscOptions o;
        // The list uses backslashes and the fixture forward slashes. QString(file) makes a copy
        // because replace() works in place and the message below needs the name unchanged.
        o.missing = {QString(file).replace(QLatin1Char('\\'), QLatin1Char('/'))};
        writeSceneDisc(disc, o);
        RecordingReporter reporter;
        MainWindow form(nullptr);
        QCOMPARE(reporter.messages, QStringList{QStringLiteral("Cannot open file %1.").arg(file)});
    }
}

void TestScene::invalidMethod_data()
{
    QTest::addColumn<QByteArray>("xmethod");
    QTest::addColumn<QByteArray>("ymethod");
    QTest::addColumn<QByteArray>("bgymethod");
    QTest::addColumn<QString>("message");
    // Tells how far the set-up got: section headers load after the sprites are laid out but before
    // the background row is.
    QTest::addColumn<bool>("headersLoaded");
    QTest::newRow("xmethod") << QByteArray("wide") << QByteArray("100") << QByteArray("100")
                             << QStringLiteral("'wide' is not a valid integer value.") << false;
    QTest::newRow("ymethod") << QByteArray("0") << QByteArray("") << QByteArray("100")
                             << QStringLiteral("'' is not a valid integer value.") << false;
    // The background row comes after every picture has been loaded.
    QTest::newRow("bgymethod") << QByteArray("0") << QByteArray("100") << QByteArray("1.5")
                               << QStringLiteral("'1.5' is not a valid integer value.") << true;
}

void TestScene::invalidMethod()
{
    QFETCH(QByteArray, xmethod);
    QFETCH(QByteArray, ymethod);
    QFETCH(QByteArray, bgymethod);
    QFETCH(QString, message);
    QFETCH(bool, headersLoaded);
    FixtureDisc disc;
    SceneDiscOptions o;
    o.xmethod = xmethod;
    o.ymethod = ymethod;
    o.bgymethod = bgymethod;
    writeSceneDisc(disc, o);
    RecordingReporter reporter;
    MainWindow form(nullptr);
    QCOMPARE(reporter.messages, QStringList{message});
    QCOMPARE(form.scene.sectionHeaderPictures.item(0).hasPicture(), headersLoaded);
    // Holds in every row: the highlights of the features are loaded before any of the three
    // methods is read.
    QCOMPARE(form.scene.hoverPictures.item(2).hasPicture(), true);
}

// The .moc include below carries the meta-object code of a Q_OBJECT class defined in a .cpp;
// without it the test does not link.
QTEST_MAIN(TestScene)
#include "test_scene.moc"
