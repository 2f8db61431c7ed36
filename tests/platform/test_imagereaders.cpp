// SPDX-License-Identifier: GPL-2.0-or-later
// The front-end's readers on a disc image: once the image is the disc, every
// reader (control lists, bitmaps, GIF banners, WAV music, videos, the
// programs the launcher starts) takes its bytes from the image, and gets
// the same as from the folder the image was made of.
#include "common/desktopshellrecorder.h"
#include "common/testpaths.h"
#include "common/testutil.h"
#include "data/controllist.h"
#include "data/discfiles.h"
#include "platform/base/errors.h"
#include "platform/disc/discexport.h"
#include "platform/disc/discpath.h"
#include "platform/draw/gifbanner.h"
#include "platform/formats/bitmaps.h"
#include "platform/formats/wavstream.h"
#include "platform/media/mediaplayer.h"

#include <QtTest>

namespace {
const QString kImages = TestPath("QRAX_IMAGES");
const QString kSampleDisc = TestPath("QRAX_SAMPLE_DISC");

// Makes an image the disc while it lives; the folder it was made of is at
// hand for comparisons.
class ImageDisc {
public:
    explicit ImageDisc(const QString &image)
    {
        const QString refusal = DiscPath::useDisc(kImages + QLatin1Char('/') + image);
        if (!refusal.isEmpty()) qFatal("%s", qPrintable(refusal));
    }
    ~ImageDisc() { DiscPath::setDisc(nullptr); }
    ImageDisc(const ImageDisc &) = delete;
    ImageDisc &operator=(const ImageDisc &) = delete;
};

QString folderFile(const QString &name)
{
    return kSampleDisc + QLatin1Char('/') + QString(name).replace(QLatin1Char('\\'), '/');
}

bool isBlack(QRgb pixel)
{
    return qRed(pixel) < 16 && qGreen(pixel) < 16 && qBlue(pixel) < 16;
}

} // namespace

class TestImageReaders : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { SetMediaSoundOutput(false); }
    void readersTakeTheImagesBytes_data();
    void readersTakeTheImagesBytes();
    void videosPlayFromTheImage_data();
    void videosPlayFromTheImage();
    void programsRunFromTheirCopy_data();
    void programsRunFromTheirCopy();
    void aCopyNoLongerWholeIsMadeAgain_data();
    void aCopyNoLongerWholeIsMadeAgain();
    void programsOfAnImageAskOnce();
    void aKilledCopysScratchIsRemoved();
    void aCopyThatCannotBeMadeIsReported();
};

void TestImageReaders::readersTakeTheImagesBytes_data()
{
    QTest::addColumn<QString>("image");
    QTest::newRow("Joliet and Rock Ridge ISO") << "xorriso.iso";
    QTest::newRow("MODE2/2352 with an audio track") << "mode2.cue";
    QTest::newRow("lone MODE1/2352 BIN") << "mode1.bin";
}

void TestImageReaders::readersTakeTheImagesBytes()
{
    QFETCH(QString, image);
    // Nothing of the folder may be read: the working directory is elsewhere.
    QTemporaryDir elsewhere;
    const QString before = QDir::currentPath();
    QDir::setCurrent(elsewhere.path());
    {
        ImageDisc disc(image);
        QVERIFY(DiscPath::onImage());

        ControlList ctr{ControlList::Strict};
        ctr.LoadLines(QLatin1String(kControlFile));
        QFile real(folderFile(QLatin1String(kControlFile)));
        QVERIFY(real.open(QIODevice::ReadOnly));
        QCOMPARE(ctr.LineCount(), QString::fromLatin1(real.readAll()).count(QLatin1Char('\n')));

        const QString bitmap = QStringLiteral("Engine\\Images\\framebar.bmp");
        QCOMPARE(LoadBitmap(bitmap), QImage(folderFile(bitmap)));
        // Read ahead from the image, decoded on a worker.
        QCOMPARE(BitmapPrefetch({bitmap}).load(bitmap), QImage(folderFile(bitmap)));

        GifBanner banner;
        banner.load(QStringLiteral("database\\banners\\QDEMO.GIF"));
        QVERIFY(banner.hasPicture());

        WavStream music;
        QVERIFY(music.attach(MusicFile(MusicTrackName(1))));
        QVERIFY(music.size() > 0);

        // Missing files stay missing, and are nobody's local file.
        QVERIFY(!DiscPath::open(QStringLiteral("Engine/Images/nothere.bmp")));
        QVERIFY(DiscPath::localFile(QLatin1String(kControlFile)).isEmpty());
        QCOMPARE(DiscPath::shownName(QStringLiteral("ENGINE\\control\\ctr.TXT")),
                 QStringLiteral("Engine/Control/Ctr.txt"));
    }
    QDir::setCurrent(before);
}

void TestImageReaders::videosPlayFromTheImage_data()
{
    QTest::addColumn<QString>("image");
    QTest::addColumn<QString>("video");
    QTest::newRow("AVI, ISO") << "xorriso.iso"
                              << "thunderkeel.avi";
    QTest::newRow("QuickTime, MODE2 BIN/CUE") << "mode2.cue"
                                              << "mechfoundry.mov";
    QTest::newRow("MPEG-1, MODE2 BIN/CUE") << "mode2.cue"
                                           << "bogwater_talk.mpg";
}

