/*
 * Checks how the settings file and the feature files of a disc become two switches, a feature
 * count and five section lists. The slots lay out a small disc with FixtureDisc, run load() on it
 * and compare the returned Loaded with what they expect, error texts included. The disc and the
 * configuration folder are found through process-wide state, the working directory and
 * XDG_CONFIG_HOME, so both must be set before load() is called. The table-driven slots pair a
 * _data method with the slot that runs once per row.
 */
#include "common/recordingreporter.h"
#include "common/testutil.h"
#include "data/catalogue.h"
#include "data/settings.h"

#include <QtTest>

namespace {
// A feature file's text.
QByteArray featureText(const QByteArray &title, const QMap<QByteArray, QByteArray> &values,
                       const Lines &extra = {})
{
    // The text ends in CR LF, so a row can append a bare key and have it stand as a line of its
    // own.
    return crlfText(featureFile(title, values, extra));
}

// The defaults matter: when loading stops early, a switch that was never reached is still
// compared, and the error rows expect false.
struct Loaded {
    QStringList errors;
    int featureCount = 0;
    bool musicOff = false;
    bool useGrid = false;
    // Zero-based here, so sections[0] is section 1. The entry letters in order are D, U, P, S, X.
    QList<Lines> sections; // sections 1..5
};

// Runs the two loading steps of the disc in the working directory the way
// start-up does: the settings, then the catalogue; the first error ends them.
Loaded load()
{
    // Must exist before the guarded steps run, since it catches the messages only while it is
    // installed.
    RecordingReporter reporter;
    Settings settings;
    Catalogue catalogue;
    Loaded result;
    // Settings and catalogue are declared outside the lambda so that they can still be read after
    // an error has cut the steps short; entries added before the error then show up in the result.
    RunGuarded([&] {
        settings.load(result.musicOff);
        catalogue.BuildCatalogue(settings.FeatureCount);
    });
    result.errors = reporter.messages;
    result.featureCount = settings.FeatureCount;
    result.useGrid = settings.useGrid();
    for (int k = 1; k <= 5; ++k)
        result.sections << catalogue.section(k).lines();
    return result;
}

// Points XDG_CONFIG_HOME at a folder while it lives. Guards may nest, provided they end in reverse
// order, because each puts back the value it found.
class ConfigHome {
public:
    explicit ConfigHome(const QString &path) : m_old(qgetenv("XDG_CONFIG_HOME"))
    {
        qputenv("XDG_CONFIG_HOME", path.toLocal8Bit());
    }
    ~ConfigHome() { qputenv("XDG_CONFIG_HOME", m_old); }

private:
    QByteArray m_old;
};
} // namespace

class TestDiscData : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each slot and each data row. The empty folder keeps the settings
    // override of whoever runs the tests from deciding the results.
    void init() { m_home.reset(new ConfigHome(m_empty.path())); }
    // The guard has to go before the next init(): reset() there builds the new guard first, and an
    // old one ending after it would undo its setting.
    void cleanup() { m_home.reset(); }
    void switches_data();
    void switches();
    void overrideFileWins();
    void featureCount_data();
    void featureCount();
    void sectionRules_data();
    void sectionRules();
    void twoDigitNumbersAndTitles();
    void missingFeatureFileKeepsEarlierEntries();

private:
    QTemporaryDir m_empty;
    std::unique_ptr<ConfigHome> m_home;
};

// Only the exact word "yes" switches something on, while keys match in any letter case. musicOff
// is the inverse of its value: "yes" gives false.
void TestDiscData::switches_data()
{
    QTest::addColumn<Lines>("settings");
    QTest::addColumn<bool>("musicOff");
    QTest::addColumn<bool>("useGrid");
    QTest::addColumn<QString>("error");
    QTest::newRow("both yes") << Lines{"*CDMUSIC", "yes", "*USEGRID", "yes"} << false << true << "";
    QTest::newRow("other words") << Lines{"*CDMUSIC", "no", "*USEGRID", "on"} << true << false
                                 << "";
    QTest::newRow("capital Yes") << Lines{"*CDMUSIC", "Yes", "*USEGRID", "YES"} << true << false
                                 << "";
    QTest::newRow("trailing space")
        << Lines{"*CDMUSIC", "yes ", "*USEGRID", "yes "} << true << false << "";
    QTest::newRow("keys any case")
        << Lines{"*cdmusic", "yes", "*UseGrid", "yes"} << false << true << "";
    QTest::newRow("missing keys read the first line")
        << Lines{"yes", "*OTHER", "x"} << false << true << "";
    QTest::newRow("missing keys, first line not yes")
        << Lines{"*OTHER", "yes"} << true << false << "";
    QTest::newRow("key on the last line")
        << Lines{"*CDMUSIC", "yes", "*USEGRID"} << false << false << "List index out of bounds (3)";
    QTest::newRow("empty settings file")
        << Lines{} << false << false << "List index out of bounds (0)";
}

