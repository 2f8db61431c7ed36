#include "app/mainwindow.h"
#include "common/golden.h"
#include "common/recordingreporter.h"
#include "common/scenedisc.h"
#include "data/random.h"
#include "scene/pagelayout.h"

#include <QtTest>
#include <memory>

using Ints = QList<int>;
using Lines = QList<QByteArray>;

namespace {

// A shown main window on a fixture disc.
struct FrameRig {
    explicit FrameRig(const SceneDiscOptions &o = SceneDiscOptions{}, bool show = true)
    {
        writeSceneDisc(disc, o);
        ResetRandomSeed();
        form = std::make_unique<MainWindow>(nullptr);
        if (show) form->show();
    }
    ::Scene &s() { return form->scene; }
    void pointer(int x, int y) { form->frameLoop.pointerMoved(x, y); }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            form->frameLoop.onFrame();
    }
    Ints spriteX()
    {
        Ints out;
        for (int n = 0; n < form->settings.FeatureCount; ++n)
            out << s().Sprites[n].X;
        return out;
    }
    Ints spriteY()
    {
        Ints out;
        for (int n = 0; n < form->settings.FeatureCount; ++n)
            out << s().Sprites[n].Y;
        return out;
    }
    Ints bgX() { return {s().BgSprites[0].X, s().BgSprites[1].X, s().BgSprites[2].X}; }
    Ints bgY() { return {s().BgSprites[0].Y, s().BgSprites[1].Y, s().BgSprites[2].Y}; }
    // Sprites far below the view: the page may slide, nothing covers it.
    void spritesGone()
    {
        form->pageChange.spritesAway = true;
        for (SceneItem &sprite : s().Sprites)
            sprite.Y = 900;
    }

    FixtureDisc disc;
    RecordingReporter reporter;
    std::unique_ptr<MainWindow> form;
};

} // namespace

class TestFrameLoop : public QObject {
    Q_OBJECT
private slots:
    void guard();
    void driftSpeed_data();
    void driftSpeed();
    void driftSlowdown_data();
    void driftSlowdown();
    void driftSlowdownStopsWhenPointerReturns();
    void framesKeepTheDecayCounting();
    void wrapLeft();
    void wrapRight();
    void loneSprite_data();
    void loneSprite();
    void arrivalErrorReportedOnce_data();
    void arrivalErrorReportedOnce();
    void gridWithoutPicture();
    void highlight();
    void hoverTarget_data();
    void hoverTarget();
    void flyOutAndBack();
    void flyOutCutShort();
    void pageSlidesIn_data();
    void pageSlidesIn();
    void pageSlidesOut_data();
    void pageSlidesOut();
    void actionList();
    void tabStrip();
    void pointerLeavesView();
    void goldenGrid();
    void goldenPlain();
    void goldenPage();
    void sleepingTimerShowsTheSameFrames_data();
    void sleepingTimerShowsTheSameFrames();
};

// Nothing moves or draws while a view cannot be drawn; without sprites the
// page never moves.
void TestFrameLoop::guard()
{
    {
        FrameRig scene(SceneDiscOptions{}, false);
        const Ints before = scene.spriteX();
        scene.frames(3);
        QCOMPARE(scene.spriteX(), before);
        QCOMPARE(scene.form->mainView->presentCount(), 0u);
        QCOMPARE(scene.form->stripView->presentCount(), 0u);
        QVERIFY(scene.form->strip.redrawDue);
    }
    {
        SceneDiscOptions o;
        o.featureCount = 0;
        FrameRig scene(o);
        scene.form->pageChange.pageOpen = true;
        scene.spritesGone();
        scene.frames(5);
        QCOMPARE(scene.s().PagePanel.X, -311);
        QCOMPARE(scene.form->mainView->presentCount(), 5u);
    }
}

void TestFrameLoop::driftSpeed_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<bool>("offView");
    QTest::addColumn<int>("speed");
    QTest::newRow("left edge") << 0 << false << -17;
    QTest::newRow("middle") << 259 << false << 0;
    QTest::newRow("14/15 truncates") << 273 << false << 0;
    QTest::newRow("right of middle") << 274 << false << 1;
    QTest::newRow("-14/15 truncates") << 245 << false << 0;
    QTest::newRow("left of middle") << 244 << false << -1;
    QTest::newRow("right edge") << 517 << false << 17;
    QTest::newRow("off the view keeps speed") << 517 << true << 9;
}

