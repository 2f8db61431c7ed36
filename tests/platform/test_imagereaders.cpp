// SPDX-License-Identifier: GPL-2.0-or-later
// The front-end's readers on a disc image: once the image is the disc, every
// reader (control lists, bitmaps, GIF banners, WAV music, videos, the
// programs the launcher starts) takes its bytes from the image, and gets
// the same as from the folder the image was made of.
#include "common/desktopshellrecorder.h"
#include "common/files.h"
#include "common/recordingreporter.h"
#include "common/testpaths.h"
#include "common/testutil.h"
#include "data/controllist.h"
#include "data/discfiles.h"
#include "platform/base/errors.h"
#include "platform/desktop/copywindow.h"
#include "platform/disc/discpath.h"
#include "platform/disc/imagecopy.h"
#include "platform/draw/gifbanner.h"
#include "platform/formats/bitmaps.h"
#include "platform/formats/wavstream.h"
#include "platform/media/mediaplayer.h"

#include <QtTest>
#include <QtWidgets>
#include <sys/stat.h>
#include <unistd.h>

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

bool makeIso(const QString &label, const QString &from, const QString &image)
{
    QProcess xorriso;
    xorriso.start(QStringLiteral("xorriso"),
                  {"-as", "mkisofs", "-R", "-J", "-V", label, "-o", image, from});
    return xorriso.waitForFinished(60000) && xorriso.exitStatus() == QProcess::NormalExit &&
           xorriso.exitCode() == 0;
}

