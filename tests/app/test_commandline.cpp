/*
 * Checks how the program's arguments become a command, how the disc folder is entered, and which
 * scale factor Qt is given. A slot ending in _data fills a table of inputs and expected results,
 * and the slot of the same name without the ending runs once for each row. The tests of EnterDisc
 * and ChooseScale change the working directory and the environment, which belong to the whole
 * process. They save the old state, act, note the result and restore before comparing, because a
 * failed comparison returns from the slot at once and would leave the change for later rows.
 */
#include "app/commandline.h"
#include "platform/present/screenscale.h"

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
    void scaleOption_data();
    void scaleOption();
    void defaultScale_data();
    void defaultScale();
    void chosenScale_data();
    void chosenScale();
};

void TestCommandLine::parse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Action>("action");
    // Looked at only on rows that run. Empty there means that no folder was named.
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
    QTest::newRow("unknown long option") << QStringList{"--frobnicate"} << Action::Usage << ""
                                         << "unrecognized option '--frobnicate'";
    // A single dash starts a group of letters, and the refusal names the first bad one, 'x', not
    // the whole word.
    QTest::newRow("unknown short option") << QStringList{"-xyz"} << Action::Usage << ""
                                          << "invalid option -- 'x'";
    // Qt's own single-dash spelling is taken as a group of letters as well, so 'p' is refused and
    // the word after it is not reported as a disc.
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
    // An empty argument is not the same as none: no arguments run in the working directory, an
    // empty one is refused.
    QTest::newRow("empty name") << QStringList{""} << Action::Usage << ""
                                << "the disc folder name is empty";
    QTest::newRow("the shelf") << QStringList{"--scale=2", "--shelf"} << Action::Run << ""
                               << "";
    QTest::newRow("the shelf takes no disc") << QStringList{"--shelf", "x"} << Action::Usage << ""
                                             << "'--shelf' takes no disc: 'x'";
    QTest::newRow("a folder named --shelf")
        << QStringList{"--", "--shelf"} << Action::Run << "--shelf"
        << "";
}

void TestCommandLine::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(Action, action);
    QFETCH(QString, disc);
    QFETCH(QString, error);
    const CommandLine command = ParseCommandLine(arguments);
    QCOMPARE(command.action, action);
    // Other actions leave the disc unchecked: the row "help after a disc" was given one, yet its
    // column is empty.
    if (action == Action::Run) QCOMPARE(command.disc, disc);
    QCOMPARE(command.error, error);
    // The table has no column for the shelf, so it is worked out. With --scale=2 and --shelf the
    // disc is empty and the word is present, giving true; with -- and --shelf the disc is
    // "--shelf", giving false.
    if (action == Action::Run)
        QCOMPARE(command.shelf, disc.isEmpty() && arguments.contains(QStringLiteral("--shelf")));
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
    // The test's file is empty, so it has no sector 16 in any of the three sector sizes and is
    // refused as an image.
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
    // Back to the old directory before any comparison, and before the scratch folder is removed at
    // the end of the slot, so that the process is not left standing in a deleted folder.
    QDir::setCurrent(before);
    if (error.isEmpty()) {
        QCOMPARE(result, QString());
        // Both sides are made canonical, because the current path of a linked folder can be
        // reported as its target, and the temporary folder may itself lie behind a link.
        QCOMPARE(QFileInfo(after).canonicalFilePath(), QFileInfo(disc).canonicalFilePath());
    } else {
        // A file is read as an image, whose refusal names the file.
        QCOMPARE(result,
                 error.startsWith(name + QLatin1Char(':'))
                     ? error
                     : QStringLiteral("cannot use '%1' as the disc folder: %2").arg(disc, error));
        // A refusal must not leave the process somewhere else.
        QCOMPARE(after, before);
    }
}

void TestCommandLine::versionIsTheProjects()
{
    QCOMPARE(VersionText(), QStringLiteral("qrax (QRAX: The Disc) 2.99\n"));
    QVERIFY(HelpText().startsWith("Usage: qrax [--scale N] [--fullscreen] [--shelf | DISC]\n"));
}