void TestFrameLoop::driftSpeed()
{
    QFETCH(int, x);
    QFETCH(bool, offView);
    QFETCH(int, speed);
    FrameRig scene;
    scene.pointer(x, 5);
    if (offView) {
        scene.form->frameLoop.pointerLeftView();
        scene.form->frameLoop.motion.driftSpeed = 9;
    }
    // Sprites at 0, 60, 120; background sprites placed in the view.
    scene.s().BgSprites[0].X = 100;
    scene.s().BgSprites[1].X = 200;
    scene.s().BgSprites[2].X = 300;
    scene.frames(1);
    QCOMPARE(scene.form->frameLoop.motion.driftSpeed, speed);
    QCOMPARE(scene.spriteX(), (Ints{speed, 60 + speed, 120 + speed}));
    // The background drifts at a third, truncated toward zero.
    QCOMPARE(scene.bgX(), (Ints{100 + speed / 3, 200 + speed / 3, 300 + speed / 3}));
    // Off the view the speed decays by the drift slowdown; on it, it is set.
    QCOMPARE(scene.form->frameLoop.motion.driftSlowdownTimer().isActive(), offView);
}

void TestFrameLoop::driftSlowdown_data()
{
    QTest::addColumn<int>("speed");
    QTest::newRow("drifting right") << 17;
    QTest::newRow("drifting left") << -17;
    QTest::newRow("standing") << 0;
}

// Off the view the drift slows by one a tick, down to 0, where the timer
// stops.
void TestFrameLoop::driftSlowdown()
{
    QFETCH(int, speed);
    FrameRig scene;
    SpriteMotion &motion = scene.form->frameLoop.motion;
    scene.form->frameLoop.track.offView = true;
    motion.driftSpeed = speed;
    motion.steer();
    for (int tick = 1; tick <= std::abs(speed); ++tick) {
        motion.slowDriftDown();
        QCOMPARE(std::abs(motion.driftSpeed), std::abs(speed) - tick);
        QVERIFY(motion.driftSlowdownTimer().isActive());
    }
    QCOMPARE(motion.driftSpeed, 0);
    motion.slowDriftDown();
    QVERIFY(!motion.driftSlowdownTimer().isActive());
    QCOMPARE(motion.driftSpeed, 0);
}

void TestFrameLoop::driftSlowdownStopsWhenPointerReturns()
{
    FrameRig scene;
    SpriteMotion &motion = scene.form->frameLoop.motion;
    scene.form->frameLoop.track.offView = true;
    motion.driftSpeed = -10;
    motion.steer();
    motion.slowDriftDown();
    motion.slowDriftDown();
    QCOMPARE(motion.driftSpeed, -8);
    scene.form->frameLoop.track.offView = false;
    motion.slowDriftDown();
    QVERIFY(!motion.driftSlowdownTimer().isActive());
    QCOMPARE(motion.driftSpeed, -8);
}

void TestFrameLoop::framesKeepTheDecayCounting()
{
    // Every frame with the pointer away switches the decay timer on; a timer
    // that already runs must go on counting, or it would never fire while
    // frames come faster than its interval.
    FrameRig scene;
    scene.form->frameLoop.track.offView = true;
    scene.form->frameLoop.motion.driftSpeed = 17;
    QTRY_VERIFY_WITH_TIMEOUT(
        (scene.form->frameLoop.onFrame(), scene.form->frameLoop.motion.driftSpeed < 17), 1000);
}

// The row has left on the left: it comes round, the leader skips its drift
// step and keeps at least the leader gap; the background row likewise.
void TestFrameLoop::wrapLeft()
{
    FrameRig scene;
    scene.pointer(0, 5); // -17
    const int xs[] = {-200, -140, -60};
    for (int n = 0; n < 3; ++n)
        scene.s().Sprites[n].X = xs[n];
    scene.s().BgSprites[0].X = -300;
    scene.s().BgSprites[1].X = -200;
    scene.s().BgSprites[2].X = -100;
    scene.frames(1);
    // span 180: all move by 698; the leader is pulled back to 558 - 40 - 40.
    QCOMPARE(scene.spriteX(), (Ints{478, 541, 621}));
    // span 240: all move by 758; the gap holds; bg 0 skips its step.
    QCOMPARE(scene.bgX(), (Ints{458, 553, 653}));
}