// Three images of one id in `folder`: "b.iso" holds Exes/Game/game.sh, which
// prints LEGIT, beside a readme and a 1.5 MB file before it, so that the
// script lies past the first megabyte, which the id hashes; "a.iso" is a
// byte copy with LEGIT made EVIL_, "c.iso" one left as it is.
bool makeTwinImages(const QString &folder)
{
    const QString game = folder + QStringLiteral("/src/Exes/Game");
    if (!QDir().mkpath(game) ||
        !writeFile(game + QStringLiteral("/aaa.dat"), QByteArray(1500000, 'p')) ||
        !writeFile(game + QStringLiteral("/game.sh"), "#!/bin/sh\necho LEGIT\n") ||
        !writeFile(game + QStringLiteral("/readme.txt"), "Game\n") ||
        !QFile::setPermissions(game + QStringLiteral("/game.sh"),
                               QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return false;
    const QString b = folder + QStringLiteral("/b.iso");
    if (!makeIso(QStringLiteral("TWIN"), folder + QStringLiteral("/src"), b)) return false;
    QFile image(b);
    if (!image.open(QIODevice::ReadOnly)) return false;
    QByteArray bytes = image.readAll();
    const qsizetype at = bytes.indexOf("echo LEGIT");
    if (at < 512 * 2048 || bytes.indexOf("echo LEGIT", at + 1) >= 0) return false;
    if (!writeFile(folder + QStringLiteral("/c.iso"), bytes)) return false;
    bytes.replace(at + 5, 5, "EVIL_");
    return writeFile(folder + QStringLiteral("/a.iso"), bytes);
}

// An image of one folder below Exes holding a 300 000-byte file under six
// names (hard links: xorriso gives them one extent), a small file and
// `empty` empty files. With `distinct`, each directory record of the big file
// gets a size of its own: the names then overlap on the image without being
// one file.
QString makeSharedImage(const QString &folder, bool distinct, int empty = 0)
{
    const QString big = folder + QStringLiteral("/src/Exes/Big");
    if (!QDir().mkpath(big)) return {};
    QFile data(big + QStringLiteral("/a.dat"));
    if (!data.open(QIODevice::WriteOnly)) return {};
    QByteArray bytes(300000, 0);
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7 / 3);
    data.write(bytes);
    data.close();
    for (int i = 1; i <= 5; ++i)
        if (::link(QFile::encodeName(data.fileName()).constData(),
                   QFile::encodeName(big + QStringLiteral("/b%1.dat").arg(i)).constData()) != 0)
            return {};
    QFile small(big + QStringLiteral("/run.txt"));
    if (!small.open(QIODevice::WriteOnly)) return {};
    small.write("run\n");
    small.close();
    for (int i = 0; i < empty; ++i)
        if (!writeFile(big + QStringLiteral("/e%1").arg(i), {})) return {};
    const QString image = folder + QStringLiteral("/shared.iso");
    if (!makeIso(QStringLiteral("SHARED"), folder + QStringLiteral("/src"), image)) return {};
    if (!distinct) return image;
    QFile patch(image);
    if (!patch.open(QIODevice::ReadWrite)) return {};
    QByteArray all = patch.readAll();
    // A directory record's size: 32 bits little-endian, then big-endian.
    const auto both = [](quint32 size) {
        QByteArray field(8, 0);
        qToLittleEndian(size, field.data());
        qToBigEndian(size, field.data() + 4);
        return field;
    };
    quint32 size = 300000;
    for (qsizetype at = all.indexOf(both(300000)); at >= 0; at = all.indexOf(both(300000), at + 8))
        all.replace(at, 8, both(--size));
    patch.seek(0);
    patch.write(all);
    return size < 300000 - 6 ? image : QString();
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
    void aCopyIsReusedForItsOwnImageOnly_data();
    void aCopyIsReusedForItsOwnImageOnly();
    void programsOfAnImageAskOnce();
    void aKilledCopysScratchIsRemoved();
    void aCopyThatCannotBeMadeIsReported();
    void sharedBytesAreCopiedOnce_data();
    void sharedBytesAreCopiedOnce();
    void aCancelledCopyLeavesNothing();
    void aLongCopyShowsItsWindow();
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

        AnimationClock clock;
        GifBanner banner(&clock, nullptr);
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
    QTest::addColumn<QString>("target"); // pressed twice
    QTest::addColumn<QString>("file");   // harmed between the presses
    QTest::addColumn<QString>("harm");
    const QString patch = QStringLiteral("Exes/Patches/patch11.sh");
    const QString beside = QStringLiteral("Exes/Patches/patch101.sh");
    const QString readme = QStringLiteral("Exes/readme.txt");
    QTest::newRow("a file changed, same size") << patch << beside << "change";
    QTest::newRow("a lone file rewritten") << readme << readme << "rewrite";
    QTest::newRow("a file removed") << patch << beside << "remove";
    QTest::newRow("no manifest") << patch << beside << "manifest";
}

// A copy is reused only while it is what was copied: one changed or cut
// since (a cache cleaner, the program itself, a copy of another image left
// under the same name) is made again.
void TestImageReaders::aCopyNoLongerWholeIsMadeAgain()
{
    QFETCH(QString, target);
    QFETCH(QString, file);
    QFETCH(QString, harm);
    QTemporaryDir cache;
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    ImageDisc disc(QStringLiteral("xorriso.iso"));
    const QString top = cache.path() + QStringLiteral("/qrax/") + DiscPath::disc().imageId();
    DesktopShellRecorder shell;
    // The copy the shell was handed last: a program started or a document opened.
    const auto handed = [&shell] {
        QStringList paths;
        for (const DesktopShellRecorder::Start &start : shell.started)
            paths << start.program;
        for (const QString &url : shell.opened)
            paths << QUrl(url).toLocalFile();
        return paths;
    };
    shell.runFile(target);
    QCOMPARE(handed(), QStringList{top + QLatin1Char('/') + target});
    QFile made(top + QLatin1Char('/') + file);
    QVERIFY(made.open(QIODevice::ReadOnly));
    const QByteArray original = made.readAll();
    made.close();
    if (harm == QLatin1String("change")) {
        QVERIFY(made.open(QIODevice::ReadWrite));
        made.write(QByteArray(original.size(), 'x'));
        made.close();
    } else if (harm == QLatin1String("rewrite")) {
        QVERIFY(made.open(QIODevice::WriteOnly | QIODevice::Truncate));
        made.write("a changed copy of the file\n");
        made.close();
    } else if (harm == QLatin1String("remove")) {
        QVERIFY(made.remove());
    } else {
        QVERIFY(QFile::remove(top + QStringLiteral("/Exes/.Patches.qrax-manifest")));
    }
    shell.runFile(target);
    QCOMPARE(handed().size(), 2);
    QCOMPARE(handed().last(), top + QLatin1Char('/') + target);
    QVERIFY(made.open(QIODevice::ReadOnly));
    QCOMPARE(made.readAll(), original);
    qunsetenv("XDG_CACHE_HOME");
}

void TestImageReaders::aCopyIsReusedForItsOwnImageOnly_data()
{
    QTest::addColumn<QString>("first"); // whose readme is opened first, copying the folder
    QTest::addColumn<bool>("reused");   // by b.iso's script
    QTest::newRow("the image's own copy") << "b.iso" << true;
    QTest::newRow("a copy made from a byte-identical image") << "c.iso" << true;
    QTest::newRow("a copy made from an image patched past the id's bytes") << "a.iso" << false;
}

// Images whose ids match are still told apart: a copy runs only the image's
// own bytes, and is not made again while it holds them.
void TestImageReaders::aCopyIsReusedForItsOwnImageOnly()
{
    QFETCH(QString, first);
    QFETCH(bool, reused);
    QTemporaryDir folder;
    QVERIFY(makeTwinImages(folder.path()));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(folder.path() + QStringLiteral("/cache")));
    DesktopShellRecorder shell;
    QCOMPARE(DiscPath::useDisc(folder.path() + QLatin1Char('/') + first), QString());
    const QString id = DiscPath::disc().imageId();
    const QString game =
        folder.path() + QStringLiteral("/cache/qrax/") + id + QStringLiteral("/Exes/Game/game.sh");
    shell.runFile(QStringLiteral("Exes/Game/readme.txt"));
    QCOMPARE(shell.opened.size(), 1);
    QFile copy(game);
    QVERIFY(copy.open(QIODevice::ReadWrite));
    const QDateTime old(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC);
    QVERIFY(copy.setFileTime(old, QFileDevice::FileModificationTime));
    copy.close();

    QCOMPARE(DiscPath::useDisc(folder.path() + QStringLiteral("/b.iso")), QString());
    QCOMPARE(DiscPath::disc().imageId(), id);
    shell.runFile(QStringLiteral("Exes/Game/game.sh"));
    DiscPath::setDisc(nullptr);
    qunsetenv("XDG_CACHE_HOME");
    QCOMPARE(shell.questions.size(), 1);
    QCOMPARE(shell.started.size(), 1);
    QCOMPARE(shell.started[0].program, game);
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), QByteArray("#!/bin/sh\necho LEGIT\n"));
    QCOMPARE(QFileInfo(game).lastModified().toUTC() == old, reused);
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