void TestImageReaders::videosPlayFromTheImage()
{
    QFETCH(QString, image);
    QFETCH(QString, video);
    ImageDisc disc(image);
    const std::unique_ptr<QWidget> panel = makeVideoPanel();
    std::unique_ptr<MediaPlayer> player = CreateMediaPlayer();
    QStringList failures;
    player->OnError = [&](const QString &text) { failures << text; };
    player->setDisplay(panel.get());
    player->open(QStringLiteral("Database\\Video\\") + video);
    player->play();
    QTRY_VERIFY_WITH_TIMEOUT(!isBlack(panel->grab().toImage().pixel(10, 10)), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(player->position() > 300, 10000);
    // A step is a seek: the image is read again from elsewhere.
    const qint64 tenth = player->length() / 10;
    player->stop();
    player->step();
    QTRY_VERIFY(player->position() >= 300 + tenth - 40);
    QCOMPARE(failures, QStringList());
}

void TestImageReaders::programsRunFromTheirCopy_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("file");       // the copy started or opened
    QTest::addColumn<QStringList>("copied"); // below the disc's top, in the cache
    QTest::addColumn<bool>("program");
    QTest::newRow("program alone in Exes") << "exes/QDEMO"
                                           << "Exes/qdemo" << QStringList{"Exes/qdemo"} << true;
    QTest::newRow("program in a folder of Exes")
        << "Exes\\patches\\patch11.sh"
        << "Exes/Patches/patch11.sh"
        << QStringList{"Exes/Patches/patch101.sh", "Exes/Patches/patch11.sh",
                       "Exes/Patches/patch204.sh"}
        << true;
    QTest::newRow("document") << "Exes/readme.txt"
                              << "Exes/readme.txt" << QStringList{"Exes/readme.txt"} << false;
}

void TestImageReaders::programsRunFromTheirCopy()
{
    QFETCH(QString, target);
    QFETCH(QString, file);
    QFETCH(QStringList, copied);
    QFETCH(bool, program);
    QTemporaryDir cache;
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    ImageDisc disc(QStringLiteral("xorriso.iso"));
    const QString top = cache.path() + QStringLiteral("/qrax/") + DiscPath::disc().imageId();
    QVERIFY(!DiscPath::disc().imageId().isEmpty());

    for (int run = 0; run < 2; ++run) {
        DesktopShellRecorder shell;
        shell.runFile(target);
        const QString copy = top + QLatin1Char('/') + file;
        if (program) {
            QCOMPARE(shell.started.size(), 1);
            QCOMPARE(shell.started[0].program, copy);
            QCOMPARE(shell.started[0].arguments, QStringList());
            QCOMPARE(shell.started[0].workingDirectory, top);
        } else {
            QCOMPARE(shell.opened,
                     QStringList{QUrl::fromLocalFile(copy).toString(QUrl::FullyEncoded)});
        }
        QStringList found, manifests;
        QDirIterator it(top, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString name = it.next().mid(top.size() + 1);
            (name.endsWith(QLatin1String(".qrax-manifest")) ? manifests : found) << name;
        }
        found.sort();
        QCOMPARE(found, copied);
        QCOMPARE(manifests.size(), 1);
        for (const QString &name : copied) {
            QFile made(top + QLatin1Char('/') + name);
            QFile original(folderFile(name));
            QVERIFY(made.open(QIODevice::ReadOnly) && original.open(QIODevice::ReadOnly));
            QVERIFY2(made.readAll() == original.readAll(), qPrintable(name));
            QCOMPARE(QFileInfo(made).isExecutable(), QFileInfo(original).isExecutable());
        }
        // The second press reuses the copy: it is not written again.
        QFile first(top + QLatin1Char('/') + copied.first());
        QVERIFY(first.open(QIODevice::ReadWrite));
        const QDateTime old(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC);
        if (run == 0) QVERIFY(first.setFileTime(old, QFileDevice::FileModificationTime));
        if (run == 1) QCOMPARE(first.fileTime(QFileDevice::FileModificationTime), old);
    }
    qunsetenv("XDG_CACHE_HOME");
}

void TestImageReaders::aCopyNoLongerWholeIsMadeAgain_data()
{
    QTest::addColumn<QString>("harm");
    QTest::newRow("a file changed, same size") << "change";
    QTest::newRow("a file removed") << "remove";
    QTest::newRow("no manifest") << "manifest";
}

