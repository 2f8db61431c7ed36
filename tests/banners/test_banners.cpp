/*
 * Checks the banner slots from the lists on the disc to the pictures on show, and the animation
 * beneath them. The first tests make a real main window on a fixture disc, seed the random
 * sequence and run the banners' part of start-up through loadBanners, then look at the picks, the
 * clicks and the pixels. The later ones write small GIFs and play them in a GifBanner, either in
 * real time or on a TestClock whose time the test moves by hand. The last group drives
 * FramePlayer, whose draws are only recorded.
 */
#include "app/mainwindow.h"
#include "banners/links.h"
#include "common/recordingreporter.h"
#include "common/recordingshell.h"
#include "common/testutil.h"
#include "data/bannerentries.h"
#include "data/random.h"
#include "makedisc/gifwriter.h"
#include "platform/base/errors.h"
#include "platform/desktop/shell.h"
#include "platform/draw/animationclock.h"
#include "platform/draw/frameplayer.h"
#include "platform/draw/gifbanner.h"

#include <QMovie>
#include <QtTest>

namespace {

Lines entries(int count)
{
    Lines lines;
    for (int n = 1; n <= count; ++n)
        lines += bannerEntry(n);
    return lines;
}

// All frames get the same delay, in hundredths of a second, so the default of 2 is 20 ms a frame.
// The repeat number is the one written to the file: 0 loops without end, kGifNoRepeatBlock leaves
// the block out.
QByteArray gif(const QList<QColor> &colours, int repeat, QSize size = {4, 4}, int delayCs = 2)
{
    QList<makedisc::GifFrame> frames;
    for (const QColor &c : colours) {
        QImage img(size, QImage::Format_RGB32);
        img.fill(c);
        frames.append({img, delayCs});
    }
    return makedisc::encodeGif(frames, repeat);
}

// A GIF of frames of their own delays (hundredths of a second), each of
// another colour.
QByteArray gifOfDelays(const QList<int> &delaysCs, int repeat)
{
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
    QList<makedisc::GifFrame> frames;
    for (qsizetype i = 0; i < delaysCs.size(); ++i) {
        QImage img(4, 4, QImage::Format_RGB32);
        img.fill(colours[i % 4]);
        frames.append({img, delaysCs.at(i)});
    }
    return makedisc::encodeGif(frames, repeat);
}

// A clock whose time the test sets, and that wakes only when the test calls
// its handler.
struct TestClock {
    TestClock()
    {
        clock.setTimeSource([this] { return t; });
    }
    // Runs the clock's handler, as its timer would.
    void wake()
    {
        ++wakeUps;
        clock.onTimeout();
    }
    // Wakes at each due frame up to `until`.
    void runUntil(qint64 until)
    {
        // The next due time is asked again after each wake-up, since showing a frame sets the time
        // of the one after. A negative time means that no banner waits. The time jumps straight to
        // each due moment and stays at the last one, not at `until`.
        for (qint64 next = clock.nextDue(); next >= 0 && next <= until; next = clock.nextDue()) {
            t = next;
            wake();
        }
    }
    qint64 t = 1000;
    // Times the handler has run.
    int wakeUps = 0;
    AnimationClock clock;
};

} // namespace

Q_DECLARE_METATYPE(QList<int>)

class TestBanners : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void pickedEntry_data();
    void pickedEntry();
    void drawsInSlotOrder();
    void failures_data();
    void failures();
    void slotsOpenTheirTargets();
    void linkAreaUnderTabStrip();
    void firstSlotPaintsAtTheEnd();

    void gifRoundTrip_data();
    void gifRoundTrip();
    void loopRule_data();
    void loopRule();
    void heldWhileInactive();
    void brokenGifStillClickable_data();
    void brokenGifStillClickable();
    void framesShareWakeUps_data();
    void framesShareWakeUps();
    void heldKeepsTheFramesTime();
    void noWakeUpsForAStillPicture_data();
    void noWakeUpsForAStillPicture();
    void destroyedWhileItsFrameIsDue();
    void playerStep_data();
    void playerStep();
    void playerPlaysUntilAnEvent();
    void playerStopGivesEveryLoopBack();

private:
    // A form on the current fixture disc; its creation handler stops at the
    // missing settings file, so nothing but the test sets up the banners.
    std::unique_ptr<MainWindow> makeForm();
    // The banners' part of start-up: the files read, the picks drawn from
    // the program's sequence, the picked entries shown.
    static void loadBanners(Banners &banners);

    std::unique_ptr<FixtureDisc> m_disc;
    std::unique_ptr<RecordingReporter> m_reporter;
};

