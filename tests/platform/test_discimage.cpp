// SPDX-License-Identifier: GPL-2.0-or-later
// Discs read through DiscFileSystem: the sample disc as a folder and as every
// kind of image made of it at build time (xorriso with Joliet and Rock Ridge,
// genisoimage with 8.3 names only, raw sectors with cue sheets and alone).
// Every file is compared with the folder the image was made from.
#include "common/files.h"
#include "common/testpaths.h"
#include "platform/disc/discfilesystem.h"
#include "platform/disc/discpath.h"

#include <QtTest>

namespace {
const QString kImages = TestPath("QRAX_IMAGES");
const QString kSampleDisc = TestPath("QRAX_SAMPLE_DISC");

std::unique_ptr<DiscFileSystem> openDisc(const QString &name)
{
    if (name == QLatin1String("folder")) return OpenDiscFolder(kSampleDisc);
    DiscImageOpen opened = OpenDiscImage(kImages + QLatin1Char('/') + name);
    if (!opened.disc) qWarning("%s", qPrintable(opened.refusal));
    return std::move(opened.disc);
}

QStringList sortedNames(QStringList names, bool exact)
{
    if (!exact)
        for (QString &n : names)
            n = n.toUpper();
    names.sort();
    return names;
}

// Compares a folder of the disc, and all below it, with a real folder:
// names (exactly, or ignoring case for 8.3 images), stat, bytes, run bits.
void compareFolder(const DiscFileSystem &disc, const QString &name, const QString &real,
                   bool exactNames, bool runBits, int *files)
{
    const QList<DiscEntry> entries = disc.list(name);
    QStringList shown;
    for (const DiscEntry &e : entries)
        shown << e.name;
    const QStringList expected =
        QDir(real).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    QCOMPARE(sortedNames(shown, exactNames), sortedNames(expected, exactNames));
    for (const DiscEntry &e : entries) {
        const QString child = name.isEmpty() ? e.name : name + QLatin1Char('/') + e.name;
        const QString realChild = DiscPath::resolve(real + QLatin1Char('/') + e.name);
        const std::optional<DiscEntry> st = disc.stat(child);
        QVERIFY2(st && st->isDir == e.isDir && st->size == e.size, qPrintable(child));
        QCOMPARE(e.isDir, QFileInfo(realChild).isDir());
        if (e.isDir) {
            compareFolder(disc, child, realChild, exactNames, runBits, files);
            if (QTest::currentTestFailed()) return;
            continue;
        }
        QCOMPARE(e.executable, runBits && QFileInfo(realChild).isExecutable());
        const QByteArray bytes = fileBytes(realChild);
        QCOMPARE(e.size, bytes.size());
        std::unique_ptr<QIODevice> device = disc.open(child);
        QVERIFY2(device, qPrintable(child));
        QCOMPARE(device->size(), bytes.size());
        QVERIFY2(device->readAll() == bytes, qPrintable(child));
        ++*files;
    }
}

// A whole file of the disc; "missing" when it cannot be opened.
QByteArray readAll(const DiscFileSystem &disc, const QString &name)
{
    std::unique_ptr<QIODevice> device = disc.open(name);
    return device ? device->readAll() : QByteArrayLiteral("missing");
}

// The bytes at an offset of a file of the disc, after a seek.
QByteArray readAt(QIODevice &device, qint64 offset, qint64 count)
{
    if (!device.seek(offset)) return "seek failed";
    return device.read(count);
}
} // namespace

class TestDiscImage : public QObject {
    Q_OBJECT
private slots:
    void wholeDiscMatchesItsFolder_data() { discs(); }
    void wholeDiscMatchesItsFolder();
    void readsAcrossSectorsAndAtTheEnd_data() { discs(); }
    void readsAcrossSectorsAndAtTheEnd();
    void namesAndMissingFiles_data() { discs(); }
    void namesAndMissingFiles();
    void labelTracksAndRunBits_data() { discs(); }
    void labelTracksAndRunBits();
    void namesOutsideAsciiAndPastJolietsLength();
    void cueFileOnlyBesideTheSheet_data();
    void cueFileOnlyBesideTheSheet();

private:
    static void discs();
};

