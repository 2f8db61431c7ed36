// SPDX-License-Identifier: GPL-2.0-or-later
// The media module is loaded by the first open of a player or the sound
// device, not before: until then neither GStreamer nor Qt Multimedia is in
// the process. The slots run in order, each on from where the last left the
// process.
#include "common/testutil.h"
#include "platform/base/errors.h"
#include "platform/media/mediamodule.h"

#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

using Mode = MediaPlayer::Mode;

namespace {

// The media libraries in this process.
QStringList mediaLibrariesMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) qFatal("cannot read /proc/self/maps");
    const QByteArray text = maps.readAll();
    QStringList found;
    for (const char *library : {"libgstreamer-1.0.so", "libQt6Multimedia.so", "qrax-media.so"})
        if (text.contains(library)) found << QString::fromLatin1(library);
    return found;
}

const QStringList kAllMediaLibraries{"libgstreamer-1.0.so", "libQt6Multimedia.so", "qrax-media.so"};

} // namespace

class TestMediaModule : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void closedUntilTheFirstOpen();
    void aModuleThatCannotLoadLeavesThemClosed();
    void theSoundDeviceLoadsItOnOpen();
    void thePlayerWorksThroughIt();

private:
    std::unique_ptr<FixtureDisc> m_disc;
    // The real sound device, without the silent one every test installs.
    SoundDeviceFactory m_silent;
};

void TestMediaModule::initTestCase()
{
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty()) QSKIP("ffmpeg is not installed");
    // The real device must find no sound server.
    qputenv("PULSE_SERVER", "unix:/nonexistent/qrax-test-pulse");
    m_silent = SetSoundDeviceFactory({});
    m_disc = std::make_unique<FixtureDisc>();
    QDir().mkpath(QStringLiteral("VIDEO"));
    QCOMPARE(QProcess::execute(ffmpeg, {"-v", "error", "-y", "-f", "lavfi", "-i",
                                        "color=c=red:size=160x120:rate=25:duration=1", "-c:v",
                                        "mjpeg", "VIDEO/RED.AVI"}),
             0);
    m_disc->write("VIDEO/GARBAGE.AVI", garbageVideo());
}

void TestMediaModule::cleanupTestCase()
{
    m_disc.reset();
    SetSoundDeviceFactory(m_silent);
}

void TestMediaModule::closedUntilTheFirstOpen()
{
    auto panel = makeVideoPanel();
    std::unique_ptr<MediaPlayer> player = CreateMediaPlayer();
    player->setDisplay(panel.get());
    player->OnError = [](const QString &) {};
    QCOMPARE(raisedBy([&] { player->close(); }), QString());
    QCOMPARE(raisedBy([&] { player->play(); }), QStringLiteral("No MCI device open"));
    QCOMPARE(player->mode(), Mode::NotOpen);
    QVERIFY(!player->hasFile());

    std::unique_ptr<SoundDevice> device = CreateSoundDevice();
    int finalized = 0;
    device->OnFinalize = [&] { ++finalized; };
    QVERIFY(!device->isOpen());
    QVERIFY(!device->createStream());
    QVERIFY(!device->setPrimaryFormat({22050, 3, 16}));
    QVERIFY(device->setPrimaryFormat({11025, 1, 8}));
    QCOMPARE(device->primaryFormat(), (PcmFormat{11025, 1, 8}));
    device->close();
    device.reset();
    QCOMPARE(finalized, 0);

    QVERIFY(!MediaModuleLoaded());
    QCOMPARE(mediaLibrariesMapped(), QStringList());
}

void TestMediaModule::aModuleThatCannotLoadLeavesThemClosed()
{
    const QString old = SetMediaModuleFile(QStringLiteral("/nonexistent/qrax-media.so"));
    auto restore = qScopeGuard([old] { SetMediaModuleFile(old); });
    const QRegularExpression warning("^Cannot load the media module: .*/nonexistent/qrax-media.so");

    std::unique_ptr<MediaPlayer> player = CreateMediaPlayer();
    QTest::ignoreMessage(QtWarningMsg, warning);
    QCOMPARE(raisedBy([&] { player->open("Video\\red.avi"); }),
             QStringLiteral("Your GStreamer installation is missing a plug-in."));
    QCOMPARE(player->mode(), Mode::NotOpen);
    QVERIFY(player->hasFile());

    std::unique_ptr<SoundDevice> device = CreateSoundDevice();
    QTest::ignoreMessage(QtWarningMsg, warning);
    QVERIFY(!device->open());
    QVERIFY(!device->isOpen());

    QVERIFY(!MediaModuleLoaded());
    QCOMPARE(mediaLibrariesMapped(), QStringList());
}

void TestMediaModule::theSoundDeviceLoadsItOnOpen()
{
    std::unique_ptr<SoundDevice> device = CreateSoundDevice();
    QVERIFY(device->setPrimaryFormat({11025, 1, 8}));
    // No sound server: loaded, but no output.
    QVERIFY(!device->open());
    QVERIFY(MediaModuleLoaded());
    QCOMPARE(mediaLibrariesMapped(), kAllMediaLibraries);
    QVERIFY(!device->isOpen());
    QVERIFY(!device->createStream());
    // The format set before went to the real device, which keeps the rules.
    QCOMPARE(device->primaryFormat(), (PcmFormat{11025, 1, 8}));
    QVERIFY(!device->setPrimaryFormat({22050, 2, 12}));
    QCOMPARE(device->primaryFormat(), (PcmFormat{11025, 1, 8}));
}

// The display and the failure handler given before the first open reach the
// real player, and its errors, raised inside the module, reach the caller.
void TestMediaModule::thePlayerWorksThroughIt()
{
    auto panel = makeVideoPanel();
    std::unique_ptr<MediaPlayer> player = CreateMediaPlayer();
    player->setDisplay(panel.get());
    QStringList failures;
    player->OnError = [&](const QString &text) { failures << text; };

    QCOMPARE(raisedBy([&] { player->open("Video\\none.avi"); }),
             QStringLiteral("Resource not found."));
    QCOMPARE(player->mode(), Mode::NotOpen);

    player->open("Video\\red.avi");
    player->play();
    QTRY_VERIFY(!isBlack(panel->grab().toImage().pixel(10, 10)));
    QVERIFY(qRed(panel->grab().toImage().pixel(10, 10)) > 200);
    QVERIFY(player->length() > 0);

    player->open("Video\\garbage.avi");
    QTRY_COMPARE(failures, QStringList{QStringLiteral("Could not determine type of stream.")});
    QCOMPARE(player->mode(), Mode::NotOpen);
}

QTEST_MAIN(TestMediaModule)
#include "test_mediamodule.moc"