// The row has left on the right: the leader steps past the edge first, so
// the wrap is seen by sprite 1, which then skips its step.
void TestFrameLoop::wrapRight()
{
    FrameRig scene;
    scene.pointer(517, 5); // +17
    const int xs[] = {510, 570, 630};
    for (int n = 0; n < 3; ++n)
        scene.s().Sprites[n].X = xs[n];
    scene.s().BgSprites[0].X = 520;
    scene.s().BgSprites[1].X = 600;
    scene.s().BgSprites[2].X = 700;
    scene.frames(1);
    // Leader 527, span 670 - 527 = 143: all move back by 661; the gap rule
    // pulls the leader to -91 - 40 - 40.
    QCOMPARE(scene.spriteX(), (Ints{-171, -91, -14}));
    // span 740 - 520 = 220: all move back by 738 when sprite 0 is passed;
    // background sprite 0 skips its step, 1 and 2 drift by 17 / 3.
    QCOMPARE(scene.bgX(), (Ints{-218, -133, -33}));
}

// A row of one has no second sprite to keep a gap from: the lone sprite
// comes round like any row and stays to be seen; with no sprite at all
// nothing moves.
void TestFrameLoop::loneSprite_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("pointerX");
    QTest::addColumn<int>("startX");
    QTest::addColumn<int>("wrappedX");
    // 40 px wide: the row moves by the view's 518 plus its span of 40.
    QTest::newRow("one, left out") << 1 << 0 << -45 << 513;
    QTest::newRow("one, right out") << 1 << 517 << 519 << -39;
    QTest::newRow("none") << 0 << 0 << -45 << -45;
}

void TestFrameLoop::loneSprite()
{
    QFETCH(int, count);
    QFETCH(int, pointerX);
    QFETCH(int, startX);
    QFETCH(int, wrappedX);
    SceneDiscOptions o;
    o.featureCount = count;
    FrameRig scene(o);
    SceneItem &sprite = scene.s().Sprites[0];
    scene.pointer(pointerX, 5);
    sprite.X = startX;
    scene.frames(1);
    QCOMPARE(sprite.X, wrappedX);
    if (count == 0) return;
    // Steered for 2000 frames the sprite is in view nearly all the time.
    int inView = 0;
    for (int i = 0; i < 2000; ++i) {
        scene.frames(1);
        if (sprite.X + sprite.width() > 0 && sprite.X < 518) ++inView;
    }
    QVERIFY2(inView > 1800, qPrintable(QString::number(inView)));
}

// A page whose text load fails on arrival reports it once; the page stays
// where it arrived and the frames go on.
void TestFrameLoop::arrivalErrorReportedOnce_data()
{
    QTest::addColumn<Lines>("feature");
    QTest::addColumn<QString>("error");
    QTest::newRow("picture that does not decode")
        << Lines{"*FeatureImage", "broken.bmp", "*FeatureTextBegin", "x", "*FeatureTextEnd"}
        << "Cannot open file Database\\Images\\broken.bmp.";
    QTest::newRow("picture key on the last line")
        << Lines{"*FeatureImage"} << "List index out of bounds (1)";
}

void TestFrameLoop::arrivalErrorReportedOnce()
{
    QFETCH(Lines, feature);
    QFETCH(QString, error);
    FrameRig scene;
    scene.disc.write(QStringLiteral("Database/Images/broken.bmp"), "BM not a picture");
    ::Scene &s = scene.s();
    scene.form->page.featureFile.setLines(feature);
    scene.pointer(259, 5);
    s.PagePanel.X = s.FeaturePicture.X = -311;
    scene.form->pageChange.pageOpen = true;
    scene.spritesGone();
    scene.reporter.messages.clear();
    for (int i = 0; i < 60; ++i)
        RunGuarded([&] { scene.form->frameLoop.onFrame(); });
    QCOMPARE(scene.reporter.messages, QStringList{error});
    QVERIFY(scene.form->page.textLoaded);
    QCOMPARE(s.PagePanel.X, 33);
    QCOMPARE(scene.form->mainView->presentCount(), 59u);
}

// The grid switched on with no grid picture: the view is filled grey each
// frame, so a moving sprite leaves no trail.
void TestFrameLoop::gridWithoutPicture()
{
    FrameRig scene;
    ::Scene &s = scene.s();
    s.GridSurface = QImage();
    QVERIFY(scene.form->settings.useGrid());
    scene.pointer(0, 5); // drift left by 17
    s.Sprites[0].X = 200;
    for (SceneItem &b : s.BgSprites)
        b.Y = 400;
    scene.frames(2);
    const QImage &view = scene.form->mainView->frontBuffer();
    // Sprite 0 (40x30 at y 90) has moved 34 px left: where it stood is grey.
    QCOMPARE(view.pixel(235, 100) & 0xFFFFFF, 0x808080u);
    QVERIFY((view.pixel(170, 100) & 0xFFFFFF) != 0x808080u);
}