// Runs before each row of each test. All three lists get one entry, which takes no draw, and a
// test writes over the lists it is about.
void TestBanners::init()
{
    m_disc = std::make_unique<FixtureDisc>();
    m_reporter = std::make_unique<RecordingReporter>();
    for (int k = 1; k <= 3; ++k)
        m_disc->writeLines(QStringLiteral("Database/Control/gban%1.txt").arg(k), bannerEntry(1));
    ResetRandomSeed();
}

void TestBanners::cleanup()
{
    m_reporter.reset();
    m_disc.reset();
    ResetRandomSeed();
}

std::unique_ptr<MainWindow> TestBanners::makeForm()
{
    auto form = std::make_unique<MainWindow>(nullptr);
    // Creating the window reports the missing settings file; the message is dropped so that a test
    // can require an empty list.
    m_reporter->messages.clear();
    return form;
}

void TestBanners::loadBanners(Banners &banners)
{
    BannerSlots counts = banners.readBannerFiles();
    const BannerSlots picks = PickBannerEntries(counts, ProgramRandom());
    banners.showBanners(counts, picks);
}

void TestBanners::pickedEntry_data()
{
    QTest::addColumn<Lines>("lines");
    QTest::addColumn<QByteArray>("picture");
    QTest::addColumn<QByteArray>("target");
    QTest::newRow("one entry") << entries(1) << QByteArray("pic1.gif") << QByteArray("target1");
    // With two entries the draw is 0 or 1 and 0 counts as 1, so the first entry shows whatever the
    // seed.
    QTest::newRow("two entries") << entries(2) << QByteArray("pic1.gif") << QByteArray("target1");
    // The first entry carries the key *9, yet *1 is picked: keys are searched for by their text,
    // not by their position in the file.
    QTest::newRow("key beyond the line count")
        << (bannerEntry(9) + bannerEntry(1)) << QByteArray("pic1.gif") << QByteArray("target1");
    QTest::newRow("key of the picked entry missing") << (Lines{"first", "second"} + bannerEntry(2))
                                                     << QByteArray("first") << QByteArray("second");
    QTest::newRow("lines kept as bytes")
        << Lines{"*1", "Database\\Banners\\Caf\xe9.gif", "ftp:/x "}
        << QByteArray("Database\\Banners\\Caf\xe9.gif") << QByteArray("ftp:/x ");
}

void TestBanners::pickedEntry()
{
    QFETCH(Lines, lines);
    QFETCH(QByteArray, picture);
    QFETCH(QByteArray, target);
    m_disc->writeLines(QStringLiteral("Database/Control/gban2.txt"), lines);
    auto form = makeForm();
    // Whatever the generator gives.
    for (quint32 seed : {0u, 1u, 0x7fffffffu, 0xffffffffu, 12345u}) {
        ResetRandomSeed(seed);
        loadBanners(form->banners);
        QCOMPARE(form->banners.BannerPicture[2], picture);
        QCOMPARE(form->banners.BannerTarget[2], target);
    }
    QVERIFY(m_reporter->messages.isEmpty());
}

void TestBanners::drawsInSlotOrder()
{
    // Three entries in slot 1, one in slot 2 (no draw), five in slot 3.
    m_disc->writeLines(QStringLiteral("Database/Control/gban1.txt"), entries(3));
    m_disc->writeLines(QStringLiteral("Database/Control/gban3.txt"), entries(5));
    auto form = makeForm();
    QSet<QByteArray> shown1, shown3;
    for (quint32 seed = 0; seed < 200; ++seed) {
        ResetRandomSeed(seed);
        // The sequence is played through once for reference: a draw below 3 for slot 1, one below
        // 5 for slot 3, and a third number. After seeding again, the load must use up the first
        // two, so the next number drawn is the third.
        const int first = RandomBelow(3);
        const int second = RandomBelow(5);
        const int after = RandomBelow(1000);

        ResetRandomSeed(seed);
        loadBanners(form->banners);
        // A draw of 0 and a draw of 1 both show entry 1. Three entries give draws of 0 to 2 and so
        // entries 1, 1 and 2; five give 1, 1, 2, 3 and 4.
        QCOMPARE(form->banners.BannerTarget[1], "target" + QByteArray::number(qMax(first, 1)));
        QCOMPARE(form->banners.BannerTarget[2], QByteArray("target1"));
        QCOMPARE(form->banners.BannerTarget[3], "target" + QByteArray::number(qMax(second, 1)));
        // Exactly two draws were taken.
        QCOMPARE(RandomBelow(1000), after);
        shown1 << form->banners.BannerTarget[1];
        shown3 << form->banners.BannerTarget[3];
    }
    // The last entry of a file never shows; all the others do.
    QCOMPARE(shown1, (QSet<QByteArray>{"target1", "target2"}));
    QCOMPARE(shown3, (QSet<QByteArray>{"target1", "target2", "target3", "target4"}));
}

