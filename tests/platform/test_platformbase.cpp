#include "common/testutil.h"
#include "platform/application.h"
#include "platform/discpath.h"
#include "platform/errorreporter.h"
#include "platform/errors.h"

#include <QtTest>

class TestPlatformBase : public QObject {
    Q_OBJECT
private slots:
    void resolveIgnoresCase_data();
    void resolveIgnoresCase();
    void exactMatchComesFirst();
    void readOnlyUpperCaseDisc();
    void errorBoxText_data();
    void errorBoxText();
    void guardedHandlerReportsOnce();
    void errorInTimerHandlerIsReportedAndLoopGoesOn();
};

void TestPlatformBase::resolveIgnoresCase_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("exists");
    QTest::newRow("as written") << "Engine/Control/Ctr.txt" << true;
    QTest::newRow("backslashes") << "Engine\\Control\\Ctr.txt" << true;
    QTest::newRow("lower case") << "engine/control/ctr.txt" << true;
    QTest::newRow("mixed separators") << "ENGINE\\control/CTR.TXT" << true;
    QTest::newRow("doubled separator") << "Engine\\\\Control\\Ctr.txt" << true;
    QTest::newRow("missing file") << "Engine/Control/Nope.txt" << false;
    QTest::newRow("missing folder") << "Engine/Nope/Ctr.txt" << false;
    QTest::newRow("folder is no file") << "engine/control" << false;
}

void TestPlatformBase::resolveIgnoresCase()
{
    QFETCH(QString, name);
    QFETCH(bool, exists);
    FixtureDisc disc;
    disc.write("Engine/Control/Ctr.txt", "x");
    QCOMPARE(DiscPath::fileExists(name), exists);
    if (exists) QCOMPARE(DiscPath::resolve(name), QStringLiteral("Engine/Control/Ctr.txt"));
}

void TestPlatformBase::exactMatchComesFirst()
{
    FixtureDisc disc;
    disc.write("data/File.txt", "upper");
    disc.write("data/file.txt", "lower");
    QCOMPARE(DiscPath::resolve("data/file.txt"), QStringLiteral("data/file.txt"));
    QCOMPARE(DiscPath::resolve("data/File.txt"), QStringLiteral("data/File.txt"));
    QVERIFY(DiscPath::fileExists("DATA/FILE.TXT"));
    // A file added after the folder was listed is still found.
    QVERIFY(!DiscPath::fileExists("data/new.txt"));
    disc.write("data/NEW.TXT", "n");
    QVERIFY(DiscPath::fileExists("data/new.txt"));
}

void TestPlatformBase::readOnlyUpperCaseDisc()
{
    FixtureDisc disc;
    disc.write("DATABASE/CONTROL/FEATUR0.TXT", "*FeatureTitle\r\nRacer\r\n");
    QFile::setPermissions(disc.path() + "/DATABASE/CONTROL", QFile::ReadOwner | QFile::ExeOwner);
    QVERIFY(DiscPath::fileExists("database/control/featur0.txt"));
    QVERIFY(DiscPath::fileExists("Database\\Control\\featur0.txt"));
    QFile::setPermissions(disc.path() + "/DATABASE/CONTROL",
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void TestPlatformBase::errorBoxText_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << "Cannot open file x.txt"
                            << "Cannot open file x.txt.";
    QTest::newRow("closing bracket sorts before the dot") << "List index out of bounds (3)"
                                                          << "List index out of bounds (3)";
    QTest::newRow("quote sorts before the dot") << "'x' is not a valid integer value"
                                                << "'x' is not a valid integer value.";
    QTest::newRow("ends with quote") << "bad 'x'"
                                     << "bad 'x'";
    QTest::newRow("ends with dot") << "Resource not found."
                                   << "Resource not found.";
    QTest::newRow("ends with slash") << "path a/"
                                     << "path a/.";
    QTest::newRow("ends with digit") << "code 5"
                                     << "code 5.";
    QTest::newRow("ends with comma") << "a,"
                                     << "a,";
    QTest::newRow("empty") << ""
                           << "";
}

void TestPlatformBase::errorBoxText()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(::errorBoxText(message), shown);
}

void TestPlatformBase::guardedHandlerReportsOnce()
{
    RecordingReporter reporter;
    bool after = false;
    const bool ok = RunGuarded([&] {
        raiseCannotOpen("Engine\\Control\\Ctr.txt");
        after = true;
    });
    QVERIFY(!ok);
    QVERIFY(!after);
    QCOMPARE(reporter.messages, QStringList{"Cannot open file Engine\\Control\\Ctr.txt."});
    QVERIFY(RunGuarded([] {}));
    QCOMPARE(reporter.messages.size(), 1);
}

void TestPlatformBase::errorInTimerHandlerIsReportedAndLoopGoesOn()
{
    RecordingReporter reporter;
    QTimer failing, later;
    failing.setSingleShot(true);
    later.setSingleShot(true);
    connect(&failing, &QTimer::timeout, [] { raiseListIndex(7); });
    bool laterRan = false;
    connect(&later, &QTimer::timeout, [&] { laterRan = true; });
    failing.start(0);
    later.start(20);
    QTRY_VERIFY(laterRan);
    QCOMPARE(reporter.messages, QStringList{"List index out of bounds (7)"});
}

int main(int argc, char **argv)
{
    QraxApplication app(argc, argv);
    TestPlatformBase test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_platformbase.moc"