void TestFrameLoop::highlight()
{
    FrameRig scene;
    ::Scene &s = scene.s();
    s.Sprites[2].X = 70;    // overlaps sprite 1 (60..100)
    scene.pointer(80, 110); // speed -11
    scene.frames(1);
    QCOMPARE(scene.form->frameLoop.track.sprite, 2);
    QVERIFY(scene.form->frameLoop.track.spriteHovered);
    QCOMPARE(s.Sprites[0].Picture, s.spritePictures.at(0));
    QCOMPARE(s.Sprites[1].Picture, s.hoverPictures.at(1));
    QCOMPARE(s.Sprites[2].Picture, s.hoverPictures.at(2));

    // Off the sprites: all normal again; SpriteHovered stays.
    scene.pointer(300, 110);
    scene.frames(1);
    QCOMPARE(scene.form->frameLoop.track.sprite, -1);
    QVERIFY(scene.form->frameLoop.track.spriteHovered);
    for (int n = 0; n < 3; ++n)
        QCOMPARE(s.Sprites[n].Picture, s.spritePictures.at(n));

    // The edges are outside.
    scene.pointer(259, 90); // speed 0, on sprite 0's top edge
    s.Sprites[0].X = 240;
    scene.frames(1);
    QCOMPARE(scene.form->frameLoop.track.sprite, -1);

    // After the pointer has left the view its last place still counts.
    scene.pointer(259, 101);
    scene.form->frameLoop.pointerLeftView();
    scene.form->frameLoop.motion.driftSpeed = 0;
    scene.frames(1);
    QCOMPARE(scene.form->frameLoop.track.sprite, 0);
}

void TestFrameLoop::hoverTarget_data()
{
    // Placements "item:x:y" made before the frame, and the pointer.
    QTest::addColumn<QStringList>("places");
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<int>("target");
    QTest::newRow("nothing") << QStringList{} << QPoint(200, 200) << -1;
    QTest::newRow("button has no right bound")
        << QStringList{"button3:300:40"} << QPoint(450, 50) << 3;
    QTest::newRow("button top edge") << QStringList{"button3:300:40"} << QPoint(450, 40) << -1;
    QTest::newRow("button left edge") << QStringList{"button3:300:40"} << QPoint(300, 50) << -1;
    QTest::newRow("button bottom edge") << QStringList{"button3:300:40"} << QPoint(450, 64) << -1;
    QTest::newRow("later button wins")
        << QStringList{"button2:300:40", "button5:300:40"} << QPoint(400, 50) << 5;
    QTest::newRow("stop control at its start") << QStringList{} << QPoint(1, 1) << 105;
    QTest::newRow("stop control right edge") << QStringList{} << QPoint(30, 1) << -1;
    QTest::newRow("feature picture at its record")
        << QStringList{"picture:100:100"} << QPoint(105, 105) << 104;
    QTest::newRow("feature picture not where drawn")
        << QStringList{"picture:100:100"} << QPoint(145, 112) << -1;
    QTest::newRow("control beats button")
        << QStringList{"button0:200:40", "play:300:40"} << QPoint(310, 45) << 100;
    QTest::newRow("controls in order")
        << QStringList{"play:300:40", "pause:300:40", "rew:300:40", "ffw:300:40"} << QPoint(310, 45)
        << 103;
    QTest::newRow("stop beats the rest")
        << QStringList{"ffw:0:0", "picture:0:0"} << QPoint(5, 5) << 105;
}

void TestFrameLoop::hoverTarget()
{
    QFETCH(QStringList, places);
    QFETCH(QPoint, pointer);
    QFETCH(int, target);
    FrameRig scene;
    ::Scene &s = scene.s();
    const QMap<QString, SceneItem *> items{
        {"play", &s.PlayControl}, {"pause", &s.PauseControl},     {"rew", &s.RewControl},
        {"ffw", &s.FfwControl},   {"picture", &s.FeaturePicture}, {"stop", &s.StopControl}};
    for (const QString &place : places) {
        const QStringList p = place.split(QLatin1Char(':'));
        SceneItem *item = p[0].startsWith(QLatin1String("button"))
                              ? &s.ActionButtons[p[0].mid(6).toInt()]
                              : items.value(p[0]);
        item->X = p[1].toInt();
        item->Y = p[2].toInt();
    }
    scene.pointer(pointer.x(), pointer.y());
    scene.frames(1);
    QCOMPARE(scene.form->frameLoop.track.target, target);
}