void TestBanners::failures_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<Lines>("lines");
    QTest::addColumn<bool>("missingFile");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("draws");
    // The missing third list stops the reading before any number is drawn.
    QTest::newRow("file missing") << 3 << Lines{} << true
                                  << QStringLiteral("Cannot open file Database\\Control\\gban3.txt")
                                  << 0;
    QTest::newRow("picture line missing")
        << 2 << Lines{"x", "*1"} << false << QStringLiteral("List index out of bounds (2)") << 1;
    QTest::newRow("target line missing")
        << 2 << Lines{"*1", "pic"} << false << QStringLiteral("List index out of bounds (2)") << 1;
    QTest::newRow("empty file") << 2 << Lines{} << false
                                << QStringLiteral("List index out of bounds (0)") << 1;
    QTest::newRow("picked key missing, one line")
        << 2 << Lines{"*2"} << false << QStringLiteral("List index out of bounds (1)") << 1;
}

void TestBanners::failures()
{
    QFETCH(int, slot);
    QFETCH(Lines, lines);
    QFETCH(bool, missingFile);
    QFETCH(QString, message);
    QFETCH(int, draws);
    // Four entries make slot 1 the only slot that draws, so the count of used numbers tells
    // whether the picking was reached.
    m_disc->writeLines(QStringLiteral("Database/Control/gban1.txt"), entries(4));
    const QString name = QStringLiteral("Database/Control/gban%1.txt").arg(slot);
    if (missingFile)
        m_disc->remove(name);
    else
        m_disc->writeLines(name, lines);
    auto form = makeForm();

    ResetRandomSeed(7);
    // The first two numbers of seed 7. After a failed load the next number is the first of them if
    // nothing was drawn and the second if slot 1 drew. This holds because a draw takes one step of
    // the sequence whatever its limit.
    QList<int> reference;
    for (int i = 0; i < 2; ++i)
        reference << RandomBelow(100);
    ResetRandomSeed(7);
    QString raised;
    try {
        loadBanners(form->banners);
    } catch (const QraxError &e) {
        raised = e.message();
    }
    QCOMPARE(raised, message);
    // Every file is read before the first draw.
    QCOMPARE(RandomBelow(100), reference.at(draws));
    // The set-up stopped before the first slot was switched on.
    QVERIFY(!form->banners.bannerViews[1]->painting());
}

