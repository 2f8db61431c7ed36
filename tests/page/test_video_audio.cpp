// The music makes way for a feature video's sound and comes back after it,
// heard on a real sound server: the sample disc's music, the AV movie of its
// "Château Noir" page through RunAction(6), and a recording of the server's
// default monitor. tests/e2e/test_video_audio.py runs it against a private
// PulseAudio null sink; without a reachable sound server it is skipped.
#include "app/mainform.h"
#include "app/windowset.h"
#include "common/testutil.h"
#include "sound/playform.h"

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

} // namespace

class TestVideoAudio : public QObject {
    Q_OBJECT
private slots:
    void musicMakesWayForTheVideo();
};

void TestVideoAudio::musicMakesWayForTheVideo()
{
    if (qEnvironmentVariableIsSet("QRAX_NO_AUDIO")) QSKIP("sound is switched off (QRAX_NO_AUDIO)");
    if (QMediaDevices::audioOutputs().isEmpty()) QSKIP("no sound server");
    for (const char *tool : {"parec", "sox"})
        QVERIFY2(!QStandardPaths::findExecutable(tool).isEmpty(), tool);

    QTemporaryDir scratch;
    const QString wav = scratch.filePath("monitor.wav");
    const QString previous = QDir::currentPath();
    QDir::setCurrent(QStringLiteral(QRAX_SAMPLE_DISC));
    DiscPath::clearCache();
    auto restore = qScopeGuard([&] {
        QDir::setCurrent(previous);
        DiscPath::clearCache();
    });

    RecordingReporter reporter;
    WindowSet windows;
    windows.create(false);
    TMainForm &form = *windows.main;
    form.page.fbox.LoadLines("Database\\Control\\featur3.txt");
    form.page.LoadPageData();
    QCOMPARE(form.page.AVMoviePath, QByteArray("chateau.avi"));
    QVERIFY(reporter.messages.isEmpty());

    // Everything the server plays, from now on.
    QProcess parec;
    parec.start(QStringLiteral("parec"),
                {"--latency-msec=20", "-d", "@DEFAULT_MONITOR@", "--format=s16le", "--rate=44100",
                 "--channels=1", "--file-format=wav", wav});
    QVERIFY(parec.waitForStarted());
    auto stopRecording = qScopeGuard([&] {
        parec.terminate();
        if (!parec.waitForFinished(5000)) parec.kill();
    });
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(wav).size() > kBytesPerSecond / 5, 10000);
    // Seconds into the recording, from the data it holds now.
    QElapsedTimer clock;
    clock.start();
    const double recordedAtStart = double(QFileInfo(wav).size() - 44) / kBytesPerSecond;
    const auto now = [&] { return recordedAtStart + clock.elapsed() / 1000.0; };
    const auto musicPlaying = [&] {
        const SoundStream *stream = windows.playform->stream.get();
        return stream && stream->isPlaying();
    };

    form.DXTimerActivate();
    form.music.musicstarterTimer();
    QVERIFY(musicPlaying());
    QTest::qWait(2000);

    const double videoStart = now();
    form.launcher.RunAction(6);
    QVERIFY(form.video.VideoPlaying);
    QVERIFY(!musicPlaying());
    QTest::qWait(3000);

    const double videoStop = now();
    form.video.StopVideo();
    // The poll's next tick, without waiting for it.
    form.music.soundeyTimer();
    QVERIFY(musicPlaying());
    QTest::qWait(2000);
    stopRecording.dismiss();
    parec.terminate();
    QVERIFY(parec.waitForFinished(5000));
    QVERIFY(reporter.messages.isEmpty());

    const double before = rms(wav, kMusicBand, videoStart - 1.2, 1.0);
    const double musicDuring = rms(wav, kMusicBand, videoStart + 0.8, 2.0);
    const double videoDuring = rms(wav, kVideoBand, videoStart + 0.8, 2.0);
    const double after = rms(wav, kMusicBand, videoStop + 0.8, 1.0);
    qInfo("music before %.4f, during the video %.4f, after %.4f; video tone %.4f", before,
          musicDuring, after, videoDuring);
    QVERIFY2(before > 0.02, "no music before the video");
    QVERIFY2(videoDuring > 0.02, "the video's sound was not heard");
    QVERIFY2(musicDuring < before / 10, "the music went on during the video");
    QVERIFY2(after > before / 3, "the music did not come back after the video");
}

QTEST_MAIN(TestVideoAudio)
#include "test_video_audio.moc"