// After a complete fly-out the return brings every sprite back exactly.
void TestFrameLoop::flyOutAndBack()
{
    FrameRig scene;
    scene.pointer(259, 5); // no drift
    const Ints startY = scene.spriteY(), startBg = scene.bgY();
    QCOMPARE(startY, (Ints{90, 100, 100}));
    scene.form->pageChange.spritesAway = true;
    scene.frames(20);
    // The leader reached 890 in frame 20; the others stood still then.
    QCOMPARE(scene.spriteY(), (Ints{890, 100 + 19 * 40, 100 + 19 * 40}));
    QCOMPARE(scene.bgY(), (Ints{100 + 20 * 40, 100 + 19 * 40, 100 + 19 * 40}));
    scene.frames(5);
    QCOMPARE(scene.s().Sprites[0].Y, 890);
    scene.form->pageChange.spritesAway = false;
    scene.frames(30);
    QCOMPARE(scene.spriteY(), startY);
    QCOMPARE(scene.bgY(), startBg);
}

// A fly-out cut short leaves all but the leader 40 px lower.
void TestFrameLoop::flyOutCutShort()
{
    FrameRig scene;
    scene.pointer(259, 5);
    scene.form->pageChange.spritesAway = true;
    scene.frames(3);
    QCOMPARE(scene.spriteY(), (Ints{210, 220, 220}));
    scene.form->pageChange.spritesAway = false;
    scene.frames(10);
    QCOMPARE(scene.spriteY(), (Ints{90, 140, 140}));
    QCOMPARE(scene.bgY(), (Ints{100, 140, 140}));
}

void TestFrameLoop::pageSlidesIn_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("fromSprite");
    QTest::addColumn<int>("rest");
    // What the arrival loads: "init" the picture and the feature text,
    // "fimage" only the picture.
    QTest::addColumn<QByteArray>("mode");
    QTest::newRow("from a sprite") << -311 << true << 33 << QByteArray("init");
    QTest::newRow("from the strip") << -311 << false << 33 << QByteArray("fimage");
    // At rest below 33 the text is never loaded.
    QTest::newRow("rests at 31") << -309 << true << 31 << QByteArray();
    QTest::newRow("from its slid-out place") << -351 << true << 33 << QByteArray("init");
}

void TestFrameLoop::pageSlidesIn()
{
    QFETCH(int, start);
    QFETCH(bool, fromSprite);
    QFETCH(int, rest);
    QFETCH(QByteArray, mode);
    FrameRig scene;
    ::Scene &s = scene.s();
    // A feature whose picture is not on the disc: the built-in one stands in.
    scene.form->page.featureFile.setLines(
        {"*FeatureImage", "gone.bmp", "*FeatureTextBegin", "Arrived", "*FeatureTextEnd"});
    scene.pointer(259, 5);
    s.PagePanel.X = s.FeaturePicture.X = start;
    scene.form->pageChange.openedFromSprite = fromSprite;
    scene.form->pageChange.pageOpen = true;
    scene.form->frameLoop.track.spriteHovered = true;
    // Not while the sprites are still in the view.
    scene.form->pageChange.spritesAway = true;
    scene.frames(1);
    QCOMPARE(s.PagePanel.X, start);
    scene.spritesGone();
    scene.frames(1);
    QCOMPARE(s.PagePanel.X, start + 12); // 4 px per sprite
    QVERIFY(!scene.form->frameLoop.track.spriteHovered);
    scene.frames(40);
    QCOMPARE(s.PagePanel.X, rest);
    QCOMPARE(s.FeaturePicture.X, rest);
    QCOMPARE(s.PageBanner.X, 38); // first X >= 35 from -306
    const bool loaded = !mode.isEmpty();
    QCOMPARE(s.pagePictures.item(9).picture == scene.form->page.defaultPicture(), loaded);
    QCOMPARE(scene.form->page.pageTextBox->toPlainText(),
             mode == "init" ? QStringLiteral("Arrived") : QString());
    QCOMPARE(scene.form->page.textLoaded, loaded);
    // The video controls stand under the page window either way.
    QCOMPARE(s.PlayControl.X, rest + 219);
    QCOMPARE(s.RewControl.X, rest + 176);
    QCOMPARE(s.FfwControl.X, rest + 259);
    QCOMPARE(s.PauseControl.X, -100);
    QCOMPARE(s.PlayControl.Y, 312);
    // The text box is due; once it shows, no frame asks for it again.
    QVERIFY(scene.form->pageChange.showTextTimer().isActive());
    scene.form->pageChange.showText();
    scene.frames(1);
    QVERIFY(!scene.form->pageChange.showTextTimer().isActive());
}

