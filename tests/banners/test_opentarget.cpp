/*
 * Tests how OpenTarget treats a banner's target text: as an address to open, or as a program or
 * document below Exes. The dispatch tests put a RecordingShell in place and compare the calls it
 * notes. The others use a DesktopUnderTest on a fixture disc, where programs really start but the
 * default handler only collects addresses, so both the start and the fallback to the handler can
 * be seen.
 */
#include "banners/opentarget.h"
#include "common/recordingshell.h"
#include "common/testutil.h"
#include "platform/desktop/shell.h"

#include <QtTest>

namespace {

// The desktop shell with its default handler recorded instead of called;
// programs really start.
class DesktopUnderTest : public DesktopShell {
public:
    // Puts itself in as the current shell and keeps the one it replaces. m_old is declared after
    // `opened`, so the list already exists when this happens.
    DesktopUnderTest() : m_old(SetShell(this)) {}
    ~DesktopUnderTest() override { SetShell(m_old); }
    QList<QUrl> opened;

protected:
    // The callback is dropped without a call, so the caller hears nothing about how the opening
    // went.
    void startOpener(const QString &argument, std::function<void(bool)>) override
    {
        opened << QUrl(argument);
    }

private:
    Shell *m_old;
};

// A program that records its argument count and working directory in the
// file "ran" of its working directory.
const QByteArray kMarkerScript = "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$PWD\" > ran\n";

// The permissions are set after the write, on the file that then exists. The owner's run bit is
// what makes it a candidate for starting.
void writeExecutable(const FixtureDisc &disc, const QString &name, const QByteArray &bytes)
{
    disc.write(name, bytes);
    QFile::setPermissions(disc.path() + QLatin1Char('/') + name,
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

class TestOpenTarget : public QObject {
    Q_OBJECT
private slots:
    void dispatch_data();
    void dispatch();
    void metacharactersRunOnlyTheNamedFile();
    void defaultHandler_data();
    void defaultHandler();
};

// The rows mark the edge between opening and running. An address needs a lower-case h with ://
// from the fifth character, or ftp:/ with even a single slash, and six characters are too few.
// Other text is run below Exes just as it stands, leading space included, and an empty text does
// nothing.
void TestOpenTarget::dispatch_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("calls");
    const auto open = [](const QString &t) { return QStringList{"open " + t}; };
    const auto run = [](const QString &t) { return QStringList{"run Exes/" + t}; };

    QTest::newRow("empty") << QByteArray() << QStringList();
    QTest::newRow("web address") << QByteArray("http://www.magazine.example/")
                                 << open("http://www.magazine.example/");
    QTest::newRow("upper-case first letter")
        << QByteArray("Http://www.magazine.example/") << run("Http://www.magazine.example/");
    QTest::newRow("five-letter scheme")
        << QByteArray("https://www.magazine.example/") << run("https://www.magazine.example/");
    QTest::newRow("any four letters after h") << QByteArray("hxyz://a") << open("hxyz://a");
    QTest::newRow("one slash") << QByteArray("http:/x.example") << run("http:/x.example");
    QTest::newRow("scheme alone, six characters") << QByteArray("http:/") << run("http:/");
    QTest::newRow("file transfer") << QByteArray("ftp://ftp.magazine.example/patches/")
                                   << open("ftp://ftp.magazine.example/patches/");
    QTest::newRow("file transfer, one slash") << QByteArray("ftp:/pub") << open("ftp:/pub");
    QTest::newRow("file transfer, upper case")
        << QByteArray("FTP://ftp.example/") << run("FTP://ftp.example/");
    QTest::newRow("file transfer, six characters") << QByteArray("ftp://") << run("ftp://");
    QTest::newRow("six-character name") << QByteArray("setup1") << run("setup1");
    QTest::newRow("one character") << QByteArray("h") << run("h");
    QTest::newRow("program path") << QByteArray("DEMO\\SETUP.EXE") << run("DEMO\\SETUP.EXE");
    QTest::newRow("other scheme") << QByteArray("mailto:ed@magazine.example")
                                  << run("mailto:ed@magazine.example");
    QTest::newRow("leading space") << QByteArray(" http://x.example/") << run(" http://x.example/");
    // This name is 136 characters and the address below 128, and both must come through whole.
    const QByteArray longName = "Demos/" + QByteArray(120, 'x') + "/setup.exe";
    QTest::newRow("longer than 79 characters") << longName << run(QString::fromLatin1(longName));
    const QByteArray longAddress = "http://www.magazine.example/" + QByteArray(100, 'a');
    QTest::newRow("long address") << longAddress << open(QString::fromLatin1(longAddress));
    // The byte 80 is the euro sign in windows-1252 but a control character in Latin-1, so this row
    // tells the two decodings apart.
    QTest::newRow("windows-1252 name")
        << QByteArray("Caf\xe9 \x80.exe") << run(QStringLiteral(u"Café €.exe"));
}

void TestOpenTarget::dispatch()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, calls);
    RecordingShell shell;
    OpenTarget(text);
    QCOMPARE(shell.calls, calls);
}

