// SPDX-License-Identifier: GPL-2.0-or-later
// The disc rules the front-end and the disc checker share, without a window.
#include "common/disclines.h"
#include "data/bannerentries.h"
#include "data/controllist.h"
#include "data/launchlist.h"
#include "data/random.h"
#include "data/scenepictures.h"
#include "data/settings.h"
#include "data/startlayout.h"
#include "platform/base/errors.h"

#include <QSet>
#include <QtTest>
#include <algorithm>

namespace {

ControlList list(const Lines &lines)
{
    ControlList l{ControlList::Strict};
    l.setLines(lines);
    return l;
}

} // namespace

class TestDiscRules : public QObject {
    Q_OBJECT
private slots:
    void bannerEntryCount_data();
    void bannerEntryCount();
    void bannerKeyLine_data();
    void bannerKeyLine();
    void bannerEntryLines();
    void pickableEntries_data();
    void pickableEntries();
    void namesAndTargets();
    void keyValues_data();
    void keyValues();
    void exactValues();
    void slideOutWidth();
};

void TestDiscRules::bannerEntryCount_data()
{
    QTest::addColumn<Lines>("lines");
    QTest::addColumn<int>("count");
    QTest::newRow("one entry") << bannerEntry(1) << 1;
    QTest::newRow("two entries") << (bannerEntry(1) + bannerEntry(2)) << 2;
    QTest::newRow("any order, other lines between")
        << (Lines{"banner file"} + bannerEntry(3) + Lines{"--"} + bannerEntry(1) + bannerEntry(2))
        << 3;
    QTest::newRow("key beyond the line count")
        << (bannerEntry(1) + bannerEntry(9)) << 1; // six lines, "*9" not counted
    QTest::newRow("key equal to the line count")
        << (bannerEntry(1) + bannerEntry(2) + Lines{"*7"}) << 7;
    QTest::newRow("keys compared whole")
        << (bannerEntry(1) + Lines{"*02", "*2 ", "* 2", "*2x"}) << 1;
    QTest::newRow("no key line: the count before") << Lines{"a", "b", "c"} << -4;
    QTest::newRow("only entry 0") << Lines{"*0", "a", "b"} << 0;
}

void TestDiscRules::bannerEntryCount()
{
    QFETCH(Lines, lines);
    QFETCH(int, count);
    QCOMPARE(HighestBannerEntry(list(lines), -4), count);
}

void TestDiscRules::bannerKeyLine_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<int>("entry"); // -1: not a key line
    QTest::newRow("key") << QByteArray("*3") << 6 << 3;
    QTest::newRow("entry 0") << QByteArray("*0") << 6 << 0;
    QTest::newRow("the line count itself") << QByteArray("*6") << 6 << 6;
    QTest::newRow("beyond the line count") << QByteArray("*7") << 6 << -1;
    QTest::newRow("leading zero") << QByteArray("*03") << 6 << -1;
    QTest::newRow("white space") << QByteArray("*3 ") << 6 << -1;
    QTest::newRow("asterisk alone") << QByteArray("*") << 6 << -1;
    QTest::newRow("ten digits") << QByteArray("*1000000000") << 1000000000 << 1000000000;
    QTest::newRow("eleven digits") << QByteArray("*10000000000") << 2147483647 << -1;
}

void TestDiscRules::bannerKeyLine()
{
    QFETCH(QByteArray, line);
    QFETCH(int, lineCount);
    QFETCH(int, entry);
    QCOMPARE(BannerEntryOfLine(line, lineCount).value_or(-1), entry);
}

// An entry's picture and target are the two lines after its key, lines 1 and
// 2 without a key; a missing line raises the list's own error.
void TestDiscRules::bannerEntryLines()
{
    const BannerEntry second = ReadBannerEntry(list(bannerEntry(1) + bannerEntry(2)), 2);
    QCOMPARE(second.picture, QByteArray("pic2.gif"));
    QCOMPARE(second.target, QByteArray("target2"));
    const BannerEntry keyless = ReadBannerEntry(list({"first", "second", "third"}), 5);
    QCOMPARE(keyless.picture, QByteArray("first"));
    QCOMPARE(keyless.target, QByteArray("second"));
    try {
        ReadBannerEntry(list({"*1", "pic1.gif"}), 1);
        QFAIL("an entry without its target line was read");
    } catch (const QraxError &e) {
        QCOMPARE(e.message(), QStringLiteral("List index out of bounds (2)"));
    }
}

