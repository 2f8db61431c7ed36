// SPDX-License-Identifier: GPL-2.0-or-later
// The music makes way for a feature video's sound and comes back after it,
// heard on a real sound server: the sample disc's music, the AV movie of its
// "Château Noir" page through RunAction(6), and a recording of the server's
// default monitor. And each video format of the period's discs plays in the
// panel with its picture and its sound. tests/e2e/test_video_audio.py runs it
// against a private PulseAudio null sink; without a reachable sound server it
// is skipped.
#include "app/mainwindow.h"
#include "app/windowset.h"
#include "common/recordingreporter.h"
#include "common/testpaths.h"
#include "common/testutil.h"
#include "platform/media/mediaplayer.h"
#include "sound/musicoutput.h"

#include <QAudioDevice>
#include <QElapsedTimer>
#include <QMediaDevices>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

namespace {

// The sample AV movie sounds a steady 1000 Hz tone (tools/makevideos); the
// music's bass line lies below 600 Hz.
const QStringList kMusicBand{"sinc", "-a", "120", "-600"};
const QStringList kVideoBand{"sinc", "-a", "120", "800-1200"};

constexpr int kBytesPerSecond = 44100 * 2; // the recording: 16-bit mono

// RMS amplitude of `length` seconds from `start` of a recording, after a
// filter (filtered first, so the cut edges do not ring).
double rms(const QString &wav, const QStringList &filter, double start, double length)
{
    QProcess sox;
    sox.start(QStringLiteral("sox"), QStringList{wav, "-n"} + filter +
                                         QStringList{"trim", QString::number(start, 'f', 3),
                                                     QString::number(length, 'f', 3), "stat"});
    sox.waitForFinished(30000);
    const QString out = QString::fromLocal8Bit(sox.readAllStandardError());
    for (const QString &line : out.split('\n'))
        if (line.startsWith(QStringLiteral("RMS     amplitude:")))
            return line.section(':', 1).trimmed().toDouble();
    qWarning("sox: %s", qPrintable(out));
    return -1;
}

// Records everything the sound server plays into a WAV file while it lives.
class Recording {
public:
    explicit Recording(const QString &wav) : m_wav(wav)
    {
        m_parec.start(QStringLiteral("parec"),
                      {"--latency-msec=20", "-d", "@DEFAULT_MONITOR@", "--format=s16le",
                       "--rate=44100", "--channels=1", "--file-format=wav", wav});
    }
    ~Recording() { stop(); }
    bool started() { return m_parec.waitForStarted(); }
    // Seconds into the recording, from the data it holds now.
    double now() const { return double(QFileInfo(m_wav).size() - 44) / kBytesPerSecond; }
    bool stop() { return stopProcess(m_parec); }

private:
    QString m_wav;
    QProcess m_parec;
};

void requireSoundServer()
{
    if (QMediaDevices::audioOutputs().isEmpty()) QSKIP("no sound server");
    for (const char *tool : {"parec", "sox"})
        QVERIFY2(!QStandardPaths::findExecutable(tool).isEmpty(), tool);
}

} // namespace

class TestVideoAudio : public QObject {
    Q_OBJECT
private slots:
    void musicMakesWayForTheVideo();
    void periodFormatsPlayWithPictureAndSound_data();
    void periodFormatsPlayWithPictureAndSound();
};