void TestImageReaders::sharedBytesAreCopiedOnce_data()
{
    QTest::addColumn<bool>("distinct");
    QTest::addColumn<int>("empty"); // empty files beside
    QTest::addColumn<qint64>("keepFree");
    QTest::addColumn<QString>("refusal"); // the reason in the box; empty when copied
    QTest::newRow("one file under six names: one copy, five links")
        << false << 0 << kCopyKeepsFree << QString();
    QTest::newRow("six overlapping files: more than the image")
        << true << 0 << kCopyKeepsFree
        << "it would write 1.7 MB, more than the whole image holds (";
    QTest::newRow("a thousand empty files: more than the image")
        << false << 1000 << kCopyKeepsFree
        << "it would write 4.2 MB, more than the whole image holds (";
    QTest::newRow("less than what must stay free") << false << 0 << (qint64(1) << 62) << "where ";
}

// Names that share their bytes on an image are written once; a copy larger
// than the image, or one that would leave too little free, is refused before
// anything is written.
void TestImageReaders::sharedBytesAreCopiedOnce()
{
    QFETCH(bool, distinct);
    QFETCH(int, empty);
    QFETCH(qint64, keepFree);
    QFETCH(QString, refusal);
    QTemporaryDir folder;
    const QString image = makeSharedImage(folder.path(), distinct, empty);
    QVERIFY(!image.isEmpty());
    const DiscImageOpen open = OpenDiscImage(image);
    QVERIFY2(open.disc, qPrintable(open.refusal));
    const QString cache = folder.path() + QStringLiteral("/cache");
    const ImageCopyPlan plan =
        PlanImageCopy(*open.disc, QStringLiteral("Exes/Big/run.txt"), cache, keepFree);
    const LocalCopy copy = CarryOutImageCopy(*open.disc, plan);
    const QString top = cache + QLatin1Char('/') + open.disc->imageId();
    if (!refusal.isEmpty()) {
        QVERIFY(copy.path.isEmpty());
        QVERIFY2(
            copy.error.startsWith(QStringLiteral("\"Exes/Big/run.txt\" is not copied out "
                                                 "of the disc image to the folder \"%1/Exes\": ")
                                      .arg(top)),
            qPrintable(copy.error));
        QVERIFY2(copy.error.contains(refusal), qPrintable(copy.error));
        QVERIFY(!QFileInfo::exists(top));
        return;
    }
    QCOMPARE(plan.bytes, 300000 + 4);
    QCOMPARE(copy.path, top + QStringLiteral("/Exes/Big/run.txt"));
    struct stat first {};
    QCOMPARE(::stat(QFile::encodeName(top + QStringLiteral("/Exes/Big/a.dat")).constData(), &first),
             0);
    QCOMPARE(first.st_nlink, nlink_t(6));
    for (int i = 1; i <= 5; ++i) {
        struct stat link {};
        const QString name = top + QStringLiteral("/Exes/Big/b%1.dat").arg(i);
        QCOMPARE(::stat(QFile::encodeName(name).constData(), &link), 0);
        QCOMPARE(link.st_ino, first.st_ino);
    }
    QFile made(top + QStringLiteral("/Exes/Big/b3.dat"));
    QVERIFY(made.open(QIODevice::ReadOnly));
    QFile original(folder.path() + QStringLiteral("/src/Exes/Big/a.dat"));
    QVERIFY(original.open(QIODevice::ReadOnly));
    QVERIFY(made.readAll() == original.readAll());
    // The manifest names the image and lists every name; the copy is whole
    // and reused.
    QFile manifest(top + QStringLiteral("/Exes/.Big.qrax-manifest"));
    QVERIFY(manifest.open(QIODevice::ReadOnly));
    QCOMPARE(manifest.readAll().count('\n'), 1 + 7);
    made.close();
    QVERIFY(made.open(QIODevice::ReadWrite));
    const QDateTime old(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC);
    QVERIFY(made.setFileTime(old, QFileDevice::FileModificationTime));
    const QString b1 = QStringLiteral("Exes/Big/b1.dat");
    QCOMPARE(CarryOutImageCopy(*open.disc, PlanImageCopy(*open.disc, b1, cache)).path,
             top + QLatin1Char('/') + b1);
    QCOMPARE(QFileInfo(made.fileName()).lastModified().toUTC(), old);
}

