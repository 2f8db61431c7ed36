#include "common/testutil.h"
#include "platform/desktop/shell.h"

#include <QtTest>
#include <functional>

namespace {

// The desktop shell with a recording opener: the test decides when and how
// each opener ends.
class FakeOpenerShell : public DesktopShell {
public:
    QStringList arguments;
    QList<std::function<void(bool)>> pending;

protected:
    void startOpener(const QString &argument, std::function<void(bool)> ended) override
    {
        arguments << argument;
        pending << std::move(ended);
    }
};

// A stand-in for xdg-open first on PATH: records its arguments (their count,
// then each on a line) and exits with the given status.
class OpenerOnPath {
public:
    explicit OpenerOnPath(int exitCode) : m_oldPath(qgetenv("PATH"))
    {
        if (exitCode >= 0) {
            const QString script = m_bin.path() + QStringLiteral("/xdg-open");
            QFile f(script);
            if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(script));
            f.write("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$QRAX_OPENER_LOG\"\nexit " +
                    QByteArray::number(exitCode) + "\n");
            f.close();
            f.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
        }
        // Nothing else on PATH: without the script there is no opener at all.
        qputenv("PATH", QFile::encodeName(m_bin.path()));
        qputenv("QRAX_OPENER_LOG", QFile::encodeName(log()));
    }
    ~OpenerOnPath()
    {
        qputenv("PATH", m_oldPath);
        qunsetenv("QRAX_OPENER_LOG");
    }
    QString log() const { return m_bin.path() + QStringLiteral("/log"); }
    QStringList calls() const
    {
        QFile f(log());
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    QTemporaryDir m_bin;
    QByteArray m_oldPath;
};

int openersRunning()
{
    return int(QCoreApplication::instance()->findChildren<QProcess *>().size());
}

} // namespace

class TestShell : public QObject {
    Q_OBJECT
private slots:
    void reportsWhatTheOpenerCouldNotOpen_data();
    void reportsWhatTheOpenerCouldNotOpen();
    void readsTheOpenersExitStatusLater_data();
    void readsTheOpenersExitStatusLater();
};

void TestShell::reportsWhatTheOpenerCouldNotOpen_data()
{
    QTest::addColumn<QString>("file");    // written on the disc ("" for none)
    QTest::addColumn<bool>("executable"); // with the execute bit set
    QTest::addColumn<QString>("target");  // runFile name, or an address
    QTest::addColumn<bool>("opened");     // what the opener reports
    QTest::addColumn<QString>("message"); // %1: the absolute path of `file`

    const QString windows = QStringLiteral(
        "\"%1\" is a Windows program. A Windows compatibility layer such as Wine is needed "
        "to run it.");
    const QString nothing = QStringLiteral("No program on this desktop can open \"%1\".");
    QTest::newRow("document opened")
        << "Exes/ReadMe.txt" << false << "Exes/readme.txt" << true << QString();
    QTest::newRow("document") << "Exes/ReadMe.txt" << false << "Exes/readme.txt" << false
                              << nothing;
    QTest::newRow("installer") << "Exes/DEMO/SETUP.EXE" << false << "exes/demo/setup.exe" << false
                               << windows;
    QTest::newRow("installer that cannot start")
        << "Exes/Setup.Exe" << true << "Exes/setup.exe" << false << windows;
    QTest::newRow("installer opened by a compatibility layer")
        << "Exes/SETUP.EXE" << false << "Exes/SETUP.EXE" << true << QString();
    QTest::newRow("com program") << "Exes/tool.Com" << false << "Exes/TOOL.COM" << false << windows;
    QTest::newRow("batch file") << "Exes/INSTALL.BAT" << false << "Exes/install.bat" << false
                                << windows;
    QTest::newRow("exe inside a name")
        << "Exes/setup.exe.txt" << false << "Exes/setup.exe.txt" << false << nothing;
    QTest::newRow("missing file") << "Exes/nothere.exe" << false << "" << false
                                  << QStringLiteral("The file \"%1\" is not on the disc.");
}

void TestShell::reportsWhatTheOpenerCouldNotOpen()
{
    QFETCH(QString, file);
    QFETCH(bool, executable);
    QFETCH(QString, target);
    QFETCH(bool, opened);
    QFETCH(QString, message);
    FixtureDisc disc;
    RecordingReporter reporter;
    FakeOpenerShell shell;
    if (!target.isEmpty()) {
        disc.write(file, "MZ\x90\x00 not a program here");
        if (executable)
            QFile::setPermissions(disc.path() + QLatin1Char('/') + file,
                                  QFile::ReadOwner | QFile::ExeOwner);
    } else {
        target = file;
    }
    const QString path = QDir::current().absoluteFilePath(file);

    shell.runFile(target);
    // One argument for the opener, a file URL; nothing reported before it ends.
    QCOMPARE(shell.arguments, QStringList{QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)});
    QCOMPARE(reporter.messages, QStringList());
    shell.pending.takeFirst()(opened);
    QCOMPARE(reporter.messages, message.isEmpty() ? QStringList() : QStringList{message.arg(path)});
}

void TestShell::readsTheOpenersExitStatusLater_data()
{
    QTest::addColumn<int>("exitCode"); // -1: no opener on PATH
    QTest::addColumn<bool>("address"); // an address, else a document on the disc
    QTest::addColumn<bool>("reported");
    QTest::newRow("opened") << 0 << false << false;
    QTest::newRow("file missing") << 2 << false << true;
    QTest::newRow("no handler") << 3 << false << true;
    QTest::newRow("handler failed") << 4 << false << true;
    QTest::newRow("no opener installed") << -1 << false << true;
    QTest::newRow("address opened") << 0 << true << false;
    QTest::newRow("address with no handler") << 3 << true << true;
    QTest::newRow("address, no opener installed") << -1 << true << true;
}

void TestShell::readsTheOpenersExitStatusLater()
{
    QFETCH(int, exitCode);
    QFETCH(bool, address);
    QFETCH(bool, reported);
    FixtureDisc disc;
    disc.write("Exes/Read Me & $(x).txt", "text");
    RecordingReporter reporter;
    OpenerOnPath opener(exitCode);
    DesktopShell shell;

    const QString addressText = QStringLiteral("http://www.example.example/a b?c=1&d=$(e);f");
    const QString path =
        QDir::current().absoluteFilePath(QStringLiteral("Exes/Read Me & $(x).txt"));
    const QString argument =
        address ? addressText : QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
    if (address)
        shell.openAddress(addressText);
    else
        shell.runFile(QStringLiteral("exes/read me & $(x).txt"));
    // The handler that asked returns before anything is known.
    QCOMPARE(reporter.messages, QStringList());

    QTRY_COMPARE_WITH_TIMEOUT(openersRunning(), 0, 20000);
    if (exitCode >= 0) QCOMPARE(opener.calls(), (QStringList{"1", argument}));
    const QString message = address ? DesktopShell::unopenedAddressMessage(addressText)
                                    : DesktopShell::unopenedFileMessage(path);
    QCOMPARE(reporter.messages, reported ? QStringList{message} : QStringList());
}

QTEST_MAIN(TestShell)
#include "test_shell.moc"