void TestBanners::slotsOpenTheirTargets()
{
    // The three targets cover an http address, an ftp address and a path on the disc; the first
    // two are opened, the last is run from the Exes folder.
    m_disc->writeLines(QStringLiteral("Database/Control/gban1.txt"),
                       {"*1", "Database\\Banners\\none.gif", "http://www.one.example/"});
    m_disc->writeLines(QStringLiteral("Database/Control/gban2.txt"),
                       {"*1", "Database\\Banners\\none.gif", "ftp://two.example/"});
    m_disc->writeLines(QStringLiteral("Database/Control/gban3.txt"),
                       {"*1", "Database\\Banners\\none.gif", "DEMO/SETUP.EXE"});
    auto form = makeForm();
    loadBanners(form->banners);
    RecordingShell shell;

    const struct {
        GifBanner *slot;
        QRect geometry;
        QString call;
    } expected[] = {
        {form->banners.bannerViews[1], {177, 445, 130, 30}, "open http://www.one.example/"},
        {form->banners.bannerViews[2], {314, 445, 130, 30}, "open ftp://two.example/"},
        {form->banners.bannerViews[3], {451, 445, 130, 30}, "run Exes/DEMO/SETUP.EXE"},
        {form->banners.magazineLink, {0, 23, 121, 58}, "open " QRAX_MAGAZINE_URL},
    };
    for (const auto &e : expected) {
        QCOMPARE(e.slot->geometry(), e.geometry);
        // The GIF is missing: the slot is empty and clickable all the same.
        QVERIFY(!e.slot->hasPicture());
        shell.calls.clear();
        QTest::mouseClick(e.slot, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(shell.calls, QStringList{e.call});
    }
    // A press that ends outside the slot is no click.
    shell.calls.clear();
    QTest::mousePress(form->banners.bannerViews[2], Qt::LeftButton, {}, QPoint(10, 10));
    // The slot is 30 pixels high, so a release at y 40 lies below it.
    QTest::mouseRelease(form->banners.bannerViews[2], Qt::LeftButton, {}, QPoint(10, 40));
    QTest::mouseClick(form->banners.bannerViews[2], Qt::RightButton, {}, QPoint(10, 10));
    QVERIFY(shell.calls.isEmpty());
}

// The link covers the rows 23 to 80 and the strip begins at row 80, so that row belongs to both;
// the strip must be the one in front there. The other points lie on edges and corners: (580, 474)
// is the last pixel of slot 3, 451 + 130 - 1 and 445 + 30 - 1.
void TestBanners::linkAreaUnderTabStrip()
{
    auto form = makeForm();
    QCOMPARE(form->childAt(0, 23), form->banners.magazineLink);
    QCOMPARE(form->childAt(120, 79), form->banners.magazineLink);
    QCOMPARE(form->childAt(60, 80), form->stripView);
    QCOMPARE(form->childAt(121, 50), form->mainView);
    QCOMPARE(form->childAt(177, 445), form->banners.bannerViews[1]);
    QCOMPARE(form->childAt(580, 474), form->banners.bannerViews[3]);
}

void TestBanners::firstSlotPaintsAtTheEnd()
{
    m_disc->write(QStringLiteral("Database/Banners/red.gif"), gif({Qt::red}, 0));
    m_disc->write(QStringLiteral("Database/Banners/blue.gif"), gif({Qt::blue}, 0, {8, 2}));
    // Relative, with backslashes and in another letter case than the file; slot 2 below is given
    // an absolute path with slashes.
    m_disc->writeLines(QStringLiteral("Database/Control/gban1.txt"),
                       {"*1", "database\\BANNERS\\red.gif", "x"});
    m_disc->writeLines(QStringLiteral("Database/Control/gban2.txt"),
                       {"*1", m_disc->path().toUtf8() + "/Database/Banners/blue.gif", "x"});
    auto form = makeForm();
    form->show();
    // Grabs the slot's part of the form, not the slot alone, so that what lies under an unpainted
    // slot is seen too. (65, 15) is the middle of 130 x 30.
    const auto centre = [&](GifBanner *slot) {
        return form->grab(slot->geometry()).toImage().pixelColor(65, 15);
    };

    QVERIFY(!form->banners.bannerViews[1]->painting());
    QVERIFY(form->banners.bannerViews[2]->painting());
    // Loaded but not painted: the bottom bar shows through.
    form->banners.bannerViews[1]->load(m_disc->path() +
                                       QStringLiteral("/Database/Banners/red.gif"));
    QVERIFY(form->banners.bannerViews[1]->hasPicture());
    QCOMPARE_NE(centre(form->banners.bannerViews[1]), QColor(Qt::red));

    loadBanners(form->banners);
    QVERIFY(form->banners.bannerViews[1]->painting());
    QVERIFY(form->banners.bannerViews[1]->endless());
    QVERIFY(!form->banners.bannerViews[2]->endless());
    // Paths in any letter case, relative or absolute; stretched to the slot.
    QCOMPARE(centre(form->banners.bannerViews[1]), QColor(Qt::red));
    QCOMPARE(centre(form->banners.bannerViews[2]), QColor(Qt::blue));
    // The last pixel of the slot, to show that the 8 x 2 picture is stretched to the far corner.
    QCOMPARE(form->grab(form->banners.bannerViews[2]->geometry()).toImage().pixelColor(129, 29),
             QColor(Qt::blue));
}

void TestBanners::gifRoundTrip_data()
{
    // GIF codes grow to 12 bits, a table of 4096, and then the table starts afresh. Random pixels
    // rarely match a long earlier string, so a code covers little more than one of them: 600
    // outgrow the first code width, 7800 fill the table and 31200 fill it several times.
    QTest::addColumn<QSize>("size");
    QTest::newRow("one pixel") << QSize(1, 1);
    QTest::newRow("widens the codes") << QSize(600, 1);
    QTest::newRow("fills the code table") << QSize(130, 60);
    QTest::newRow("several tables") << QSize(260, 120);
}

void TestBanners::gifRoundTrip()
{
    QFETCH(QSize, size);
    const QList<QRgb> palette = makedisc::gifPalette();
    QRandomGenerator rng(size.width() * 1000 + size.height());
    QImage noise(size, QImage::Format_RGB32);
    // Only palette colours are used; others would be rounded to the palette and the exact
    // comparison below could not hold.
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            noise.setPixel(x, y, palette.at(rng.bounded(palette.size())));
    // One colour throughout is the opposite case: long runs, in which a code is used right after
    // it is defined.
    QImage plain(size, QImage::Format_RGB32);
    plain.fill(palette.at(100));

    QByteArray bytes = makedisc::encodeGif({{noise, 5}, {plain, 5}}, 3);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    QCOMPARE(reader.imageCount(), 2);
    QCOMPARE(reader.loopCount(), 3);
    QCOMPARE(reader.read().convertToFormat(QImage::Format_RGB32), noise);
    QCOMPARE(reader.read().convertToFormat(QImage::Format_RGB32), plain);
}

void TestBanners::loopRule_data()
{
    QTest::addColumn<bool>("endless");
    QTest::addColumn<int>("repeat");
    QTest::addColumn<int>("plays"); // 0: goes on
    QTest::newRow("no repeat block plays once") << false << makedisc::kGifNoRepeatBlock << 1;
    // The number counts the repeats after the first play: 2 gives 3 plays.
    QTest::newRow("repeat count 2") << false << 2 << 3;
    QTest::newRow("repeat count 0 is endless") << false << 0 << 0;
    QTest::newRow("endless slot, no repeat block") << true << makedisc::kGifNoRepeatBlock << 0;
    QTest::newRow("endless slot, repeat count 1") << true << 1 << 0;
}

void TestBanners::loopRule()
{
    QFETCH(bool, endless);
    QFETCH(int, repeat);
    QFETCH(int, plays);
    m_disc->write(QStringLiteral("b.gif"), gif({Qt::red, Qt::green, Qt::blue}, repeat));
    AnimationClock clock;
    GifBanner banner(&clock, nullptr);
    banner.setEndless(endless);
    int starts = 0;
    int finishes = 0;
    banner.load(m_disc->path() + QStringLiteral("/b.gif"));
    QVERIFY(banner.hasPicture());
    connect(banner.movie(), &QMovie::frameChanged, this, [&](int frame) { starts += frame == 0; });
    connect(banner.movie(), &QMovie::finished, this, [&] { ++finishes; });

    if (plays > 0) {
        QTRY_VERIFY_WITH_TIMEOUT(!banner.animating(), 20000);
        QCOMPARE(finishes, 1);
        // Counted from the second play on (the first frame of the first play
        // was shown before the counter was connected).
        QCOMPARE(starts, plays - 1);
        QCOMPARE(banner.movie()->currentFrameNumber(), 2);
    } else {
        // Four more starts are beyond what the finite files could give by themselves: a repeat
        // count of 1 ends after two plays.
        QTRY_VERIFY_WITH_TIMEOUT(starts >= 4, 20000);
        if (repeat != 0) QVERIFY(finishes >= 1); // started again after the file's own end
    }
}

// A held endless banner keeps its frame, and it goes on from there when it
// is let go (the program holds the banners while it is not in front).
void TestBanners::heldWhileInactive()
{
    m_disc->write(QStringLiteral("b.gif"), gif({Qt::red, Qt::green, Qt::blue}, 0));
    AnimationClock clock;
    GifBanner banner(&clock, nullptr);
    banner.setEndless(true);
    banner.load(m_disc->path() + QStringLiteral("/b.gif"));
    QVERIFY(banner.hasPicture());
    int frames = 0;
    connect(banner.movie(), &QMovie::frameChanged, this, [&] { ++frames; });
    QTRY_VERIFY(frames >= 2);
    banner.setHeld(true);
    QVERIFY(banner.held());
    QVERIFY(!banner.animating());
    // Both the count and the frame number are kept: three frames later the number alone would look
    // unchanged.
    const int held = frames;
    const int at = banner.movie()->currentFrameNumber();
    QTest::qWait(200); // ten frame times of the file
    QCOMPARE(frames, held);
    QCOMPARE(banner.movie()->currentFrameNumber(), at);
    banner.setHeld(false);
    QVERIFY(!banner.held());
    QTRY_VERIFY(frames > held);
}

void TestBanners::brokenGifStillClickable_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("not a picture") << QByteArray("GIF89a but not really");
    // The length is given because the bytes after BM are zeros, at which a plain string would end.
    QTest::newRow("bitmap named gif") << QByteArray("BM\0\0\0\0", 6);
}