void TestDiscData::switches()
{
    QFETCH(Lines, settings);
    QFETCH(bool, musicOff);
    QFETCH(bool, useGrid);
    QFETCH(QString, error);
    FixtureDisc disc;
    disc.writeLines("Engine/Control/Default.txt", settings);
    // A count of 0 means no feature files are needed, so an error can only come from the settings.
    disc.writeLines("Engine/Control/Ctr.txt", {"*spritecount", "0"});
    const Loaded loaded = load();
    QCOMPARE(loaded.errors, error.isEmpty() ? QStringList{} : QStringList{error});
    QCOMPARE(loaded.musicOff, musicOff);
    QCOMPARE(loaded.useGrid, useGrid);
}

void TestDiscData::overrideFileWins()
{
    FixtureDisc disc;
    disc.writeLines("Engine/Control/Ctr.txt", {"*spritecount", "0"});
    // No settings file at all: the disc's default is missing.
    Loaded loaded = load();
    QCOMPARE(loaded.errors, QStringList{"Cannot open file Engine\\Control\\Default.txt."});
    QVERIFY(!loaded.musicOff);

    // The user's override is read although the disc has none.
    QTemporaryDir home;
    // Replaces the folder set by init() until this slot returns, which is before cleanup() ends
    // the outer guard.
    ConfigHome config(home.path());
    QDir().mkpath(home.path() + "/qrax");
    QFile f(home.path() + "/qrax/qrax.tmp");
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("*CDMUSIC\r\nno\r\n*USEGRID\r\nyes\r\n");
    // Closing flushes the buffered text to disk; load() reads the file by its path and could
    // otherwise find it empty.
    f.close();
    loaded = load();
    QCOMPARE(loaded.errors, QStringList{});
    QVERIFY(loaded.musicOff);
    QVERIFY(loaded.useGrid);

    // With the disc's default present, the override still wins.
    disc.writeLines("Engine/Control/Default.txt", {"*CDMUSIC", "yes", "*USEGRID", "no"});
    loaded = load();
    QVERIFY(loaded.musicOff);
    QVERIFY(loaded.useGrid);
}

// The count is held to 0..27: -4 becomes 0 and 40 becomes 27. Text that is not wholly a number,
// even by one trailing space, is an error and leaves 0.
void TestDiscData::featureCount_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("error");
    QTest::newRow("zero") << QByteArray("0") << 0 << "";
    QTest::newRow("negative") << QByteArray("-4") << 0 << "";
    QTest::newRow("above the table") << QByteArray("40") << 27 << "";
    QTest::newRow("not a number") << QByteArray("many") << 0
                                  << "'many' is not a valid integer value.";
    QTest::newRow("trailing space")
        << QByteArray("2 ") << 0 << "'2 ' is not a valid integer value.";
}

void TestDiscData::featureCount()
{
    QFETCH(QByteArray, value);
    QFETCH(int, count);
    QFETCH(QString, error);
    FixtureDisc disc;
    disc.writeLines("Engine/Control/Default.txt", {"*CDMUSIC", "yes", "*USEGRID", "yes"});
    disc.writeLines("Engine/Control/Ctr.txt", {"*spritecount", value});
    // Files 0 to 26 exist for every row. Were 40 not cut to 27, featur27.txt would be asked for
    // and its absence reported.
    for (int n = 0; n < 27; ++n)
        disc.write(QStringLiteral("Database/Control/featur%1.txt").arg(n), featureText("F", {}));
    const Loaded loaded = load();
    QCOMPARE(loaded.errors, error.isEmpty() ? QStringList{} : QStringList{error});
    QCOMPARE(loaded.featureCount, count);
}