void TestCommandLine::scaleOption_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("scale"); // 0: refused
    QTest::addColumn<QString>("error");
    // False on the rows whose --scale value is refused, true on all others, the runs and the other
    // refusals included.
    QTest::addColumn<bool>("hint");
    QTest::addColumn<bool>("fullScreen");
    // Without --scale the command holds 0. The error is empty here, so this 0 is compared, while
    // the 0 of a refused row is not.
    QTest::newRow("none") << QStringList{"disc"} << 0 << "" << true << false;
    QTest::newRow("full screen") << QStringList{"--fullscreen", "disc"} << 0 << "" << true << true;
    QTest::newRow("full screen at 2")
        << QStringList{"disc", "--scale=2", "--fullscreen"} << 2 << "" << true << true;
    QTest::newRow("full screen takes no value")
        << QStringList{"--fullscreen=1"} << 0 << "unrecognized option '--fullscreen=1'" << true
        << false;
    QTest::newRow("separate") << QStringList{"--scale", "2", "disc"} << 2 << "" << true << false;
    QTest::newRow("joined, after the disc")
        << QStringList{"disc", "--scale=4"} << 4 << "" << true << false;
    QTest::newRow("the last wins")
        << QStringList{"--scale=3", "--scale", "1"} << 1 << "" << true << false;
    QTest::newRow("zero") << QStringList{"--scale", "0"} << 0
                          << "invalid scale '0': a whole number from 1 to 4" << false << false;
    QTest::newRow("five") << QStringList{"--scale=5"} << 0
                          << "invalid scale '5': a whole number from 1 to 4" << false << false;
    QTest::newRow("fraction") << QStringList{"--scale", "1.5"} << 0
                              << "invalid scale '1.5': a whole number from 1 to 4" << false
                              << false;
    QTest::newRow("empty") << QStringList{"--scale="} << 0
                           << "invalid scale '': a whole number from 1 to 4" << false << false;
    QTest::newRow("missing") << QStringList{"--scale"} << 0
                             << "option '--scale' requires an argument" << true << false;
    QTest::newRow("after --, a folder") << QStringList{"--", "--scale"} << 0 << "" << true << false;
}

void TestCommandLine::scaleOption()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, scale);
    QFETCH(QString, error);
    QFETCH(bool, hint);
    QFETCH(bool, fullScreen);
    const CommandLine command = ParseCommandLine(arguments);
    QCOMPARE(command.action, error.isEmpty() ? Action::Run : Action::Usage);
    QCOMPARE(command.error, error);
    QCOMPARE(command.hint, hint);
    if (error.isEmpty()) QCOMPARE(command.scale, scale);
    QCOMPARE(command.fullScreen, fullScreen);
}

void TestCommandLine::defaultScale_data()
{
    QTest::addColumn<QRect>("monitor");
    QTest::addColumn<QRect>("available"); // less the desktop's panels
    QTest::addColumn<qreal>("desktopScale");
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<qreal>("fullScreen"); // the scale filling the whole monitor
    const QRect hd(0, 0, 1920, 1080), qhd(0, 0, 2560, 1440), uhd(0, 0, 3840, 2160);
    QTest::newRow("1024x768") << QRect(0, 0, 1024, 768) << QRect(0, 0, 1024, 768) << 1. << 1. << 1.;
    // The rule worked for a window of 639 x 482: 80 % of 1920 x 1080 is 1536 x 864, which holds it
    // 2.4 times across and 1.79 times down, so the smaller, cut to a whole number, gives 1. The
    // whole monitor holds it 2.24 times down, hence 2.
    QTest::newRow("1080p") << hd << hd << 1. << 1. << 2.;
    QTest::newRow("1080p less a panel") << hd << QRect(0, 32, 1920, 1048) << 1. << 1. << 2.;
    QTest::newRow("1440p") << qhd << qhd << 1. << 2. << 2.;
    // 80 % of 1200 is 960, just short of the 964 that a factor of 2 needs, so the panel costs a
    // whole step; full screen counts the monitor's 1440 and keeps 2.
    QTest::newRow("1440p less a tall panel") << qhd << QRect(0, 0, 2560, 1200) << 1. << 1. << 2.;
    QTest::newRow("4K") << uhd << uhd << 1. << 3. << 4.;
    QTest::newRow("4K at the desktop's 2") << uhd << uhd << 2. << 3. << 4.;
    // The fit alone would give 1, which is below the desktop's 1.5, so the desktop's factor is
    // used, though it is not whole.
    QTest::newRow("1080p at the desktop's 1.5") << hd << hd << 1.5 << 1.5 << 2.;
    // 80 % of the height would allow 7; both results are capped at 4, the largest value --scale
    // takes.
    QTest::newRow("8K stops at 4")
        << QRect(0, 0, 7680, 4320) << QRect(0, 0, 7680, 4320) << 1. << 4. << 4.;
    // Here the width decides: 1152 / 639 is 1.8, and 1440 / 639 is 2.25.
    QTest::newRow("a portrait 1440p")
        << QRect(0, 0, 1440, 2560) << QRect(0, 0, 1440, 2560) << 1. << 1. << 2.;
}