void TestBanners::brokenGifStillClickable()
{
    QFETCH(QByteArray, bytes);
    if (!bytes.isEmpty()) m_disc->write(QStringLiteral("b.gif"), bytes);
    AnimationClock clock;
    GifBanner banner(&clock, nullptr);
    banner.resize(130, 30);
    banner.load(m_disc->path() + QStringLiteral("/b.gif"));
    QVERIFY(!banner.hasPicture());
    QSignalSpy clicks(&banner, &GifBanner::clicked);
    QTest::mouseClick(&banner, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(clicks.count(), 1);
}

void TestBanners::framesShareWakeUps_data()
{
    QTest::addColumn<QList<int>>("first");  // frame delays, hundredths
    QTest::addColumn<QList<int>>("second"); // loaded `offset` ms after the first
    QTest::addColumn<int>("offset");
    // Loaded in one pass: both count from its end.
    QTest::addColumn<bool>("together");
    QTest::addColumn<int>("wakeUps"); // in the first second
    // Each on its own clock they would wake the program 19, 19, 19, 29 and
    // 16 times.
    QTest::newRow("same delays, within the slack")
        << QList<int>{10, 10, 10} << QList<int>{10, 10, 10} << 5 << false << 10;
    // The first is due at 100, 200 up to 1000, ten times, the second at 106 up to 906, nine times,
    // and none are shared: 19. In the row above, 5 ms apart, the second's nine are shown along
    // with the first's, which leaves 10.
    QTest::newRow("same delays, beyond the slack")
        << QList<int>{10, 10, 10} << QList<int>{10, 10, 10} << 6 << false << 19;
    // Both count from the end of the pass, 12 ms after the start, so they fall due at 112 up to
    // 912: nine shared wake-ups.
    QTest::newRow("same delays, started together")
        << QList<int>{10, 10, 10} << QList<int>{10, 10, 10} << 12 << true << 9;
    // The second is due at 52, 102, 152 and so on. Its frames at 102, 202 and onwards join the
    // first's at 100, 200 up to 1000, which is ten wake-ups; those at 52 up to 952 are ten more.
    QTest::newRow("every other frame")
        << QList<int>{10, 10} << QList<int>{5, 5} << 2 << false << 20;
    // The first is due at 100, 300, 400, 500, 700, 800 and 900, the second at 104 up to 904. Only
    // 204 and 604 have no partner, so 7 + 2 gives 9.
    QTest::newRow("frames of their own delays")
        << QList<int>{10, 20, 10} << QList<int>{10, 10} << 4 << false << 9;
}

// Banners whose frames fall due within the clock's slack of each other are
// shown on one wake-up; every frame comes in the file's order, looping, and
// never later than its time nor earlier than the slack.
void TestBanners::framesShareWakeUps()
{
    QFETCH(QList<int>, first);
    QFETCH(QList<int>, second);
    QFETCH(int, offset);
    QFETCH(bool, together);
    QFETCH(int, wakeUps);
    m_disc->write(QStringLiteral("a.gif"), gifOfDelays(first, 0));
    m_disc->write(QStringLiteral("b.gif"), gifOfDelays(second, 0));
    TestClock clock;
    const qint64 start = clock.t;
    GifBanner banners[2] = {{&clock.clock, nullptr}, {&clock.clock, nullptr}};
    const QList<int> delays[2] = {first, second};
    qint64 loaded[2] = {start, start + offset};
    QList<std::pair<int, qint64>> shown[2]; // frame number, time
    // While it lives, the pass holds the loads together; its end is the moment from which both
    // banners count.
    std::optional<AnimationClock::Together> pass;
    if (together) pass.emplace(&clock.clock);
    for (int i = 0; i < 2; ++i) {
        clock.t = loaded[i];
        banners[i].load(m_disc->path() + (i ? QStringLiteral("/b.gif") : QStringLiteral("/a.gif")));
        QVERIFY(banners[i].hasPicture());
        connect(banners[i].movie(), &QMovie::frameChanged, this, [&, i](int frame) {
            shown[i].append({frame, clock.t});
        });
    }
    if (together) {
        pass.reset();
        loaded[0] = loaded[1] = clock.t;
    }

    clock.runUntil(start + 1000);
    QCOMPARE(clock.wakeUps, wakeUps);
    for (int i = 0; i < 2; ++i) {
        // Shown all through the second.
        QVERIFY(!shown[i].isEmpty() && shown[i].last().second > start + 800);
        qint64 due = loaded[i];
        for (qsizetype k = 0; k < shown[i].size(); ++k) {
            // Frame 0 was shown by load, so the first change, k = 0, shows frame 1. It comes when
            // the delay of the frame before it is over; delays are in hundredths, hence the 10.
            // The due times add up from each other and not from the times seen, so a frame shown
            // early does not shift the later ones. For delays of 10, 20 and 10 they are 100, 300
            // and 400 ms.
            const qsizetype n = (k + 1) % delays[i].size();
            due += 10 * delays[i].at(k % delays[i].size());
            QCOMPARE(shown[i].at(k).first, int(n));
            const qint64 at = shown[i].at(k).second;
            QVERIFY2(at <= due && at >= due - AnimationClock::kSlack,
                     qPrintable(QStringLiteral("banner %1 frame %2 at %3, due %4")
                                    .arg(i)
                                    .arg(k)
                                    .arg(at - start)
                                    .arg(due - start)));
        }
    }
}

// A held banner waits for no frame; let go, its frame gets the time it had
// left.
void TestBanners::heldKeepsTheFramesTime()
{
    m_disc->write(QStringLiteral("b.gif"), gif({Qt::red, Qt::green, Qt::blue}, 0, {4, 4}, 10));
    TestClock clock;
    GifBanner banner(&clock.clock, nullptr);
    banner.load(m_disc->path() + QStringLiteral("/b.gif"));
    QCOMPARE(clock.clock.nextDue(), clock.t + 100);
    clock.t += 60;
    // 60 of the frame's 100 ms have gone; the 40 left are kept.
    banner.setHeld(true);
    QVERIFY(!banner.animating());
    QCOMPARE(clock.clock.nextDue(), -1);
    clock.t += 5000;
    clock.wake();
    QCOMPARE(banner.movie()->currentFrameNumber(), 0);
    banner.setHeld(false);
    // Counted from the release, not from the old due time, which has long passed.
    QCOMPARE(clock.clock.nextDue(), clock.t + 40);
    clock.runUntil(clock.t + 40);
    QCOMPARE(banner.movie()->currentFrameNumber(), 1);
}

void TestBanners::noWakeUpsForAStillPicture_data()
{
    // Two frames, the second's code size out of range: only the first
    // decodes.
    const auto firstOnly = [](int repeat) {
        // The last control block in the file is the second frame's. It is 8 bytes long and the
        // image descriptor after it 10, so the code size stands 18 bytes on. GIF codes have at
        // most 12 bits, so a size of 13 cannot be decoded.
        QByteArray bytes = gif({Qt::red, Qt::green}, repeat);
        // Its control block, then its image descriptor, then the code size.
        bytes[bytes.lastIndexOf("\x21\xf9\x04") + 8 + 10] = 13;
        return bytes;
    };
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("wakeUps");
    QTest::newRow("one frame") << gif({Qt::red}, 0) << 0;
    // One wake-up is needed to find out that no second frame can be had; then the banner stops
    // asking.
    QTest::newRow("first frame decodes, the file loops") << firstOnly(0) << 1;
    QTest::newRow("first frame decodes, the control loops")
        << firstOnly(makedisc::kGifNoRepeatBlock) << 1;
}

// An endless banner of one frame, or of frames of which only the first
// decodes, stays on it without waking the program again.
void TestBanners::noWakeUpsForAStillPicture()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, wakeUps);
    m_disc->write(QStringLiteral("b.gif"), bytes);
    TestClock clock;
    GifBanner banner(&clock.clock, nullptr);
    banner.setEndless(true);
    banner.load(m_disc->path() + QStringLiteral("/b.gif"));
    QVERIFY(banner.hasPicture());
    // Ten seconds against a frame delay of 20 ms: a banner that went on looping would wake the
    // clock hundreds of times.
    clock.runUntil(clock.t + 10000);
    QCOMPARE(clock.wakeUps, wakeUps);
    QVERIFY(!banner.animating());
    QCOMPARE(banner.movie()->currentFrameNumber(), 0);
}