void TestDiscRules::pickableEntries_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("entries");
    QTest::newRow("none") << 0 << QList<int>{1};
    QTest::newRow("one") << 1 << QList<int>{1};
    QTest::newRow("two: the last is never picked") << 2 << QList<int>{1};
    QTest::newRow("five") << 5 << QList<int>{1, 2, 3, 4};
}

// The entries the checker checks are exactly those the slot's pick can
// give.
void TestDiscRules::pickableEntries()
{
    QFETCH(int, count);
    QFETCH(QList<int>, entries);
    QCOMPARE(PickableBannerEntries(count), entries);
    ResetRandomSeed();
    QSet<int> picked;
    for (int draw = 0; draw < 500; ++draw) {
        int c = count;
        picked.insert(PickBannerEntry(c, ProgramRandom()));
    }
    ResetRandomSeed();
    QList<int> sorted = picked.values();
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(sorted, entries);
}

// Launch list items alternate name and target; an odd count leaves the last
// name without a target, and earlier contents go.
void TestDiscRules::namesAndTargets()
{
    ControlList names{ControlList::Strict}, targets{ControlList::Strict};
    names.AddLine("old");
    SplitNamesAndTargets({"Install", "setup.sh", "Readme", "http://x.example/", "Extra"}, names,
                         targets);
    QCOMPARE(names.lines(), (Lines{"Install", "Readme", "Extra"}));
    QCOMPARE(targets.lines(), (Lines{"setup.sh", "http://x.example/"}));
}

void TestDiscRules::keyValues_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("normalKeyed"); // the normal picture's key stays on
    QTest::addColumn<QRgb>("colour");      // the key colour, where keyed
    QTest::addColumn<bool>("black");       // an unknown value, keyed black
    QTest::newRow("opaque") << QByteArray("opaque") << false << QRgb(0) << false;
    QTest::newRow("colour name") << QByteArray("clRed") << true << qRgb(255, 0, 0) << false;
    QTest::newRow("black by name") << QByteArray("clBlack") << true << qRgb(0, 0, 0) << false;
    QTest::newRow("name in other case") << QByteArray("clred") << true << qRgb(0, 0, 0) << true;
    QTest::newRow("Opaque") << QByteArray("Opaque") << true << qRgb(0, 0, 0) << true;
    QTest::newRow("empty") << QByteArray() << true << qRgb(0, 0, 0) << true;
}

// "opaque" switches a picture's key off; any other value keys it, the
// highlighted and background pictures by switching the key on, the normal
// sprite picture by keeping the key it has.
void TestDiscRules::keyValues()
{
    QFETCH(QByteArray, value);
    QFETCH(bool, normalKeyed);
    QFETCH(QRgb, colour);
    QFETCH(bool, black);
    const PictureKey normal = NormalSpriteKey(value);
    const PictureKey other = SpriteKey(value);
    QCOMPARE(normal.transparent, normalKeyed ? std::nullopt : std::optional<bool>(false));
    QCOMPARE(other.transparent, std::optional<bool>(normalKeyed));
    const std::optional<QRgb> key = normalKeyed ? std::optional<QRgb>(colour) : std::nullopt;
    QCOMPARE(normal.colour, key);
    QCOMPARE(other.colour, key);
    QCOMPARE(KeyFallsBackToBlack(value), black);
}

// A settings switch is on and a placement random only for the exact text.
void TestDiscRules::exactValues()
{
    QVERIFY(SwitchedOn("yes"));
    for (const char *off : {"Yes", "yes ", " yes", "no", ""})
        QVERIFY2(!SwitchedOn(off), off);
    QVERIFY(RandomPlacement("-1"));
    for (const char *fixed : {"-01", " -1", "1", ""})
        QVERIFY2(!RandomPlacement(fixed), fixed);
}

// A page window or title banner picture narrower than 348 px leaves the view
// when the page slides out; one 348 px wide does not.
void TestDiscRules::slideOutWidth()
{
    QCOMPARE(kPageSlideOutRoom, 348);
    QVERIFY(SlidesWhollyOut(347));
    QVERIFY(!SlidesWhollyOut(348));
}

QTEST_GUILESS_MAIN(TestDiscRules)
#include "test_discrules.moc"
