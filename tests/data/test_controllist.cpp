/*
 * Checks the line list that holds a control file in memory, together with the integer parsing,
 * code page helpers and random draws. Keys and values share one flat list: a lookup finds the
 * key's line and the value is the line after it, so several cases turn on a key that is missing or
 * has no line after it. Table-driven tests take their rows from the slot of the same name ending
 * in _data. The loading test first lays out its file through FixtureDisc, then reads it back by a
 * path in another spelling.
 */
#include "common/testutil.h"
#include "data/controllist.h"
#include "data/random.h"
#include "platform/base/errors.h"
#include "platform/base/text.h"

#include <QtTest>

using Lines = QList<QByteArray>;

class TestControlList : public QObject {
    Q_OBJECT
private slots:
    // Qt Test does not run a slot ending in _data as a test; it calls it to get the rows for the
    // slot it is named after, so the two names must change together.
    void splitLines_data();
    void splitLines();
    void keyLookup();
    void pastTheEnd();
    void setValue();
    void loadLines();
    void strToInt_data();
    void strToInt();
    void latinCaseFolding();
    void randomSequence();
};

void TestControlList::splitLines_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<Lines>("lines");
    QTest::newRow("crlf") << QByteArray("a\r\nb\r\n") << Lines{"a", "b"};
    QTest::newRow("lone lf") << QByteArray("a\nb\n") << Lines{"a", "b"};
    QTest::newRow("lone cr") << QByteArray("a\rb\r") << Lines{"a", "b"};
    // CR joins only with an LF that follows it. In LF CR each byte is a break of its own, which
    // leaves an empty line between them.
    QTest::newRow("lf cr is two breaks") << QByteArray("a\n\rb") << Lines{"a", "", "b"};
    QTest::newRow("no final break") << QByteArray("a\r\nb") << Lines{"a", "b"};
    // A break ends a line and does not open another: "a" with one break is one line, and the
    // second break adds one empty line.
    QTest::newRow("two final breaks") << QByteArray("a\r\n\r\n") << Lines{"a", ""};
    QTest::newRow("empty lines kept") << QByteArray("a\n\n\nb") << Lines{"a", "", "", "b"};
    // The explicit length of 7 keeps the bytes after the NUL in the array; without it the array
    // would stop at "b" and the row would prove nothing.
    QTest::newRow("nul ends the text") << QByteArray("a\nb\0c\nd", 7) << Lines{"a", "b"};
    QTest::newRow("spaces kept") << QByteArray(" a \t\r\n") << Lines{" a \t"};
    QTest::newRow("empty") << QByteArray() << Lines{};
    QTest::newRow("only a break") << QByteArray("\r\n") << Lines{""};
}

void TestControlList::splitLines()
{
    QFETCH(QByteArray, text);
    QFETCH(Lines, lines);
    QCOMPARE(ControlList::splitLines(text), lines);
}

void TestControlList::keyLookup()
{
    ControlList list;
    list.setLines({"*A", "x", "*a", "y", "*CDMUSIC ", "z", "*Key", "Yes"});
    QCOMPARE(list.FindLine("*a"), 0);
    QCOMPARE(list.ValueOf("*a"), QByteArray("x"));
    QCOMPARE(list.ValueOf("*KEY"), QByteArray("Yes"));
    // A trailing space makes another key.
    QCOMPARE(list.FindLine("*CDMUSIC"), -1);
    // A missing key reads the first line of the list.
    QCOMPARE(list.ValueOf("*missing"), QByteArray("*A"));
    QVERIFY(list.HasLine("*key"));
    QVERIFY(!list.HasLine("*ke"));
    // Values are compared byte for byte by the callers: nothing is trimmed.
    QVERIFY(list.ValueOf("*Key") != "yes");
}

void TestControlList::pastTheEnd()
{
    ControlList strict(ControlList::Strict), lenient(ControlList::Lenient);
    strict.setLines({"*first", "v", "*flag"});
    lenient.setLines({"*first", "v", "*flag"});
    QCOMPARE(lenient.ValueOf("*flag"), QByteArray());
    QCOMPARE(lenient.LineAt(-5), QByteArray());
    try {
        strict.ValueOf("*flag");
        QFAIL("no error raised");
    } catch (const QraxError &e) {
        QCOMPARE(e.message(), QStringLiteral("List index out of bounds (3)"));
    }
    // With no lines the key is not found, and the fallback to the first line asks for index 0,
    // which does not exist either.
    ControlList empty(ControlList::Strict);
    try {
        empty.ValueOf("*anything");
        QFAIL("no error raised");
    } catch (const QraxError &e) {
        QCOMPARE(e.message(), QStringLiteral("List index out of bounds (0)"));
    }
}

void TestControlList::setValue()
{
    ControlList list;
    list.setLines({"first", "*USEGRID", "yes", "*last"});
    // The key is matched without regard to case, but only the line after it changes; the key line
    // keeps its own spelling.
    list.SetValue("*usegrid", "no");
    QCOMPARE(list.lines(), (Lines{"first", "*USEGRID", "no", "*last"}));
    // Writing follows the same fallback as reading: a missing key addresses the first line, so
    // "first" is overwritten and no line is added.
    list.SetValue("*missing", "X");
    QCOMPARE(list.LineAt(0), QByteArray("X"));
    QCOMPARE(list.LineCount(), 4);
    // The last key has no value line. The write must fail rather than append one, hence the
    // unchanged count afterwards.
    QVERIFY_THROWS_EXCEPTION(QraxError, list.SetValue("*last", "boom"));
    QCOMPARE(list.LineCount(), 4);
}