// A banner destroyed by another one's frame on the same wake-up is not
// called.
void TestBanners::destroyedWhileItsFrameIsDue()
{
    m_disc->write(QStringLiteral("b.gif"), gif({Qt::red, Qt::green}, 0, {4, 4}, 10));
    TestClock clock;
    GifBanner first(&clock.clock, nullptr);
    first.load(m_disc->path() + QStringLiteral("/b.gif"));
    clock.t += 2;
    auto *second = new GifBanner(&clock.clock, nullptr);
    second->load(m_disc->path() + QStringLiteral("/b.gif"));
    // The pointer is cleared as part of the delete, so a later frame deletes nothing and the check
    // below sees a null.
    connect(first.movie(), &QMovie::frameChanged, this,
            [&] { delete std::exchange(second, nullptr); });
    // Up to time 1100, where the first is due. The second, loaded 2 ms later, is due at 1102,
    // within the slack, and would share this wake-up had it not been destroyed.
    clock.runUntil(clock.t + 98);
    QCOMPARE(clock.wakeUps, 1);
    QVERIFY(!second);
    QCOMPARE(clock.clock.nextDue(), clock.t + 100);
}

// A frame player whose draws only record which frame they belong to (the
// source field carries the frame's number).
struct RecordingPlayer {
    // The callback runs on the player's thread while the test reads on the main one, hence the
    // lock.
    explicit RecordingPlayer(AnimationClock *clock)
        : player(
              [this](const std::vector<KeptDraw> &draws) {
                  const std::lock_guard lock(mutex);
                  for (const KeptDraw &d : draws)
                      sent.push_back(static_cast<int>(d.source));
              },
              clock)
    {
    }
    std::vector<int> frames()
    {
        const std::lock_guard lock(mutex);
        return sent;
    }
    static std::vector<FramePlayer::Frame> loop(int count, qint64 delay)
    {
        std::vector<FramePlayer::Frame> frames(static_cast<size_t>(count));
        for (int k = 0; k < count; ++k) {
            KeptDraw d;
            d.source = static_cast<quint32>(k);
            frames[static_cast<size_t>(k)] = {{d}, delay};
        }
        return frames;
    }
    // The mutex and the list stand before the player: members are destroyed in reverse, so what
    // the callback uses outlives the player.
    std::mutex mutex;
    std::vector<int> sent;
    FramePlayer player;
};