// The whole factor at which the main window fits within 80 % of the
// screen (full screen: the whole monitor, panels and all), never below the
// desktop's own.
void TestCommandLine::defaultScale()
{
    QFETCH(QRect, monitor);
    QFETCH(QRect, available);
    QFETCH(qreal, desktopScale);
    QFETCH(qreal, scale);
    QFETCH(qreal, fullScreen);
    const ScreenFacts screen{monitor, available, desktopScale};
    QCOMPARE(DefaultScale(screen, QSize(639, 482)), scale);
    QCOMPARE(DefaultScale(screen, QSize(639, 482), true), fullScreen);
}

void TestCommandLine::chosenScale_data()
{
    QTest::addColumn<QByteArray>("platform"); // QT_QPA_PLATFORM
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QByteArray>("users"); // QT_SCALE_FACTOR set before
    QTest::addColumn<int>("requested");
    QTest::addColumn<QByteArray>("factor"); // QT_SCALE_FACTOR after; empty: unset
    // No X server answers on display 65000.
    QTest::newRow("offscreen, nothing asked: no factor")
        << QByteArray("offscreen") << QByteArray(":1") << QByteArray() << 0 << QByteArray();
    QTest::newRow("offscreen, --scale 3")
        << QByteArray("offscreen") << QByteArray(":1") << QByteArray() << 3 << QByteArray("3");
    QTest::newRow("Wayland chosen, --scale 2")
        << QByteArray("wayland") << QByteArray(":1") << QByteArray() << 2 << QByteArray("2");
    // With nothing asked and no screen to measure, the variable is left unset, which Qt treats as
    // a factor of 1.
    QTest::newRow("no X server: 1")
        << QByteArray() << QByteArray(":65000") << QByteArray() << 0 << QByteArray();
    QTest::newRow("no X server, --scale 2")
        << QByteArray() << QByteArray(":65000") << QByteArray() << 2 << QByteArray("2");
    // A factor set beforehand is kept only while no scale is requested; the next row shows a
    // request replacing it.
    QTest::newRow("the user's factor stays")
        << QByteArray() << QByteArray(":65000") << QByteArray("1.5") << 0 << QByteArray("1.5");
    QTest::newRow("--scale wins over the user's factor")
        << QByteArray("xcb") << QByteArray(":65000") << QByteArray("1.5") << 4 << QByteArray("4");
}

// Which factor reaches Qt, by platform, display and the user's own setting.
void TestCommandLine::chosenScale()
{
    QFETCH(QByteArray, platform);
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, users);
    QFETCH(int, requested);
    QFETCH(QByteArray, factor);
    const QList<QByteArray> names{"QT_QPA_PLATFORM", "DISPLAY", "QT_SCALE_FACTOR",
                                  "QT_SCREEN_SCALE_FACTORS"};
    QList<std::optional<QByteArray>> saved;
    for (const QByteArray &name : names)
        saved << (qEnvironmentVariableIsSet(name.constData())
                      ? std::optional<QByteArray>(qgetenv(name.constData()))
                      : std::nullopt);
    // An empty value removes the variable instead of setting it to nothing, which is what lets an
    // empty column stand for unset.
    const auto set = [](const char *name, const QByteArray &value) {
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    };
    set("QT_QPA_PLATFORM", platform);
    set("DISPLAY", display);
    set("QT_SCALE_FACTOR", users);
    // Cleared so that a setting of the machine running the test cannot take part.
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    ChooseScale(requested, QSize(639, 482));
    // Read before the old values go back. An unset variable reads as empty, matching the rows that
    // expect no factor.
    const QByteArray chosen = qgetenv("QT_SCALE_FACTOR");
    for (qsizetype i = 0; i < names.size(); ++i)
        set(names[i].constData(), saved[i].value_or(QByteArray()));
    QCOMPARE(chosen, factor);
}

QTEST_MAIN(TestCommandLine)
#include "test_commandline.moc"
