// SPDX-License-Identifier: GPL-2.0-or-later
// Every reader of disc files treats anything but a regular file as missing
// and returns at once: a FIFO, a folder and a dangling link never block a
// read and give each reader its missing-file behaviour.
#include "common/testutil.h"
#include "data/controllist.h"
#include "platform/base/errors.h"
#include "platform/draw/gifbanner.h"
#include "platform/formats/bitmaps.h"
#include "platform/formats/wavstream.h"
#include "platform/media/mediaplayer.h"

#include <QtTest>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// What a reader did: its error text, or "" when it returned quietly.
QString errorOf(const std::function<void()> &read)
{
    try {
        read();
    } catch (const QraxError &e) {
        return e.message();
    }
    return {};
}
} // namespace

class TestNonRegularFiles : public QObject {
    Q_OBJECT
private slots:
    void readers_data();
    void readers();
};

void TestNonRegularFiles::readers_data()
{
    QTest::addColumn<QString>("reader");
    QTest::addColumn<QString>("kind");
    for (const char *reader : {"control list", "bitmap", "gif", "wav", "video", "exists"})
        for (const char *kind : {"fifo", "folder", "dangling link"})
            QTest::addRow("%s, %s", reader, kind) << reader << kind;
}

void TestNonRegularFiles::readers()
{
    QFETCH(QString, reader);
    QFETCH(QString, kind);
    FixtureDisc disc;
    const QString name = QStringLiteral("Database/Stuff/item.dat");
    makeSpecial(disc, name, kind);
    // A reader that blocks on the FIFO ends the test run here instead of
    // hanging it.
    ::alarm(20);
    QString error;
    if (reader == QLatin1String("control list")) {
        ControlList list;
        list.AddLine("kept");
        error = errorOf([&] { list.LoadLines(name); });
        QCOMPARE(list.lines(), QList<QByteArray>{"kept"});
        QCOMPARE(error, QStringLiteral("Cannot open file ") + name);
    } else if (reader == QLatin1String("bitmap")) {
        error = errorOf([&] { LoadBitmap(name); });
        QCOMPARE(error, QStringLiteral("Cannot open file ") + name);
    } else if (reader == QLatin1String("gif")) {
        AnimationClock clock;
        GifBanner banner(&clock, nullptr);
        banner.load(name);
        QVERIFY(!banner.hasPicture());
    } else if (reader == QLatin1String("wav")) {
        WavStream stream;
        QVERIFY(!stream.attach(name));
        QVERIFY(!stream.isAttached());
    } else if (reader == QLatin1String("video")) {
        const std::unique_ptr<MediaPlayer> player = CreateMediaPlayer();
        error = errorOf([&] { player->open(name); });
        QCOMPARE(error, QStringLiteral("Resource not found."));
        QVERIFY(player->mode() == MediaPlayer::Mode::NotOpen);
    } else {
        QVERIFY(!DiscPath::fileExists(name));
        QVERIFY(!DiscPath::open(name));
        QVERIFY(DiscPath::localFile(name).isEmpty());
    }
    ::alarm(0);
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TestNonRegularFiles test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_nonregularfiles.moc"