void TestBanners::playerStep_data()
{
    QTest::addColumn<int>("frame");
    QTest::addColumn<qint64>("due");
    QTest::addColumn<qint64>("now");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<int>("nextFrame");
    QTest::addColumn<qint64>("nextDue");
    // Delays of the three frames: 60, 70 and 80 ms.
    QTest::newRow("not yet due") << 0 << qint64(1000) << qint64(994) << false << 0 << qint64(1000);
    // 5 ms early is near enough to show frame 1. The new time is the old due time plus frame 1's
    // own 70 ms, 1070, not 995 + 70, so small errors do not add up.
    QTest::newRow("early within the slack")
        << 0 << qint64(1000) << qint64(995) << true << 1 << qint64(1070);
    QTest::newRow("on time") << 1 << qint64(1000) << qint64(1000) << true << 2 << qint64(1080);
    QTest::newRow("late within the slack")
        << 1 << qint64(1000) << qint64(1005) << true << 2 << qint64(1080);
    // 300 ms late, adding to the old time would give 1080, already past, and frames would be
    // rushed through to catch up; so the count begins again at 1300 + 80.
    QTest::newRow("after a stall, from now")
        << 1 << qint64(1000) << qint64(1300) << true << 2 << qint64(1380);
    QTest::newRow("the last frame wraps")
        << 2 << qint64(1000) << qint64(1000) << true << 0 << qint64(1060);
}