void TestDiscImage::discs()
{
    QTest::addColumn<QString>("image");
    QTest::addColumn<QString>("reference"); // the folder holding the same files
    QTest::addColumn<bool>("longNames");    // Joliet names, else 8.3 only
    QTest::addColumn<bool>("runBits");      // Rock Ridge (or the folder's own)
    QTest::addColumn<QString>("tracks");
    const QString extract = kImages + QStringLiteral("/plain.extract");
    QTest::newRow("folder") << "folder" << kSampleDisc << true << true << "";
    QTest::newRow("xorriso iso") << "xorriso.iso" << kSampleDisc << true << true << "1 MODE1/2048";
    QTest::newRow("genisoimage 8.3 iso")
        << "plain.iso" << extract << false << false << "1 MODE1/2048";
    QTest::newRow("cue MODE1/2048") << "iso.cue" << kSampleDisc << true << true << "1 MODE1/2048";
    QTest::newRow("cue MODE1/2352, FILE of another name")
        << "Disc One.cue" << kSampleDisc << true << true << "1 MODE1/2352";
    QTest::newRow("cue MODE2/2352 with pregap, audio in its own FILE")
        << "mode2.cue" << kSampleDisc << true << true << "1 MODE2/2352, 2 AUDIO";
    QTest::newRow("upper-case .CUE, bare FILE name in other case, audio in the same FILE")
        << "UPPER.CUE" << extract << false << false << "1 MODE1/2352, 2 AUDIO";
    QTest::newRow("lone MODE1/2352 bin")
        << "mode1.bin" << kSampleDisc << true << true << "1 MODE1/2352";
    QTest::newRow("lone MODE2/2336 bin")
        << "xa2336.bin" << extract << false << false << "1 MODE2/2336";
}

void TestDiscImage::wholeDiscMatchesItsFolder()
{
    QFETCH(QString, image);
    QFETCH(QString, reference);
    QFETCH(bool, longNames);
    QFETCH(bool, runBits);
    const std::unique_ptr<DiscFileSystem> disc = openDisc(image);
    QVERIFY(disc);
    int files = 0;
    compareFolder(*disc, QString(), reference, longNames, runBits, &files);
    QVERIFY(files > 60);
}

void TestDiscImage::readsAcrossSectorsAndAtTheEnd()
{
    QFETCH(QString, image);
    QFETCH(QString, reference);
    const std::unique_ptr<DiscFileSystem> disc = openDisc(image);
    QVERIFY(disc);
    const QString name = QStringLiteral("Engine/Audio/Music/track2.wav");
    const QByteArray bytes = fileBytes(DiscPath::resolve(reference + QLatin1Char('/') + name));
    QVERIFY(bytes.size() > 40 * 2048);
    std::unique_ptr<QIODevice> device = disc->open(name);
    QVERIFY(device);
    QVERIFY(!device->isSequential());
    // Across one sector boundary, across the end of what one read fetched, and
    // back to the start.
    QCOMPARE(readAt(*device, 2040, 20), bytes.mid(2040, 20));
    QCOMPARE(readAt(*device, 16 * 2048 - 7, 2048 * 3), bytes.mid(16 * 2048 - 7, 2048 * 3));
    QCOMPARE(readAt(*device, 0, 5), bytes.left(5));
    // The end: what is left, then nothing.
    QCOMPARE(readAt(*device, bytes.size() - 5, 100), bytes.right(5));
    QVERIFY(device->atEnd());
    QCOMPARE(device->read(10), QByteArray());
    QCOMPARE(readAt(*device, bytes.size() + 10, 10), QByteArray());
}

void TestDiscImage::namesAndMissingFiles()
{
    QFETCH(QString, image);
    QFETCH(bool, longNames);
    const std::unique_ptr<DiscFileSystem> disc = openDisc(image);
    QVERIFY(disc);
    const QByteArray feature = readAll(*disc, QStringLiteral("Database/Control/featur0.txt"));
    QVERIFY(feature.contains("*FeatureTitle"));
    for (const char *other : {"DATABASE\\CONTROL\\FEATUR0.TXT", "database/control//Featur0.Txt",
                              "./Database/Video/../Control/featur0.txt"})
        QVERIFY2(readAll(*disc, QString::fromLatin1(other)) == feature, other);
    if (image != QLatin1String("folder")) {
        // The 8.3 name, with and without its version, and the long name of a file.
        const QString shortName = QStringLiteral("DATABASE/VIDEO/UBERKART.AVI");
        const QByteArray video = readAll(*disc, shortName);
        QVERIFY(video.size() > 1000);
        QCOMPARE(readAll(*disc, shortName + QStringLiteral(";1")), video);
        if (longNames)
            QCOMPARE(readAll(*disc, QStringLiteral("Database/Video/uberkart_talk.avi")), video);
    }

    // Out of the disc and back in: on a folder disc that is a real path to
    // the same file, and still no name of the disc.
    const QString outAndIn = QStringLiteral("Database/../../%1/Database").arg(disc->volumeLabel());
    for (const QString &name :
         {QStringLiteral("Database/Control/featur99.txt"),
          QStringLiteral("Database/Control/featur0.txt/x"), QStringLiteral("Nowhere/featur0.txt"),
          QStringLiteral("Database/Contro"), outAndIn + QStringLiteral("/Control/featur0.txt"),
          outAndIn}) {
        QVERIFY2(!disc->exists(name) && !disc->open(name) && disc->list(name).isEmpty() &&
                     disc->localPath(name).isEmpty(),
                 qPrintable(name));
    }
    QVERIFY(disc->stat(QStringLiteral("Database"))->isDir);
    QVERIFY(!disc->open(QStringLiteral("Database")));
}

