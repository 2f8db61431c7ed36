/*
 * Checks how SplitLaunchList cuts one line of bytes into items. The rows of split_data feed split,
 * which compares whole lists, so order, count and empty items all matter. Bytes 1 to 32 separate
 * items as commas do, double quotes protect both, and a NUL ends the text. The last test checks
 * size bounds on pseudo-random lines and exact items on very long ones.
 */
#include "data/launchlist.h"

#include <QtTest>

using Items = QList<QByteArray>;

class TestLaunchList : public QObject {
    Q_OBJECT
private slots:
    void split_data();
    void split();
    void anyBytesEndInAFiniteList();
};

void TestLaunchList::split_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<Items>("items");

    QTest::newRow("empty") << QByteArray() << Items{};
    QTest::newRow("only blanks") << QByteArray(" \t \x01\x1f") << Items{};
    QTest::newRow("commas") << QByteArray("a,b,c") << Items{"a", "b", "c"};
    QTest::newRow("spaces") << QByteArray("a b  c") << Items{"a", "b", "c"};
    QTest::newRow("blanks round commas") << QByteArray("  a ,\tb\t, c  ") << Items{"a", "b", "c"};
    // The literal is cut after each escape because a hex escape takes in all hex digits that
    // follow: "\x01a" in one piece would be the single byte 0x1a. Byte 127 lies above the
    // separators, so it stays inside the last item.
    QTest::newRow("control characters 1..32 separate") << QByteArray("\x01"
                                                                     "a\x02"
                                                                     "b\x1f"
                                                                     "c\x7f"
                                                                     "d")
                                                       << Items{"a", "b",
                                                                "c\x7f"
                                                                "d"};
    QTest::newRow("bytes above 127 belong to items")
        << QByteArray("caf\xe9 \xa0x,\xff") << Items{"caf\xe9", "\xa0x", "\xff"};
    QTest::newRow("quoted name with spaces") << QByteArray("\"Install the demo\",DEMO/SETUP.EXE")
                                             << Items{"Install the demo", "DEMO/SETUP.EXE"};
    QTest::newRow("unquoted name cut at spaces")
        << QByteArray("Install Demo,SETUP.EXE") << Items{"Install", "Demo", "SETUP.EXE"};
    QTest::newRow("quoted comma") << QByteArray("\"Maps, part 1\", maps1")
                                  << Items{"Maps, part 1", "maps1"};
    // Inside quotes, two quotes in a row stand for one. In the last item the outer two open and
    // close it and the inner pair leaves a single quote.
    QTest::newRow("doubled quotes")
        << QByteArray("\"Say \"\"hi\"\"\",x,\"\"\"\"") << Items{"Say \"hi\"", "x", "\""};
    QTest::newRow("empty quoted item") << QByteArray("\"\",x") << Items{"", "x"};
    QTest::newRow("two commas give an empty item") << QByteArray("a,,b") << Items{"a", "", "b"};
    QTest::newRow("blanks between two commas") << QByteArray("a , , b") << Items{"a", "", "b"};
    QTest::newRow("trailing comma adds nothing") << QByteArray("a,b, ") << Items{"a", "b"};
    QTest::newRow("leading comma") << QByteArray(",a") << Items{"", "a"};
    // A comma closes the item before it, even an empty one, and nothing follows the last comma, so
    // three commas give three items, not four.
    QTest::newRow("only commas") << QByteArray(",,,") << Items{"", "", ""};
    QTest::newRow("unclosed quote loses its last character")
        << QByteArray("x, \"Name, with comma") << Items{"x", "Name, with comm"};
    QTest::newRow("unclosed quote ends the line")
        << QByteArray("\"abc, def ,g") << Items{"abc, def ,"};
    QTest::newRow("unclosed quote with a doubled quote")
        << QByteArray("\"ab\"\"cd") << Items{"ab\"c"};
    // The doubled quote first counts as one character, giving ab and a quote. As no closing quote
    // follows, the last character is dropped, which leaves ab.
    QTest::newRow("unclosed quote ending in a doubled quote")
        << QByteArray("\"ab\"\"") << Items{"ab"};
    QTest::newRow("lone quote") << QByteArray("a,\"") << Items{"a", ""};
    QTest::newRow("text straight after a closing quote")
        << QByteArray("\"ab\"cd,e") << Items{"ab", "cd", "e"};
    QTest::newRow("quote inside an unquoted item") << QByteArray("ab\"c,d") << Items{"ab\"c", "d"};
    QTest::newRow("web address") << QByteArray("\"Home page\", http://www.x.example/a?b=1")
                                 << Items{"Home page", "http://www.x.example/a?b=1"};
    QTest::newRow("none") << QByteArray("*NONE") << Items{"*NONE"};
    // The explicit length 7 is needed: without it QByteArray would stop at the NUL itself and the
    // splitter would never see the bytes behind it.
    QTest::newRow("nul ends the text") << QByteArray("a,b\0c,d", 7) << Items{"a", "b"};
}

void TestLaunchList::split()
{
    QFETCH(QByteArray, line);
    QFETCH(Items, items);
    QCOMPARE(SplitLaunchList(line), items);
}

void TestLaunchList::anyBytesEndInAFiniteList()
{
    // Lines made of the bytes the rules treat specially: every split ends,
    // and no item holds more bytes than the line.
    const char alphabet[] = {'"', ',', ' ', '\t', 'a', '\x01', '\xff', '\0'};
    quint32 seed = 1;
    for (int round = 0; round < 3000; ++round) {
        QByteArray line;
        seed = seed * 1103515245u + 12345u;
        const int length = static_cast<int>(seed >> 24) % 24;
        for (int i = 0; i < length; ++i) {
            seed = seed * 1103515245u + 12345u;
            // The low bits of a generator like this repeat in short cycles, so the index 0 to 7 is
            // taken from bit 16 upwards.
            line += alphabet[(seed >> 16) % sizeof(alphabet)];
        }
        const Items items = SplitLaunchList(line);
        // An item costs at least one byte, as in ",,," with three items from three bytes. The hex
        // dump keeps NUL and control bytes readable in a failure message.
        QVERIFY2(items.size() <= line.size(), line.toHex().constData());
        qsizetype bytes = 0;
        for (const QByteArray &item : items)
            bytes += item.size();
        QVERIFY2(bytes <= line.size(), line.toHex().constData());
    }

    // Long lines: 10 000 items and names of 1 000 characters.
    QByteArray many;
    for (int i = 0; i < 10000; ++i)
        many += "n" + QByteArray::number(i) + ",";
    const Items items = SplitLaunchList(many);
    // The line ends in a comma, which adds no empty item, so the count is 10000 and not 10001.
    QCOMPARE(items.size(), 10000);
    QCOMPARE(items.last(), QByteArray("n9999"));
    const QByteArray longName(1000, 'x');
    QCOMPARE(SplitLaunchList("\"" + longName + "\"," + longName), (Items{longName, longName}));
}

QTEST_GUILESS_MAIN(TestLaunchList)
#include "test_launchlist.moc"