// A copy is reused only while it is what was copied: one changed or cut
// since (a cache cleaner, the program itself, a copy of another image left
// under the same name) is made again.
void TestImageReaders::aCopyNoLongerWholeIsMadeAgain()
{
    QFETCH(QString, harm);
    QTemporaryDir cache;
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    ImageDisc disc(QStringLiteral("xorriso.iso"));
    const QString top = cache.path() + QStringLiteral("/qrax/") + DiscPath::disc().imageId();
    const QString copy = top + QStringLiteral("/Exes/Patches/patch101.sh");
    DesktopShellRecorder shell;
    shell.runFile(QStringLiteral("Exes/Patches/patch11.sh"));
    QFile made(copy);
    QVERIFY(made.open(QIODevice::ReadOnly));
    const QByteArray original = made.readAll();
    made.close();
    if (harm == QLatin1String("change")) {
        QVERIFY(made.open(QIODevice::ReadWrite));
        made.write(QByteArray(original.size(), 'x'));
        made.close();
    } else if (harm == QLatin1String("remove")) {
        QVERIFY(made.remove());
    } else {
        QVERIFY(QFile::remove(top + QStringLiteral("/Exes/.Patches.qrax-manifest")));
    }
    shell.runFile(QStringLiteral("Exes/Patches/patch11.sh"));
    QCOMPARE(shell.started.size(), 2);
    QVERIFY(made.open(QIODevice::ReadOnly));
    QCOMPARE(made.readAll(), original);
    qunsetenv("XDG_CACHE_HOME");
}

// A program of an image asks before it runs, once per image: nothing is
// copied or started while the answer is no, and a document never asks.
void TestImageReaders::programsOfAnImageAskOnce()
{
    QTemporaryDir cache;
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    ImageDisc disc(QStringLiteral("xorriso.iso"));
    const QString top = cache.path() + QStringLiteral("/qrax/") + DiscPath::disc().imageId();
    DesktopShellRecorder shell;
    shell.answer = false;
    shell.runFile(QStringLiteral("exes/QDEMO"));
    QCOMPARE(shell.questions, QStringList{"xorriso.iso: Exes/qdemo"});
    QVERIFY(shell.started.isEmpty());
    QVERIFY(!QFileInfo::exists(top + QStringLiteral("/Exes/qdemo")));
    shell.runFile(QStringLiteral("Exes/readme.txt"));
    QCOMPARE(shell.questions.size(), 1);
    QCOMPARE(shell.opened.size(), 1);

    shell.answer = true;
    shell.runFile(QStringLiteral("Exes/qdemo"));
    shell.runFile(QStringLiteral("Exes/Patches/patch11.sh"));
    QCOMPARE(shell.questions.size(), 2);
    QCOMPARE(shell.started.size(), 2);
    qunsetenv("XDG_CACHE_HOME");
}

// A copy killed half-way leaves its scratch folder; the next copy removes
// it, and leaves alone one whose process is still running.
void TestImageReaders::aKilledCopysScratchIsRemoved()
{
    QTemporaryDir cache;
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    ImageDisc disc(QStringLiteral("xorriso.iso"));
    const QString top = cache.path() + QStringLiteral("/qrax/") + DiscPath::disc().imageId();
    // A process number above any the kernel hands out has ended.
    const QString dead = top + QStringLiteral("/Exes/.qrax-copy-2147483647-AbCdEf");
    const QString alive =
        top + QStringLiteral("/.qrax-copy-%1-AbCdEf").arg(QCoreApplication::applicationPid());
    for (const QString &folder : {dead, alive}) {
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/Patches")));
        QFile half(folder + QStringLiteral("/Patches/patch11.sh"));
        QVERIFY(half.open(QIODevice::WriteOnly));
    }
    DesktopShellRecorder shell;
    shell.runFile(QStringLiteral("Exes/Patches/patch11.sh"));
    QCOMPARE(shell.started.size(), 1);
    QVERIFY(!QFileInfo::exists(dead));
    QVERIFY(QFileInfo::exists(alive));
    qunsetenv("XDG_CACHE_HOME");
}

void TestImageReaders::aCopyThatCannotBeMadeIsReported()
{
    // The cache folder lies below a plain file: nothing can be made there.
    QTemporaryDir scratch;
    QFile plain(scratch.path() + QStringLiteral("/file"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    qputenv("XDG_CACHE_HOME", QFile::encodeName(plain.fileName()));
    ImageDisc disc(QStringLiteral("xorriso.iso"));

    RecordingReporter reporter;
    DesktopShellRecorder shell;
    shell.runFile(QStringLiteral("Exes/qdemo"));
    shell.runFile(QStringLiteral("Exes/nothere"));
    // Reported from the event loop, not from inside the press.
    QCOMPARE(reporter.messages, QStringList());
    QTRY_COMPARE(reporter.messages.size(), 2);
    qunsetenv("XDG_CACHE_HOME");
    QVERIFY(shell.started.isEmpty());
    QCOMPARE(reporter.messages[0],
             QStringLiteral("\"Exes/qdemo\" could not be copied out of the disc image to the "
                            "folder \"%1/qrax/%2/Exes\": the folder cannot be made.")
                 .arg(plain.fileName(), DiscPath::disc().imageId()));
    QCOMPARE(reporter.messages[1], QStringLiteral("The file \"Exes/nothere\" is not on the disc."));
}

QTEST_MAIN(TestImageReaders)
#include "test_imagereaders.moc"