void TestOpenTarget::metacharactersRunOnlyTheNamedFile()
{
    FixtureDisc disc;
    DesktopUnderTest shell;
    // A shell given this text would create files named a to e. Passed on as a plain name, it is
    // just one oddly named file.
    const QByteArray name =
        "Run Me; touch a & $(touch b) `touch c` | touch d > e < f 'g' \"h\" * ?";
    // Written with other letter case than the target names it.
    writeExecutable(disc, QStringLiteral("exes/") + QString::fromLatin1(name.toLower()),
                    kMarkerScript);

    OpenTarget(name);
    // The script's redirection creates the file empty before printf fills it, so the test waits
    // for content and not merely for the file.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(disc.path() + "/ran").size() > 0, 20000);
    QFile marker(disc.path() + "/ran");
    QVERIFY(marker.open(QIODevice::ReadOnly));
    // No arguments; the working directory is the disc's.
    QCOMPARE(QString::fromUtf8(marker.readAll()), "0|" + QDir::current().canonicalPath());
    QVERIFY(shell.opened.isEmpty());
    // The working directory is the disc, so a file made by one of the touch commands would be
    // listed here beside "ran".
    const QStringList files = QDir(disc.path()).entryList(QDir::Files);
    QCOMPARE(files, QStringList{"ran"});
}

void TestOpenTarget::defaultHandler_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("executable");
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QString>("opened");
    // The target's letter case differs from the disc's, and the handler must be given the name as
    // it is on the disc. The missing file has no such name, so it keeps the target's spelling.
    QTest::newRow("document") << "Exes/ReadMe.txt" << QByteArray("text") << false
                              << QByteArray("readme.txt") << "Exes/ReadMe.txt";
    QTest::newRow("missing file") << QString() << QByteArray() << false << QByteArray("nothere.exe")
                                  << "Exes/nothere.exe";
    // The run bit is set but the content is no program, so it must end up with the default
    // handler.
    QTest::newRow("run bit on no program") << "Exes/SETUP.EXE" << QByteArray("garbage, no header")
                                           << true << QByteArray("setup.exe") << "Exes/SETUP.EXE";
    // Writing a file inside it is what creates the folder that the target names.
    QTest::newRow("folder") << "Exes/Demos/x" << QByteArray("x") << true << QByteArray("demos")
                            << "Exes/Demos";
}

void TestOpenTarget::defaultHandler()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, executable);
    QFETCH(QByteArray, target);
    QFETCH(QString, opened);
    FixtureDisc disc;
    DesktopUnderTest shell;
    if (executable)
        writeExecutable(disc, file, bytes);
    else if (!file.isEmpty())
        disc.write(file, bytes);

    OpenTarget(target);
    // Comparing the whole list also proves that the handler was asked exactly once.
    QCOMPARE(shell.opened,
             QList<QUrl>{QUrl::fromLocalFile(QDir::current().absoluteFilePath(opened))});
}

QTEST_MAIN(TestOpenTarget)
#include "test_opentarget.moc"