void TestVideoAudio::musicMakesWayForTheVideo()
{
    requireSoundServer();

    QTemporaryDir scratch;
    const QString wav = scratch.filePath("monitor.wav");
    const WorkingFolder disc(TestPath("QRAX_SAMPLE_DISC"));

    RecordingReporter reporter;
    WindowSet windows;
    windows.create(false);
    MainWindow &form = *windows.main;
    form.page.featureFile.LoadLines("Database\\Control\\featur3.txt");
    form.page.LoadPageData(true);
    QCOMPARE(form.page.AVMoviePath, QByteArray("chateau.avi"));
    QVERIFY(reporter.messages.isEmpty());

    // Everything the server plays, from now on.
    QProcess parec;
    parec.start(QStringLiteral("parec"),
                {"--latency-msec=20", "-d", "@DEFAULT_MONITOR@", "--format=s16le", "--rate=44100",
                 "--channels=1", "--file-format=wav", wav});
    QVERIFY(parec.waitForStarted());
    auto stopRecording = qScopeGuard([&] { stopProcess(parec); });
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(wav).size() > kBytesPerSecond / 5, 10000);
    // Seconds into the recording, from the data it holds now.
    QElapsedTimer clock;
    clock.start();
    const double recordedAtStart = double(QFileInfo(wav).size() - 44) / kBytesPerSecond;
    const auto now = [&] { return recordedAtStart + clock.elapsed() / 1000.0; };
    const auto musicPlaying = [&] {
        const SoundStream *stream = windows.musicOutput->stream.get();
        return stream && stream->isPlaying();
    };

    form.resume();
    form.music.startDelayEnded();
    QVERIFY(musicPlaying());
    QTest::qWait(2000);

    const double actionAt = now();
    form.pageActions.RunAction(6);
    QVERIFY(form.video.VideoPlaying());
    QVERIFY(!musicPlaying());
    // The first video of a run may take a while to start (the media
    // libraries load then); its sound is heard from when it plays.
    QTRY_VERIFY_WITH_TIMEOUT(form.video.player->position() > 0, 10000);
    const double videoStart = now();
    QTest::qWait(2500);

    const double videoStop = now();
    form.video.StopVideo();
    // The poll's next tick, without waiting for it.
    form.music.resumePollTick();
    QVERIFY(musicPlaying());
    QTest::qWait(2000);
    stopRecording.dismiss();
    QVERIFY(stopProcess(parec));
    QVERIFY(reporter.messages.isEmpty());

    const double before = rms(wav, kMusicBand, actionAt - 1.2, 1.0);
    const double musicDuring = rms(wav, kMusicBand, videoStart + 0.3, 2.0);
    const double videoDuring = rms(wav, kVideoBand, videoStart + 0.3, 2.0);
    const double after = rms(wav, kMusicBand, videoStop + 0.8, 1.0);
    qInfo("music before %.4f, during the video %.4f, after %.4f; video tone %.4f", before,
          musicDuring, after, videoDuring);
    QVERIFY2(before > 0.02, "no music before the video");
    QVERIFY2(videoDuring > 0.02, "the video's sound was not heard");
    QVERIFY2(musicDuring < before / 10, "the music went on during the video");
    QVERIFY2(after > before / 3, "the music did not come back after the video");
}

void TestVideoAudio::periodFormatsPlayWithPictureAndSound_data()
{
    // Made by tools/makevideos/periodvideos.sh: the moving test picture and a
    // steady 1000 Hz tone, two seconds each.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("size");
    QTest::newRow("AVI, Cinepak, IMA ADPCM") << "cinepak_ima.avi" << QSize(160, 120);
    QTest::newRow("AVI, Cinepak, 8-bit PCM") << "cinepak_u8.avi" << QSize(176, 144);
    QTest::newRow("AVI, Microsoft Video 1, 8-bit PCM") << "msvideo1_u8.avi" << QSize(160, 120);
    QTest::newRow("MPEG-1 system stream") << "mpeg1.mpg" << QSize(320, 240);
    QTest::newRow("QuickTime, Cinepak, IMA ADPCM") << "cinepak_ima.mov" << QSize(192, 144);
    QTest::newRow("QuickTime, Sorenson Video 1, 8-bit PCM") << "svq1_u8.mov" << QSize(240, 180);
}

void TestVideoAudio::periodFormatsPlayWithPictureAndSound()
{
    requireSoundServer();
    QFETCH(QString, file);
    QFETCH(QSize, size);
    const WorkingFolder videos(TestPath("QRAX_PERIOD_VIDEOS"));
    QVERIFY(videos.entered());
    QVERIFY2(QFileInfo::exists(file), qPrintable(file));

    const std::unique_ptr<QWidget> panel = makeVideoPanel();
    std::unique_ptr<MediaPlayer> player = CreateMediaPlayer();
    player->setDisplay(panel.get());
    QStringList failures;
    player->OnError = [&](const QString &text) { failures << text; };

    QTemporaryDir scratch;
    const QString wav = scratch.filePath("monitor.wav");
    Recording recording(wav);
    QVERIFY(recording.started());
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(wav).size() > kBytesPerSecond / 5, 10000);

    player->open(file);
    player->play();
    // The picture: at the video's own size from the panel's corner, moving.
    QTRY_VERIFY_WITH_TIMEOUT(!isBlack(panel->grab().toImage().pixel(size.width() / 2, 8)), 10000);
    const double start = recording.now();
    const QImage first = panel->grab().toImage();
    if (size.width() < 320) QVERIFY(isBlack(first.pixel(size.width() + 2, 8)));
    if (size.height() < 240) QVERIFY(isBlack(first.pixel(8, size.height() + 2)));
    QVERIFY(!isBlack(first.pixel(size.width() - 4, size.height() - 4)) ||
            !isBlack(first.pixel(size.width() / 2, size.height() / 2)));
    QTRY_VERIFY_WITH_TIMEOUT(panel->grab().toImage() != first, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(player->mode(), MediaPlayer::Mode::Stopped, 10000);
    const double end = recording.now();
    QVERIFY(recording.stop());
    QCOMPARE(failures, QStringList());

    // The sound: the tone, loud, over most of the video's two seconds.
    const double tone = rms(wav, kVideoBand, start + 0.2, qMin(1.2, end - start - 0.4));
    qInfo("%s: tone %.4f", qPrintable(file), tone);
    QVERIFY2(tone > 0.05, "the video's sound was not heard");
}

QTEST_MAIN(TestVideoAudio)
#include "test_video_audio.moc"
