// SPDX-License-Identifier: GPL-2.0-or-later
// Cue sheets: what a sheet of many commands, files and tracks reads as, and
// the line every error names.
#include "platform/disc/cuesheet.h"

#include <QtTest>

// Qt Test runs each slot once for every row that its _data twin adds, so a new case for the parser
// is a new row and needs no new code.
class TestCueSheet : public QObject {
    Q_OBJECT
private slots:
    void readsFilesTracksAndIndexes_data();
    void readsFilesTracksAndIndexes();
    void errorsNameTheLine_data();
    void errorsNameTheLine();
};

// The same sheet is read with both line endings, so a CR LF pair has to count as one line and
// leave no CR on a name, type or mode.
void TestCueSheet::readsFilesTracksAndIndexes_data()
{
    QTest::addColumn<QByteArray>("newline");
    QTest::newRow("LF") << QByteArray("\n");
    QTest::newRow("CR LF") << QByteArray("\r\n");
}

void TestCueSheet::readsFilesTracksAndIndexes()
{
    QFETCH(QByteArray, newline);
    // The sheet mixes forms that must read alike: a UTF-8 byte order mark before the first
    // command, commands, types and modes in lower case, indents of spaces or tabs, and an unquoted
    // file name with spaces, where the last word is the type.
    const QList<QByteArray> lines{
        "\xEF\xBB\xBFREM COMMENT \"made by hand\"",
        "CATALOG 1234567890123",
        "PERFORMER \"Someone\"",
        "file \"Disc Image (1).bin\" binary",
        "  TRACK 01 mode2/2352",
        "    FLAGS DCP",
        "    INDEX 00 00:00:00",
        "    INDEX 01 00:02:00",
        "  TRACK 02 AUDIO",
        "    PREGAP 00:02:00",
        "    INDEX 01 61:59:74",
        "FILE my track 3.wav WAVE",
        "\tTRACK 03 CDG",
        "\tINDEX 01 00:00:01",
        "REM SESSION 02",
    };
    const CueParse parse = ParseCueSheet(lines.join(newline) + newline);
    QCOMPARE(parse.error, QString());
    const CueSheet &sheet = parse.sheet;
    QCOMPARE(sheet.files.size(), 2);
    QCOMPARE(sheet.files[0].name, QStringLiteral("Disc Image (1).bin"));
    QCOMPARE(sheet.files[0].type, QByteArray("BINARY"));
    QCOMPARE(sheet.files[1].name, QStringLiteral("my track 3.wav"));
    QCOMPARE(sheet.files[1].type, QByteArray("WAVE"));
    QCOMPARE(sheet.tracks.size(), 3);
    const CueTrack &data = sheet.tracks[0];
    QCOMPARE(data.mode, TrackMode::Mode2_2352);
    QCOMPARE(data.file, 0);
    QCOMPARE(data.index00, 0);
    // Times are counted in frames, 75 to the second, so 00:02:00 is 2 * 75 = 150.
    QCOMPARE(data.index01, 150);
    QCOMPARE(data.line, 5);
    QCOMPARE(sheet.tracks[1].mode, TrackMode::Audio);
    // -1 stands for no INDEX 00; the PREGAP line of this track does not set it.
    QCOMPARE(sheet.tracks[1].index00, -1);
    // This is (3719 * 75) + 74 = 278999 frames: minutes may go past 59, while 59 seconds and 74
    // frames are the highest values of their fields.
    QCOMPARE(sheet.tracks[1].index01, (61 * 60 + 59) * 75 + 74);
    // A mode the reader has no value for is not an error: it becomes Other and its word is kept in
    // modeName.
    QCOMPARE(sheet.tracks[2].mode, TrackMode::Other);
    QCOMPARE(sheet.tracks[2].modeName, QByteArray("CDG"));
    QCOMPARE(sheet.tracks[2].file, 1);
    QCOMPARE(sheet.sessions, 2);
    QCOMPARE(sheet.sessionLine, 15);
}

void TestCueSheet::errorsNameTheLine_data()
{
    QTest::addColumn<QByteArray>("sheet");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("error");
    const QByteArray file = "FILE \"a.bin\" BINARY\n";
    const QByteArray track = "TRACK 01 MODE1/2352\n";
    QTest::newRow("track before file")
        << QByteArray("REM x\nTRACK 01 AUDIO\n") << 2 << "TRACK comes before any FILE";
    QTest::newRow("index before track") << file + "INDEX 01 00:00:00\n"
                                        << 2 << "INDEX comes before any TRACK";
    QTest::newRow("unclosed quote")
        << QByteArray("FILE \"a.bin BINARY\n") << 1 << "a quote is not closed";
    QTest::newRow("file without type")
        << QByteArray("FILE a.bin\n") << 1 << "FILE needs a name and a type";
    QTest::newRow("track number") << file + "TRACK 100 AUDIO\n"
                                  << 2 << "TRACK number is not 1 to 99";
    QTest::newRow("tracks out of order")
        << file + "TRACK 02 AUDIO\nINDEX 01 00:00:00\nTRACK 01 AUDIO\n"
        << 4 << "TRACK 1 comes after TRACK 2";
    QTest::newRow("seconds past 59") << file + track + "INDEX 01 00:60:00\n"
                                     << 3 << "INDEX time \"00:60:00\" is not mm:ss:ff";
    QTest::newRow("frames past 74") << file + track + "INDEX 01 00:00:75\n"
                                    << 3 << "INDEX time \"00:00:75\" is not mm:ss:ff";
    QTest::newRow("time of two fields") << file + track + "INDEX 01 00:00\n"
                                        << 3 << "INDEX time \"00:00\" is not mm:ss:ff";
    QTest::newRow("no index 01 names its track")
        << file + track + "INDEX 00 00:00:00\r\nTRACK 02 AUDIO\r\nINDEX 01 00:03:00\r\n"
        << 2 << "TRACK 1 has no INDEX 01";
    // An error about the sheet as a whole has no command to point at; here it names the last line,
    // 2.
    QTest::newRow("no track") << QByteArray("REM nothing\nFILE a.bin BINARY\n") << 2
                              << "the cue sheet has no TRACK";
}

void TestCueSheet::errorsNameTheLine()
{
    QFETCH(QByteArray, sheet);
    QFETCH(int, line);
    QFETCH(QString, error);
    const CueParse parse = ParseCueSheet(sheet);
    // The text is compared whole, so rewording a parser message means changing its row too.
    QCOMPARE(parse.error, error);
    QCOMPARE(parse.errorLine, line);
}

QTEST_GUILESS_MAIN(TestCueSheet)
#include "test_cuesheet.moc"