void TestFrameLoop::pageSlidesOut_data()
{
    QTest::addColumn<bool>("closing");
    QTest::addColumn<int>("bannerStart");
    QTest::addColumn<int>("panelEnd");
    QTest::addColumn<int>("bannerEnd");
    QTest::addColumn<bool>("closingEnd");
    // Closed once the window and the banner have left: the banner is parked.
    QTest::newRow("closing") << true << 38 << -303 << -170 << false;
    // A banner that never leaves keeps it closing; the window stops past -347.
    QTest::newRow("closing, banner held") << true << 1000 << -351 << 616 << true;
    // Only the open flag cleared: it slides while it stands at 30 or more.
    QTest::newRow("open flag cleared") << false << 38 << 29 << 34 << false;
}

void TestFrameLoop::pageSlidesOut()
{
    QFETCH(bool, closing);
    QFETCH(int, bannerStart);
    QFETCH(int, panelEnd);
    QFETCH(int, bannerEnd);
    QFETCH(bool, closingEnd);
    FrameRig scene;
    ::Scene &s = scene.s();
    scene.pointer(259, 5);
    s.PagePanel.X = s.FeaturePicture.X = 33;
    s.PageBanner.X = bannerStart;
    scene.form->frameLoop.slide.placeVideoControls();
    s.StopControl.X = 0;
    scene.form->pageChange.pageClosing = closing;
    scene.form->pageChange.pageOpen = false;
    scene.form->video.panel->move(164, 62);
    scene.frames(60);
    QCOMPARE(s.PagePanel.X, panelEnd);
    QCOMPARE(s.FeaturePicture.X, panelEnd);
    QCOMPARE(s.PageBanner.X, bannerEnd);
    QCOMPARE(scene.form->pageChange.pageClosing, closingEnd);
    for (const SceneItem *c :
         {&s.PauseControl, &s.RewControl, &s.StopControl, &s.FfwControl, &s.PlayControl})
        QCOMPARE(c->X, -100);
    QCOMPARE(scene.form->video.panel->x(), -700);
}

void TestFrameLoop::actionList()
{
    FrameRig scene;
    ::Scene &s = scene.s();
    scene.pointer(259, 5);
    s.PageBanner.X = 1;
    scene.form->page.ActionFlags = "101000011"; // the ninth flag is no button
    scene.frames(1);
    QCOMPARE((Ints{s.ActionButtons[0].Y, s.ActionButtons[2].Y, s.ActionButtons[7].Y}),
             (Ints{40, 64, 88}));
    QCOMPARE(s.ActionButtons[1].Y, -100);
    QCOMPARE(s.ActionCaptions[1].Y, -100);
    QCOMPARE(s.ActionCaptions[0].Y, 0);
    QCOMPARE(QPoint(s.ListTopMarker.X, s.ListTopMarker.Y), QPoint(500, 25));
    QCOMPARE(QPoint(s.ListBottomMarker.X, s.ListBottomMarker.Y), QPoint(500, 110));

    // A hovered sprite hides the list: nothing is placed.
    scene.form->page.ActionFlags = "010000000";
    scene.form->frameLoop.track.spriteHovered = true;
    scene.frames(1);
    QCOMPARE(s.ActionButtons[0].Y, 40);
    QCOMPARE(s.ActionButtons[1].Y, -100);

    // With no button offered the markers stay where they were.
    scene.form->frameLoop.track.spriteHovered = false;
    scene.form->page.ActionFlags = "000000001";
    scene.frames(1);
    QCOMPARE(s.ActionButtons[0].Y, -100);
    QCOMPARE(QPoint(s.ListTopMarker.X, s.ListTopMarker.Y), QPoint(500, 25));
}