void TestBanners::playerStep()
{
    QFETCH(int, frame);
    QFETCH(qint64, due);
    QFETCH(qint64, now);
    QFETCH(bool, shown);
    FramePlayer::Position at{frame, due};
    // advance changes the position in place and returns whether a frame is to be shown; when it is
    // not, the position must be untouched.
    QCOMPARE(FramePlayer::advance(at, {60, 70, 80}, now), shown);
    QFETCH(int, nextFrame);
    QFETCH(qint64, nextDue);
    QCOMPARE(at.frame, nextFrame);
    QCOMPARE(at.due, nextDue);
}

// The player's thread shows the frames in turn; any event of the main
// thread but the clock's timer brings the loop back at the frame last sent.
void TestBanners::playerPlaysUntilAnEvent()
{
    AnimationClock clock;
    RecordingPlayer rec(&clock);
    std::optional<FramePlayer::Position> back;
    // Frame 0 is taken as already on show and ends in 10 ms, so the first frame sent is number 1.
    const int loop = rec.player.play(RecordingPlayer::loop(3, 10), {0, clock.now() + 10},
                                     [&](FramePlayer::Position at) { back = at; });
    QVERIFY(loop >= 0);
    QTRY_VERIFY(rec.frames().size() >= 4);

    // The clock's own timer events leave it playing; another timer's do not.
    QTimerEvent clockTick(12345);
    // Sent directly to the objects, so the test need not wait for a real timer to fire. timer()
    // gives a const pointer, which sendEvent does not take.
    QCoreApplication::sendEvent(const_cast<QObject *>(clock.timer()), &clockTick);
    QVERIFY(rec.player.playing(loop));
    QVERIFY(!back);
    QObject other;
    QTimerEvent otherTick(12345);
    QCoreApplication::sendEvent(&other, &otherTick);
    QVERIFY(back);
    QVERIFY(!rec.player.playing(loop));

    const std::vector<int> sent = rec.frames();
    for (size_t i = 0; i < sent.size(); ++i)
        QCOMPARE(sent[i], static_cast<int>((i + 1) % 3));
    QCOMPARE(back->frame, sent.back());
    // The time handed back is fresh enough to go on from: less than one frame's 10 ms in the past.
    QVERIFY(back->due > clock.now() - 10);
    // Nothing more is sent once it is back, and it comes back once.
    rec.player.takeBack(loop);
    rec.player.takeBackAll();
    QCOMPARE(rec.frames().size(), sent.size());
}

void TestBanners::playerStopGivesEveryLoopBack()
{
    AnimationClock clock;
    RecordingPlayer rec(&clock);
    int backs = 0;
    const auto count = [&](FramePlayer::Position) { ++backs; };
    // The first frame is a second away, so stop comes before anything is sent, and the list is
    // still empty at the end.
    QVERIFY(rec.player.play(RecordingPlayer::loop(2, 1000), {0, clock.now() + 1000}, count) >= 0);
    QVERIFY(rec.player.play(RecordingPlayer::loop(3, 1000), {1, clock.now() + 1000}, count) >= 0);
    // Both loops must be handed back before this returns, as the count is compared on the next
    // line.
    rec.player.stop();
    QCOMPARE(backs, 2);
    // A stopped player plays nothing.
    QCOMPARE(rec.player.play(RecordingPlayer::loop(2, 10), {0, clock.now()}, count), -1);
    QVERIFY(rec.frames().empty());
}

QTEST_MAIN(TestBanners)
#include "test_banners.moc"