// D needs a demo, U patches or tools, S a strategy picture, X maps or an AV movie. P needs a
// picture without a demo, unless *NOTPREVIEW or *PreviewMe decides it.
void TestDiscData::sectionRules_data()
{
    using Values = QMap<QByteArray, QByteArray>;
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("sections"); // which of D U P S X list the feature
    QTest::newRow("nothing offered") << featureText("T", {}) << QByteArray("");
    QTest::newRow("demo with picture is no preview")
        << featureText("T", Values{{"*Demo Path", "Setup,S.EXE"}, {"*FeatureImage", "a.bmp"}})
        << QByteArray("D");
    QTest::newRow("picture without demo is a preview")
        << featureText("T", Values{{"*FeatureImage", "a.bmp"}}) << QByteArray("P");
    QTest::newRow("not a preview")
        << featureText("T", Values{{"*FeatureImage", "a.bmp"}}, {"*NOTPREVIEW"}) << QByteArray("");
    QTest::newRow("previewme beats notpreview")
        << featureText("T", Values{{"*Demo Path", "x"}}, {"*notpreview", "*PreviewMe"})
        << QByteArray("DP");
    QTest::newRow("patches only") << featureText("T", Values{{"*Patches Path", "p"}})
                                  << QByteArray("U");
    QTest::newRow("tools only") << featureText("T", Values{{"*Tools Path", "t"}})
                                << QByteArray("U");
    QTest::newRow("patches and tools listed once")
        << featureText("T", Values{{"*Patches Path", "p"}, {"*Tools Path", "t"}})
        << QByteArray("U");
    QTest::newRow("strategy") << featureText("T", Values{{"*StrategyGif", "s"}}) << QByteArray("S");
    QTest::newRow("maps only") << featureText("T", Values{{"*MapsGif", "m"}}) << QByteArray("X");
    QTest::newRow("av movie") << featureText("T", Values{{"*AVMoviePath", "m.avi"}})
                              << QByteArray("X");
    QTest::newRow("interview alone lists nothing")
        << featureText("T", Values{{"*InterviewMoviePath", "i.avi"}}) << QByteArray("");
    // No P although there is a picture, because the demo rules the preview out.
    QTest::newRow("everything") << featureText("T", Values{{"*Demo Path", "d"},
                                                           {"*Patches Path", "p"},
                                                           {"*StrategyGif", "s"},
                                                           {"*MapsGif", "m"},
                                                           {"*FeatureImage", "a.bmp"}})
                                << QByteArray("DUSX");
    QTest::newRow("none in other case is a value")
        << featureText("T", Values{{"*Demo Path", "*none"}}) << QByteArray("D");
    // Each missing key reads the first line, "*FeatureTitle", which is not "*NONE" and so counts
    // as offered. The demo gained that way keeps P out.
    QTest::newRow("missing valued keys read the first line")
        << QByteArray("*FeatureTitle\r\nT\r\n") << QByteArray("DUSX");
    QTest::newRow("valueless key on the last line is empty, not none")
        << QByteArray(featureText("T", {}) + "*Demo Path") << QByteArray("");
}

void TestDiscData::sectionRules()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, sections);
    FixtureDisc disc;
    disc.writeLines("Engine/Control/Default.txt", {"*CDMUSIC", "yes", "*USEGRID", "yes"});
    disc.writeLines("Engine/Control/Ctr.txt", {"*spritecount", "1"});
    // Found despite the capitals; other slots write the same path in mixed or lower case.
    disc.write("DATABASE/CONTROL/FEATUR0.TXT", file);
    const Loaded loaded = load();
    QCOMPARE(loaded.errors, QStringList{});
    // The letter at position k belongs to section k + 1 and starts its entries.
    const QByteArray kinds = "DUPSX";
    for (int k = 0; k < 5; ++k) {
        const char kind = kinds[k];
        const QByteArray title = file.startsWith("*FeatureTitle\r\nT") ? "T" : "";
        // An entry is the letter, the two-digit feature number and the title, so feature 0 titled
        // T with a demo gives "D00T".
        const Lines expected =
            sections.contains(kind) ? Lines{QByteArray(1, kind) + "00" + title} : Lines{};
        QCOMPARE(loaded.sections[k], expected);
    }
}

// Strategy is offered by features 0, 3, 6, 9 and 10. Feature 9 shows that the number stays two
// digits before a title starting with a digit, and that the trailing space and the byte E9 are
// kept.
void TestDiscData::twoDigitNumbersAndTitles()
{
    FixtureDisc disc;
    disc.writeLines("Engine/Control/Default.txt", {"*CDMUSIC", "yes", "*USEGRID", "yes"});
    disc.writeLines("Engine/Control/Ctr.txt", {"*spritecount", "12"});
    for (int n = 0; n < 12; ++n)
        disc.writeLines(QStringLiteral("database/control/featur%1.txt").arg(n),
                        featureFile(n == 9 ? "3D Caf\xE9 Racer " : "T" + QByteArray::number(n),
                                    {{"*StrategyGif", n % 3 == 0 || n == 10 ? "s" : "*NONE"}}));
    const Loaded loaded = load();
    QCOMPARE(loaded.errors, QStringList{});
    QCOMPARE(loaded.sections[3],
             (Lines{"S00T0", "S03T3", "S06T6", "S093D Caf\xE9 Racer ", "S10T10"}));
    QCOMPARE(loaded.sections[0].size(), 0);
}

// Feature 2 has no file, so the catalogue stops there: 0 and 1 stay listed, and 3 is not reached
// although its file exists.
void TestDiscData::missingFeatureFileKeepsEarlierEntries()
{
    FixtureDisc disc;
    disc.writeLines("Engine/Control/Default.txt", {"*CDMUSIC", "yes", "*USEGRID", "yes"});
    disc.writeLines("Engine/Control/Ctr.txt", {"*spritecount", "4"});
    for (int n : {0, 1, 3})
        disc.write(QStringLiteral("Database/Control/featur%1.txt").arg(n),
                   featureText("F" + QByteArray::number(n), {{"*Demo Path", "d"}}));
    const Loaded loaded = load();
    QCOMPARE(loaded.errors, QStringList{"Cannot open file database/control/featur2.txt."});
    QCOMPARE(loaded.sections[0], (Lines{"D00F0", "D01F1"}));
}

// The exit code is what qExec returns, the number of failed tests, so 0 means success.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TestDiscData test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_discdata.moc"