void TestFrameLoop::tabStrip()
{
    FrameRig scene;
    QVERIFY(scene.form->strip.redrawDue);
    scene.frames(1);
    QVERIFY(!scene.form->strip.redrawDue);
    // The frame presents the strip once.
    QCOMPARE(scene.form->stripView->presentCount(), 1u);
    // The strip's background went in keyed.
    QCOMPARE(scene.form->stripView->frontBuffer().pixel(0, 0) & 0xFFFFFF, 0x5A5A8Cu);
    scene.frames(2);
    QCOMPARE(scene.form->stripView->presentCount(), 1u);
    scene.form->strip.redrawDue = true;
    scene.frames(1);
    QCOMPARE(scene.form->stripView->presentCount(), 2u);
    QCOMPARE(scene.form->mainView->presentCount(), 4u);
}

// Pointer moves over the window's other parts mark the pointer off the view;
// a move over the view brings it back.
void TestFrameLoop::pointerLeavesView()
{
    FrameRig scene;
    MainWindow &form = *scene.form;
    const auto move = [](QWidget *w, QPoint p) {
        QMouseEvent event(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(w, &event);
    };
    QWidget *others[] = {form.bottomBar, form.leftBar, form.stripView, &form};
    for (QWidget *w : others) {
        move(form.mainView, QPoint(300, 200));
        QVERIFY(!scene.form->frameLoop.track.offView);
        QCOMPARE(QPoint(scene.form->frameLoop.track.x, scene.form->frameLoop.track.y),
                 QPoint(300, 200));
        move(w, QPoint(3, 3));
        QVERIFY2(scene.form->frameLoop.track.offView, w->metaObject()->className());
        QCOMPARE(scene.form->frameLoop.track.x, 300);
    }
}

void TestFrameLoop::goldenGrid()
{
    FrameRig scene;
    ::Scene &s = scene.s();
    // Background sprites under the sprites, sprite 1 over sprite 0 and
    // highlighted (its black border keyed out).
    s.BgSprites[0].X = 30;
    s.BgSprites[0].Y = 95;
    s.Sprites[1].X = 25;
    s.Sprites[1].Y = 105;
    scene.pointer(259, 120);
    s.Sprites[2].X = 240;
    s.Sprites[2].Y = 108;
    scene.frames(1);
    QCOMPARE(s.Sprites[2].Picture, s.hoverPictures.at(2));
    compareGolden(scene.form->mainView->frontBuffer(), QStringLiteral("loop"),
                  QStringLiteral("scene-grid"));
}

void TestFrameLoop::goldenPlain()
{
    SceneDiscOptions o;
    o.useGrid = false;
    o.spriteSizes = {{40, 30}, {60, 40}, {30, 50}};
    FrameRig scene(o);
    scene.pointer(100, 400);
    scene.frames(2);
    compareGolden(scene.form->mainView->frontBuffer(), QStringLiteral("loop"),
                  QStringLiteral("scene-plain"));
}

void TestFrameLoop::goldenPage()
{
    FrameRig scene;
    ::Scene &s = scene.s();
    scene.spritesGone();
    scene.form->pageChange.pageOpen = true;
    scene.form->page.textLoaded = true;
    scene.form->page.videoControlsOn = true;
    scene.form->page.ActionFlags = "111111111";
    s.PagePanel.X = s.FeaturePicture.X = 33;
    s.PageBanner.X = 38;
    scene.form->frameLoop.slide.placeVideoControls();
    // Buttons stack from y 40, 24 px each: the pointer rests on button 3.
    scene.pointer(500, 40 + 3 * 24 + 5);
    scene.frames(2);
    QCOMPARE(scene.form->frameLoop.track.target, 3);
    compareGolden(scene.form->mainView->frontBuffer(), QStringLiteral("loop"),
                  QStringLiteral("scene-page"));
}

namespace {
// One run of a scripted session, one slot per frame-timer interval: the
// input of the slot, the timers that are due, then a frame when the
// timer ticks (always, or only while the frame loop keeps it awake). Returns
// what the screen shows after each slot, as a hash of its pixels.
struct ScriptedRun {
    QList<size_t> shown;
    int frames = 0;
    int sleptSlots = 0;
    bool pageCame = false; // the page at rest with its text
    bool pageWent = false; // and gone again, the sprites back
};

ScriptedRun runScript(bool sleeping, bool grid)
{
    SceneDiscOptions o;
    o.useGrid = grid;
    FrameRig rig(o);
    MainWindow &form = *rig.form;
    ScriptedRun run;
    const auto moveTo = [&](int x, int y) {
        QTest::mouseMove(form.mainView, QPoint(x, y));
        QCoreApplication::processEvents();
    };
    const auto press = [&](int x, int y) {
        QTest::mouseClick(form.mainView, Qt::LeftButton, {}, QPoint(x, y));
        QCoreApplication::processEvents();
    };
    const auto offView = [&] {
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(form.leftBar, &move);
    };
    // The first sprite wholly in the view: the pointer onto its centre, then
    // a press there a frame later (the frame finds what lies under it).
    const auto spriteCentre = [&] {
        for (int n = 0; n < form.settings.FeatureCount; ++n) {
            const SceneItem &sp = form.scene.Sprites[n];
            if (sp.X > 0 && sp.X + sp.width() < kViewWidth && sp.Y > 0)
                return QPoint(sp.X + sp.width() / 2, sp.Y + sp.height() / 2);
        }
        return QPoint(-1, -1);
    };
    const PageChange &c = form.pageChange;
    // The slots stand for the frame timer's ticks; it is never started, so
    // only the frame loop's sleep decides which slots compute a frame.
    const int tick = form.frameTimer.interval();
    int slot = 0;
    const auto advance = [&](int count) {
        for (int end = slot + count; slot < end; ++slot) {
            // The slot fires the timers that are due itself.
            for (const QTimer *timer :
                 {&c.openEntryPageTimer(), &c.openSpritePageTimer(),
                  &form.frameLoop.motion.driftSlowdownTimer(), &c.showTextTimer()})
                if (timer->isActive() && slot % std::max(1, timer->interval() / tick) == 0)
                    QMetaObject::invokeMethod(const_cast<QTimer *>(timer), "timeout");
            if (!sleeping || !form.frameTimer.isAsleep()) {
                form.frameLoop.onFrame();
                ++run.frames;
            } else {
                ++run.sleptSlots;
            }
            const QImage &screen = form.mainView->frontBuffer();
            run.shown << qHashBits(screen.constBits(), size_t(screen.sizeInBytes()));
        }
    };
    moveTo(kViewWidth / 2, 200); // the dead column: the row stands
    advance(60);
    moveTo(40, 200); // drifts left
    advance(40);
    moveTo(kViewWidth / 2 + 3, 150);
    advance(60);
    moveTo(kViewWidth - 30, 200); // drifts right, then the pointer leaves
    advance(20);
    offView();
    advance(120);
    moveTo(kViewWidth / 2, 100);
    advance(10);
    const QPoint sprite = spriteCentre();
    moveTo(sprite.x(), sprite.y());
    advance(1);
    press(sprite.x(), sprite.y()); // its page comes in
    advance(200);
    moveTo(kViewWidth / 2, 300); // the page at rest
    advance(60);
    run.pageCame =
        form.pageChange.pageOpen && form.scene.PagePanel.X >= kPageOpenX && form.page.textShown();
    press(kViewWidth - 5, kViewHeight - 5); // beside the page: it goes
    advance(200);
    run.pageWent = !form.pageChange.pageOpen && form.scene.PagePanel.X < 0 &&
                   form.scene.Sprites[0].Y == form.scene.leaderHomeY;
    return run;
}
} // namespace

void TestFrameLoop::sleepingTimerShowsTheSameFrames_data()
{
    QTest::addColumn<bool>("grid");
    QTest::newRow("grid") << true;
    QTest::newRow("plain") << false;
}

void TestFrameLoop::sleepingTimerShowsTheSameFrames()
{
    QFETCH(bool, grid);
    const ScriptedRun ticking = runScript(false, grid);
    const ScriptedRun sleeping = runScript(true, grid);
    QVERIFY(ticking.pageCame && ticking.pageWent);
    QCOMPARE(ticking.shown.size(), sleeping.shown.size());
    for (qsizetype i = 0; i < ticking.shown.size(); ++i)
        QVERIFY2(ticking.shown[i] == sleeping.shown[i], qPrintable(QString::number(i)));
    // It slept where nothing moved: the row standing, the page at rest.
    QVERIFY2(sleeping.sleptSlots > 150, qPrintable(QString::number(sleeping.sleptSlots)));
    QCOMPARE(sleeping.frames + sleeping.sleptSlots, ticking.frames);
}

QTEST_MAIN(TestFrameLoop)
#include "test_frameloop.moc"
