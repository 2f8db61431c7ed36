// SPDX-License-Identifier: GPL-2.0-or-later
// The disc rules the front-end and the disc checker share, without a window.
#include "data/bannerentries.h"
#include "data/controllist.h"
#include "data/launchlist.h"
#include "platform/base/errors.h"

#include <QtTest>

using Lines = QList<QByteArray>;

namespace {

// Entry n of a banner file: its key, picture and target lines.
Lines entry(int n)
{
    const QByteArray num = QByteArray::number(n);
    return {"*" + num, "pic" + num + ".gif", "target" + num};
}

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
    void bannerEntryLines();
    void namesAndTargets();
};

void TestDiscRules::bannerEntryCount_data()
{
    QTest::addColumn<Lines>("lines");
    QTest::addColumn<int>("count");
    QTest::newRow("one entry") << entry(1) << 1;
    QTest::newRow("two entries") << (entry(1) + entry(2)) << 2;
    QTest::newRow("any order, other lines between")
        << (Lines{"banner file"} + entry(3) + Lines{"--"} + entry(1) + entry(2)) << 3;
    QTest::newRow("key beyond the line count")
        << (entry(1) + entry(9)) << 1; // six lines, "*9" not counted
    QTest::newRow("key equal to the line count") << (entry(1) + entry(2) + Lines{"*7"}) << 7;
    QTest::newRow("keys compared whole") << (entry(1) + Lines{"*02", "*2 ", "* 2", "*2x"}) << 1;
    QTest::newRow("no key line: the count before") << Lines{"a", "b", "c"} << -4;
    QTest::newRow("only entry 0") << Lines{"*0", "a", "b"} << 0;
}

void TestDiscRules::bannerEntryCount()
{
    QFETCH(Lines, lines);
    QFETCH(int, count);
    QCOMPARE(HighestBannerEntry(list(lines), -4), count);
}

// An entry's picture and target are the two lines after its key, lines 1 and
// 2 without a key; a missing line raises the list's own error.
void TestDiscRules::bannerEntryLines()
{
    const BannerEntry second = ReadBannerEntry(list(entry(1) + entry(2)), 2);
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

QTEST_GUILESS_MAIN(TestDiscRules)
#include "test_discrules.moc"