// A copy the user stops leaves neither the copy nor its scratch folder.
void TestImageReaders::aCancelledCopyLeavesNothing()
{
    QTemporaryDir folder;
    const QString image = makeSharedImage(folder.path(), false);
    QVERIFY(!image.isEmpty());
    const DiscImageOpen open = OpenDiscImage(image);
    QVERIFY(open.disc);
    const QString cache = folder.path() + QStringLiteral("/cache");
    const ImageCopyPlan plan = PlanImageCopy(*open.disc, QStringLiteral("Exes/Big/a.dat"), cache);
    CopyProgress progress;
    progress.cancel(); // as if pressed after the folder was made
    const LocalCopy copy = CarryOutImageCopy(*open.disc, plan, &progress);
    QVERIFY(copy.cancelled);
    QVERIFY(copy.path.isEmpty());
    QVERIFY(copy.error.isEmpty());
    const QString exes = cache + QLatin1Char('/') + open.disc->imageId() + QStringLiteral("/Exes");
    QCOMPARE(QDir(exes).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
}

// A copy that takes a while shows its window, whose Cancel stops it; a short
// one shows none.
void TestImageReaders::aLongCopyShowsItsWindow()
{
    QStringList shown;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&shown] {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->objectName() != QLatin1String("copyWindow") || !window->isVisible())
                continue;
            auto *label = window->findChild<QLabel *>();
            shown << (label ? label->text() : QString());
            auto *buttons = window->findChild<QDialogButtonBox *>();
            if (buttons)
                QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
        }
    });
    watch.start(20);

    const LocalCopy quick = CopyWithWindow([](CopyProgress &) {
        LocalCopy done;
        done.path = QStringLiteral("/copy");
        return done;
    });
    QCOMPARE(quick.path, QStringLiteral("/copy"));
    QVERIFY(shown.isEmpty());

    const LocalCopy stopped = CopyWithWindow([](CopyProgress &progress) {
        progress.start(1000);
        progress.setFile(QStringLiteral("Exes/Big/a.dat"));
        QDeadlineTimer limit(30000);
        while (!progress.cancelled() && !limit.hasExpired()) {
            if (progress.done() < 500) progress.add(1);
            QThread::msleep(1);
        }
        LocalCopy result;
        result.cancelled = progress.cancelled();
        return result;
    });
    QVERIFY(stopped.cancelled);
    QVERIFY(!shown.isEmpty());
    QCOMPARE(shown.first(), QStringLiteral("Copying \"Exes/Big/a.dat\" out of the disc image"));
}

QTEST_MAIN(TestImageReaders)
#include "test_imagereaders.moc"
