#include "app/commandline.h"

#include <QtTest>

using Action = CommandLine::Action;

class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void enterDisc_data();
    void enterDisc();
    void versionIsTheProjects();
};

void TestCommandLine::parse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("disc");
    QTest::addColumn<QString>("error");
    QTest::newRow("nothing: the working directory") << QStringList() << Action::Run << ""
                                                    << "";
    QTest::newRow("a disc") << QStringList{"/media/cdrom"} << Action::Run << "/media/cdrom"
                            << "";
    QTest::newRow("help") << QStringList{"--help"} << Action::Help << ""
                          << "";
    QTest::newRow("version") << QStringList{"--version"} << Action::Version << ""
                             << "";
    QTest::newRow("help after a disc") << QStringList{"disc", "--help"} << Action::Help << ""
                                       << "";
    QTest::newRow("first of help and version")
        << QStringList{"--version", "--help"} << Action::Version << ""
        << "";
    QTest::newRow("unknown long option") << QStringList{"--fullscreen"} << Action::Usage << ""
                                         << "unrecognized option '--fullscreen'";
    QTest::newRow("unknown short option") << QStringList{"-xyz"} << Action::Usage << ""
                                          << "invalid option -- 'x'";
    QTest::newRow("a Qt option is not ours")
        << QStringList{"-platform", "offscreen"} << Action::Usage << ""
        << "invalid option -- 'p'";
    QTest::newRow("two discs") << QStringList{"a", "b"} << Action::Usage << ""
                               << "extra operand 'b'";
    QTest::newRow("folder named like an option after --")
        << QStringList{"--", "--help"} << Action::Run << "--help"
        << "";
    QTest::newRow("a lone dash is a folder") << QStringList{"-"} << Action::Run << "-"
                                             << "";
    QTest::newRow("empty name") << QStringList{""} << Action::Usage << ""
                                << "the disc folder name is empty";
}

void TestCommandLine::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(Action, action);
    QFETCH(QString, disc);
    QFETCH(QString, error);
    const CommandLine command = ParseCommandLine(arguments);
    QCOMPARE(command.action, action);
    if (action == Action::Run) QCOMPARE(command.disc, disc);
    QCOMPARE(command.error, error);
}

void TestCommandLine::enterDisc_data()
{
    QTest::addColumn<QString>("name"); // relative to a scratch folder
    QTest::addColumn<QString>("error");
    QTest::newRow("folder") << "Disc One"
                            << "";
    QTest::newRow("link to a folder") << "link"
                                      << "";
    QTest::newRow("missing") << "nowhere"
                             << "No such file or directory";
    QTest::newRow("file that is no image")
        << "file.iso"
        << "file.iso: not a disc image: no ISO 9660 volume descriptor in sector 16 of 2048-, "
           "2352- or 2336-byte sectors";
    QTest::newRow("inside a file") << "file.iso/x"
                                   << "Not a directory";
}

void TestCommandLine::enterDisc()
{
    QFETCH(QString, name);
    QFETCH(QString, error);
    QTemporaryDir scratch;
    QDir(scratch.path()).mkdir("Disc One");
    QFile::link(scratch.path() + "/Disc One", scratch.path() + "/link");
    QFile iso(scratch.path() + "/file.iso");
    QVERIFY(iso.open(QIODevice::WriteOnly));
    iso.close();

    const QString before = QDir::currentPath();
    const QString disc = scratch.path() + QLatin1Char('/') + name;
    const QString result = EnterDisc(disc);
    const QString after = QDir::currentPath();
    QDir::setCurrent(before);
    if (error.isEmpty()) {
        QCOMPARE(result, QString());
        QCOMPARE(QFileInfo(after).canonicalFilePath(), QFileInfo(disc).canonicalFilePath());
    } else {
        // A file is read as an image, whose refusal names the file.
        QCOMPARE(result,
                 error.startsWith(name + QLatin1Char(':'))
                     ? error
                     : QStringLiteral("cannot use '%1' as the disc folder: %2").arg(disc, error));
        QCOMPARE(after, before);
    }
}

void TestCommandLine::versionIsTheProjects()
{
    QCOMPARE(VersionText(), QStringLiteral("qrax (QRAX: The Disc) 2.99\n"));
    QVERIFY(HelpText().startsWith("Usage: qrax [DISC]\n"));
}

QTEST_MAIN(TestCommandLine)
#include "test_commandline.moc"