void TestControlList::loadLines()
{
    FixtureDisc disc;
    // The upper-case name is loaded below with backslashes and mixed case, so path lookup has to
    // ignore both differences. The text ends in LF CR, which gives the empty third line.
    disc.write("ENGINE/CONTROL/CTR.TXT", "*spritecount\r\n3\n\r");
    ControlList list;
    list.LoadLines("Engine\\Control\\Ctr.txt");
    QCOMPARE(list.lines(), (Lines{"*spritecount", "3", ""}));
    try {
        list.LoadLines("Engine\\Control\\Missing.txt");
        QFAIL("no error raised");
    } catch (const QraxError &e) {
        QCOMPARE(e.message(), QStringLiteral("Cannot open file Engine\\Control\\Missing.txt"));
    }
    // The list keeps what it held.
    QCOMPARE(list.LineCount(), 3);
    // A folder is not a file.
    QVERIFY_THROWS_EXCEPTION(QraxError, list.LoadLines("Engine"));
}

void TestControlList::strToInt_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("value");
    QTest::newRow("plain") << QByteArray("12") << true << 12;
    QTest::newRow("leading spaces") << QByteArray("  12") << true << 12;
    QTest::newRow("plus") << QByteArray("+7") << true << 7;
    QTest::newRow("minus") << QByteArray("-1") << true << -1;
    QTest::newRow("zero") << QByteArray("0") << true << 0;
    QTest::newRow("hex") << QByteArray("$1F") << true << 31;
    QTest::newRow("hex lower") << QByteArray("$ff") << true << 255;
    // Hex input may fill all 32 bits and is taken as a bit pattern, so $FFFFFFFF is -1, while
    // decimal input above 2147483647 is rejected.
    QTest::newRow("hex all bits") << QByteArray("$FFFFFFFF") << true << -1;
    QTest::newRow("max") << QByteArray("2147483647") << true << 2147483647;
    // Written as a subtraction because 2147483648 does not fit an int, so the minimum cannot be a
    // plain negated int literal.
    QTest::newRow("min") << QByteArray("-2147483648") << true << int(-2147483647 - 1);
    // Only leading spaces are skipped. In this and the other invalid rows the value 0 is a filler
    // that is not compared.
    QTest::newRow("trailing space") << QByteArray("12 ") << false << 0;
    QTest::newRow("empty") << QByteArray("") << false << 0;
    QTest::newRow("sign only") << QByteArray("-") << false << 0;
    QTest::newRow("letters") << QByteArray("12a") << false << 0;
    QTest::newRow("too big") << QByteArray("2147483648") << false << 0;
    QTest::newRow("too small") << QByteArray("-2147483649") << false << 0;
    QTest::newRow("hex too big") << QByteArray("$100000000") << false << 0;
    QTest::newRow("dollar only") << QByteArray("$") << false << 0;
    QTest::newRow("tab") << QByteArray("\t5") << false << 0;
    QTest::newRow("decimal point") << QByteArray("1.5") << false << 0;
}

void TestControlList::strToInt()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, valid);
    QFETCH(int, value);
    try {
        const int parsed = StrToInt(text);
        QVERIFY2(valid, "parsed an invalid number");
        QCOMPARE(parsed, value);
    } catch (const QraxError &e) {
        // An error on a valid row fails here and shows the message; on an invalid row the message
        // must quote the input unchanged, spaces included.
        QVERIFY2(!valid, qPrintable(e.message()));
        QCOMPARE(
            e.message(),
            QStringLiteral("'%1' is not a valid integer value").arg(QString::fromLatin1(text)));
    }
}

void TestControlList::latinCaseFolding()
{
    ControlList list;
    list.setLines({"*\xC9T\xC9", "summer"});
    // The accented letters differ in case too: 0xC9 and 0xE9 are the capital and small form of one
    // letter in code page 1252.
    QCOMPARE(list.ValueOf("*\xE9t\xE9"), QByteArray("summer"));
    // This pair of letters lies 0x10 apart, unlike the usual 0x20, while the two signs below are
    // 0x20 apart and must not match. Folding by a fixed offset would fail one of the two checks.
    QVERIFY(equalsIgnoreCase("\x8A", "\x9A"));
    QVERIFY(!equalsIgnoreCase("\xD7", "\xF7")); // multiplication and division signs
    QCOMPARE(fromCp1252("caf\xE9 \x80"), QStringLiteral("caf\u00E9 \u20AC"));
    QCOMPARE(toCp1252(QStringLiteral("caf\u00E9 \u20AC")), QByteArray("caf\xE9 \x80"));
}

void TestControlList::randomSequence()
{
    ResetRandomSeed();
    QList<int> draws;
    for (int i = 0; i < 6; ++i)
        draws << RandomBelow(120);
    QCOMPARE(draws, (QList<int>{0, 3, 103, 24, 32, 80}));
    ResetRandomSeed();
    // A range of 1 can only give 0, yet it uses up the first draw. The next one is therefore the
    // second of the sequence above, 3.
    RandomBelow(1);
    QCOMPARE(RandomBelow(120), 3); // every draw advances the seed
    QCOMPARE(RandomBelow(0), 0);
}

QTEST_MAIN(TestControlList)
#include "test_controllist.moc"