void TestDiscImage::labelTracksAndRunBits()
{
    QFETCH(QString, image);
    QFETCH(bool, runBits);
    QFETCH(QString, tracks);
    const std::unique_ptr<DiscFileSystem> disc = openDisc(image);
    QVERIFY(disc);
    QStringList listed;
    for (const DiscTrack &t : disc->tracks())
        listed << QStringLiteral("%1 %2").arg(t.number).arg(t.mode);
    QCOMPARE(listed.join(QStringLiteral(", ")), tracks);
    QCOMPARE(disc->volumeLabel(),
             image == QLatin1String("folder") ? QStringLiteral("disc") : QStringLiteral("QRAX299"));
    QCOMPARE(disc->stat(QStringLiteral("Exes/qdemo"))->executable, runBits);
    QVERIFY(!disc->stat(QStringLiteral("Exes/readme.txt"))->executable);
}

void TestDiscImage::namesOutsideAsciiAndPastJolietsLength()
{
    const std::unique_ptr<DiscFileSystem> disc = openDisc(QStringLiteral("names.iso"));
    QVERIFY(disc);
    const QString folder = QStringLiteral("Ch\u00E2teau Noir");
    const QString menu = QStringLiteral("Caf\u00E9 \u2018menu\u2019.txt");
    QCOMPARE(disc->list(folder).size(), 1);
    QCOMPARE(disc->list(folder).first().name, menu);
    QCOMPARE(readAll(*disc, folder.toUpper() + QLatin1Char('/') + menu.toUpper()), "menu\n");
    // Joliet keeps 64 characters of a name; the Rock Ridge name is shown and
    // finds the file, and so does the cut name.
    const QString longName = QStringLiteral(
        "A file name that is much longer than sixty-four characters, for Joliet.txt");
    QStringList root;
    for (const DiscEntry &e : disc->list(QString()))
        root << e.name;
    QCOMPARE(root, QStringList({longName, folder}));
    QCOMPARE(
        readAll(*disc, QStringLiteral(
                           "A file name that is much longer than sixty-four characters, f.txt")),
        "long\n");
    QCOMPARE(readAll(*disc, longName), "long\n");
    QCOMPARE(readAll(*disc, longName.toLower()), "long\n");
}

void TestDiscImage::cueFileOnlyBesideTheSheet_data()
{
    QTest::addColumn<QString>("file"); // the FILE name; %1: the folder outside
    QTest::addColumn<bool>("beside");  // an image of that name beside the sheet
    QTest::newRow("another machine's path") << "D:\\Games\\disc.iso" << true;
    QTest::newRow("up and out") << "../outside/disc.iso" << false;
    QTest::newRow("absolute path") << "%1/disc.iso" << false;
    QTest::newRow("up and out, found beside") << "../outside/disc.iso" << true;
}

// A cue sheet's FILE is looked for beside the sheet by its last part only:
// another image elsewhere is never taken for this disc.
void TestDiscImage::cueFileOnlyBesideTheSheet()
{
    QFETCH(QString, file);
    QFETCH(bool, beside);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("cues")));
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("outside")));
    const QString outside = dir.filePath(QStringLiteral("outside"));
    QVERIFY(QFile::link(kImages + QStringLiteral("/plain.iso"), outside + "/disc.iso"));
    if (beside)
        QVERIFY(QFile::link(kImages + QStringLiteral("/plain.iso"),
                            dir.filePath(QStringLiteral("cues/Disc.ISO"))));
    QFile cue(dir.filePath(QStringLiteral("cues/disc.cue")));
    QVERIFY(cue.open(QIODevice::WriteOnly));
    cue.write("FILE \"" + QString(file).replace(QStringLiteral("%1"), outside).toUtf8() +
              "\" BINARY\r\nTRACK 01 MODE1/2048\r\nINDEX 01 00:00:00\r\n");
    cue.close();
    const DiscImageOpen opened = OpenDiscImage(cue.fileName());
    if (!beside) {
        QVERIFY(!opened.disc);
        QVERIFY2(opened.refusal.contains(QStringLiteral("is not in")), qPrintable(opened.refusal));
        return;
    }
    QVERIFY2(opened.disc, qPrintable(opened.refusal));
    QVERIFY(readAll(*opened.disc, QStringLiteral("Database/Control/featur0.txt"))
                .contains("*FeatureTitle"));
}

QTEST_GUILESS_MAIN(TestDiscImage)
#include "test_discimage.moc"
