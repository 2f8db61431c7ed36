// SPDX-License-Identifier: GPL-2.0-or-later
// Images that are not read say why (and which tool converts them); damaged
// images never crash or hang the reader: what the damage touches is missing
// or fails to read, the rest reads as before.
#include "common/files.h"
#include "common/isofixture.h"
#include "common/testpaths.h"
#include "platform/disc/discfilesystem.h"

#include <QtEndian>
#include <QtTest>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {
using IsoFixture::patch;
using IsoFixture::SharedFolderImage;

// The folder holding plain.iso and xorriso.iso. The tests load these into memory and damage the
// copy, so the images on disk stay unchanged between rows.
const QString kImages = TestPath("QRAX_IMAGES");
// The same files as plain folders; an intact file read from a damaged image must match its bytes
// here.
const QString kSampleDisc = TestPath("QRAX_SAMPLE_DISC");

// The offset of the directory record of a path of ISO 9660 names (the root's
// record in the primary volume descriptor for none); -1 when not found.
qint64 recordOf(const QByteArray &iso, const QStringList &path)
{
    // Sector 16 holds the primary volume descriptor, and the root's directory record is embedded
    // in it at byte 156. An empty path skips the loop and returns this offset, 34972.
    qint64 record = 16 * 2048 + 156;
    for (const QString &part : path) {
        // In a directory record the little-endian extent (a sector number) is at byte 2 and the
        // size in bytes at byte 10; damaged_data() uses the same two offsets as its field values.
        qint64 at = qint64(qFromLittleEndian<quint32>(iso.constData() + record + 2)) * 2048;
        const qint64 end = at + qFromLittleEndian<quint32>(iso.constData() + record + 10);
        record = -1;
        // The name starts at byte 33 of a record, so an entry must reach beyond that to be looked
        // at.
        while (record < 0 && at + 33 < end) {
            const int length = uchar(iso[at]);
            // Records do not straddle sectors, so a zero length means the rest of the sector is
            // padding. The scan moves to the next sector: from 20 * 2048 + 1900 it goes to 21 *
            // 2048. Without this jump a zero length would leave the offset where it is and the
            // loop would not end.
            if (length == 0) {
                at = (at / 2048 + 1) * 2048;
                continue;
            }
            // Byte 32 is the length of the name. The version suffix is cut off, so "CTR.TXT;1"
            // matches the part "CTR.TXT"; the comparison is case-sensitive.
            const QByteArray name = iso.mid(at + 33, uchar(iso[at + 32])).split(';').first();
            if (name == part.toLatin1()) record = at;
            at += length;
        }
        if (record < 0) return -1;
    }
    return record;
}

// Lists and reads every file, as far as the disc lets; the number of files
// read whole.
int readEverything(const DiscFileSystem &disc, const QString &folder, int depth)
{
    int whole = 0;
    for (const DiscEntry &e : disc.list(folder)) {
        const QString name = folder + QLatin1Char('/') + e.name;
        // The depth limit ends this walk even if the reader presents a folder that contains
        // itself, as a damaged extent could make it seem; folders found at depth 10 are skipped.
        if (e.isDir && depth < 10) whole += readEverything(disc, name, depth + 1);
        if (e.isDir) continue;
        std::unique_ptr<QIODevice> device = disc.open(name);
        // A file that is listed but does not open is left out of the count and does not stop the
        // walk.
        if (!device) continue;
        QByteArray buffer(1 << 16, '\0');
        qint64 total = 0, got = 0;
        while ((got = device->read(buffer.data(), buffer.size())) > 0)
            total += got;
        // The loop ends with 0 at the end of the file and -1 on an error, so a file counts only if
        // it ended normally after exactly its listed size.
        if (got == 0 && total == e.size) ++whole;
    }
    return whole;
}
} // namespace

// Qt Test calls each _data slot first, then runs the slot of the same name once per row, so each
// row starts from a fresh copy of its image and a temporary folder or buffer of its own.
class TestDamagedImages : public QObject {
    Q_OBJECT
private slots:
    void refusals_data();
    void refusals();
    void damaged_data();
    void damaged();
    void foldersNamedTwice_data();
    void foldersNamedTwice();
};

// Each row gives a file name, its contents and the pieces of text that the refusal must contain.
// Empty contents mean that refusals() makes something other than an ordinary file, or nothing at
// all.
void TestDamagedImages::refusals_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("says");
    const QByteArray iso = fileBytes(kImages + QStringLiteral("/plain.iso"));
    QTest::newRow("CHD") << "game.chd" << QByteArray("MComprHD").append(200, '\0')
                         << QStringList{"CHD", "chdman", "mame-tools"};
    // The footer is appended to a complete ISO image, so the refusal has to come from the end of
    // the file although a readable volume lies before it.
    QTest::newRow("Nero NER5 footer")
        << "disc.nrg" << iso + "NER5" + QByteArray(8, '\0') << QStringList{"NRG", "nrg2iso"};
    // Here the name ends in .iso as well, so only the footer tells the image apart.
    QTest::newRow("Nero NERO footer")
        << "disc.iso" << iso + "NERO" + QByteArray(4, '\0') << QStringList{"NRG", "nrg2iso"};
    QTest::newRow("MDS") << "disc.mds" << QByteArray("MEDIA DESCRIPTOR").append(100, '\1')
                         << QStringList{"MDF/MDS", "mdf2iso"};
    // The extension is in capitals, and the contents are one repeated byte with no volume
    // descriptor.
    QTest::newRow("MDF of another layout")
        << "disc.MDF" << QByteArray(100000, '\7') << QStringList{"MDF/MDS", "mdf2iso"};
    QTest::newRow("multi-session cue")
        << "disc.cue"
        << QByteArray("FILE a.bin BINARY\nTRACK 01 MODE1/2352\nINDEX 01 00:00:00\n"
                      "REM SESSION 02\nFILE b.bin BINARY\nTRACK 02 MODE1/2352\n"
                      "INDEX 01 00:00:00\n")
        << QStringList{"multi-session", "line 4", "bchunk"};
    QTest::newRow("audio CD") << "disc.cue"
                              << QByteArray(
                                     "FILE a.bin BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n")
                              << QStringList{"audio CD", "line 2"};
    QTest::newRow("cue naming a missing file")
        << "disc.cue"
        << QByteArray("REM\nFILE \"nothere.bin\" BINARY\nTRACK 01 MODE1/2048\n"
                      "INDEX 01 00:00:00\n")
        << QStringList{"disc.cue:2: FILE \"nothere.bin\" is not in"};
    QTest::newRow("damaged cue") << "disc.cue" << QByteArray("FILE a.bin BINARY\nINDEX 01 0\n")
                                 << QStringList{"disc.cue:2: INDEX comes before any TRACK"};
    // copy.iso exists, written by refusals(), but has 2048-byte sectors. Taken as 2352-byte ones,
    // sector 16 would be looked for at or after byte 37632 instead of at 32768, where the
    // descriptor is.
    QTest::newRow("cue of the wrong mode")
        << "disc.cue"
        << QByteArray("FILE copy.iso BINARY\nTRACK 01 MODE2/2352\nINDEX 01 00:00:00\n")
        << QStringList{"track 1 (MODE2/2352 in copy.iso) holds no ISO 9660 volume descriptor"};
    QTest::newRow("text") << "notes.iso" << QByteArray("just some words\n")
                          << QStringList{"not a disc image"};
    // Three bytes of sector 16 remain, too few for the descriptor's identifier, which fills bytes
    // 1 to 5.
    QTest::newRow("cut before its volume descriptor")
        << "short.bin" << iso.left(16 * 2048 + 3) << QStringList{"not a disc image"};
    QTest::newRow("FIFO") << "pipe.iso" << QByteArray() << QStringList{"not a regular file"};
    QTest::newRow("folder") << "folder.iso" << QByteArray() << QStringList{"not a regular file"};
    // With empty contents and no special name, nothing is created at this path.
    QTest::newRow("missing") << "gone.iso" << QByteArray() << QStringList{"cannot be opened"};
}

void TestDamagedImages::refusals()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, says);
    QTemporaryDir dir;
    // The temporary folder is new for each row, so the cue sheets find only copy.iso beside them.
    const QString path = dir.filePath(name);
    QVERIFY(writeFile(dir.filePath(QStringLiteral("copy.iso")),
                      fileBytes(kImages + QStringLiteral("/plain.iso"))));
    if (name == QLatin1String("pipe.iso"))
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0644) == 0);
    else if (name == QLatin1String("folder.iso"))
        QVERIFY(QDir().mkpath(path));
    else if (!bytes.isEmpty())
        QVERIFY(writeFile(path, bytes));
    ::alarm(20); // a read that waits on the FIFO ends the run here
    // Opening a FIFO for reading blocks until a writer appears, and there is none here. SIGALRM's
    // default action ends the process, so a hang shows up as a failed run; alarm(0) cancels it
    // once the call returns.
    const DiscImageOpen opened = OpenDiscImage(path);
    ::alarm(0);
    QVERIFY(!opened.disc);
    // The message starts with the bare file name, not with the path of the temporary folder.
    QVERIFY2(opened.refusal.startsWith(name), qPrintable(opened.refusal));
    for (const QString &part : says)
        QVERIFY2(opened.refusal.contains(part), qPrintable(opened.refusal));
}

// A negative value has a special meaning: with an extent field it stands for the root folder's own
// extent, and with a cut, -2 means half the image. An empty intact or failing column skips that
// check, so a row with both empty only requires that opening and reading come to an end.
void TestDamagedImages::damaged_data()
{
    QTest::addColumn<QString>("image");
    QTest::addColumn<QString>("path"); // the record patched, by ISO 9660 names
    QTest::addColumn<int>("field");    // 2: extent, 10: size, -1: cut the image there
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("intact");  // a file the damage leaves readable
    QTest::addColumn<QString>("failing"); // a file that is there but fails to read
    const QString control = QStringLiteral("Engine/Control/Ctr.txt");
    const QString feature = QStringLiteral("Database/Control/featur0.txt");
    // In 2048-byte sectors this extent starts 30 GiB into the image.
    const qint64 far = 0x00F00000;
    for (const char *image : {"plain.iso", "xorriso.iso"}) {
        const QString i = QString::fromLatin1(image);
        // The Joliet tree of xorriso.iso still holds the file's sound record.
        const bool joliet = i == QLatin1String("xorriso.iso");
        // recordOf() walks the ISO 9660 tree only, so a Joliet tree keeps its undamaged record and
        // the file stays readable through it. Without Joliet the same file must fail, and a file
        // in another folder is the intact one.
        QTest::addRow("%s: file extent past the end", image)
            << i << "DATABASE/CONTROL/FEATUR0.TXT" << 2 << far << (joliet ? feature : control)
            << (joliet ? "" : feature);
        QTest::addRow("%s: file size 0xFFFFFFFF", image)
            << i << "DATABASE/CONTROL/FEATUR0.TXT" << 10 << qint64(0xFFFFFFFF)
            << (joliet ? feature : control) << (joliet ? "" : feature);
        // DATABASE then lists the root again, a loop in the tree; the intact file lies under
        // Engine, outside the damaged folder.
        QTest::addRow("%s: folder that is the root", image)
            << i << "DATABASE" << 2 << qint64(-1) << control << "";
        QTest::addRow("%s: folder extent past the end", image)
            << i << "DATABASE" << 2 << far << control << "";
        QTest::addRow("%s: folder size 0xFFFFFFFF", image)
            << i << "DATABASE" << 10 << qint64(0xFFFFFFFF) << control << "";
        QTest::addRow("%s: root extent past the end", image) << i << "" << 2 << far << ""
                                                             << "";
        QTest::addRow("%s: root size 0xFFFFFFFF", image)
            << i << "" << 10 << qint64(0xFFFFFFFF) << ""
            << "";
        QTest::addRow("%s: cut in half", image) << i << "" << -1 << qint64(-2) << ""
                                                << "";
        // Keeps sectors 0 to 17, so the primary volume descriptor survives while whatever lay
        // after sector 17 is gone.
        QTest::addRow("%s: cut after sector 17", image) << i << "" << -1 << qint64(18 * 2048) << ""
                                                        << "";
    }
}

void TestDamagedImages::damaged()
{
    QFETCH(QString, image);
    QFETCH(QString, path);
    QFETCH(int, field);
    QFETCH(qint64, value);
    QFETCH(QString, intact);
    QFETCH(QString, failing);
    QByteArray iso = fileBytes(kImages + QLatin1Char('/') + image);
    if (field < 0) {
        // For -2 this is size / 2; a value that is not negative is the new length in bytes.
        iso.truncate(value < 0 ? iso.size() / -value : value);
    } else {
        const qint64 record = recordOf(iso, path.split(QLatin1Char('/'), Qt::SkipEmptyParts));
        // recordOf() gives -1 for a path it does not find; patching there would damage other bytes
        // than the row means to.
        QVERIFY(record > 0);
        // Byte 158 of the descriptor is the root record at 156 plus 2, its extent.
        const quint32 rootExtent = qFromLittleEndian<quint32>(iso.constData() + 16 * 2048 + 158);
        // The value column is 64 bits wide, so 0xFFFFFFFF stays positive and is written as it is,
        // not taken for the -1 that selects the root's extent.
        patch(iso, record + field, value < 0 ? rootExtent : quint32(value));
    }
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(QStringLiteral("damaged.iso")), iso));

    ::alarm(60); // a reader that hangs ends the run here
    const DiscImageOpen opened = OpenDiscImage(dir.filePath(QStringLiteral("damaged.iso")));
    // The walk's count is ignored, because how much survives depends on the damage; a refusal to
    // open is accepted too unless the row names an intact or failing file.
    if (opened.disc) readEverything(*opened.disc, QString(), 0);
    ::alarm(0);
    if (!intact.isEmpty()) {
        QVERIFY2(opened.disc, qPrintable(opened.refusal));
        std::unique_ptr<QIODevice> device = opened.disc->open(intact);
        QVERIFY(device);
        QCOMPARE(device->readAll(), fileBytes(kSampleDisc + QLatin1Char('/') + intact));
    }
    if (!failing.isEmpty()) {
        // The damaged file must still be listed and open; the failure belongs to the read.
        QVERIFY(opened.disc->exists(failing));
        std::unique_ptr<QIODevice> device = opened.disc->open(failing);
        QVERIFY(device);
        char buffer[4096];
        // Reads near the end because a file with only its size damaged still has its first bytes
        // inside the image. The read must report -1, not 0, which would look like a normal end of
        // file.
        QVERIFY(device->seek(device->size() - 10));
        QCOMPARE(device->read(buffer, sizeof buffer), -1);
    }
}

// ISO 9660 has no folder hard links: a folder extent named by several records
// is read once, under its first record, and the others are counted as left
// out, so that the tree is as large as the image's folder sectors hold.
void TestDamagedImages::foldersNamedTwice_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("leaves");
    QTest::addColumn<bool>("joliet");
    // With 300 records onto 100 folders, 100 folders are expected in the listing and 200 counted
    // as repeated.
    QTest::newRow("plain, 300 records onto 100 folders") << 300 << 100 << false;
    QTest::newRow("Joliet, 300 records onto 100 folders") << 300 << 100 << true;
    // The control case: nothing is repeated, so the count must be 0 and the last record's folder
    // must exist.
    QTest::newRow("plain, each folder named once") << 100 << 100 << false;
}

void TestDamagedImages::foldersNamedTwice()
{
    QFETCH(int, records);
    QFETCH(int, leaves);
    QFETCH(bool, joliet);
    const int files = 5;
    const DiscImageOpen opened =
        OpenDiscImageBytes(SharedFolderImage(records, leaves, files, joliet), "shared.iso");
    QVERIFY2(opened.disc, qPrintable(opened.refusal));
    const DiscFileSystem &disc = *opened.disc;
    const QList<DiscEntry> top = disc.list(QString());
    // The folders kept are D1000 up to D1000 + leaves - 1 in that order, which shows that the
    // first record of each extent wins.
    QCOMPARE(top.size(), leaves);
    QCOMPARE(disc.repeatedFolders(), records - leaves);
    for (int n = 0; n < leaves; ++n) {
        const DiscEntry &folder = top[n];
        QCOMPARE(folder.name, QStringLiteral("D%1").arg(1000 + n));
        QVERIFY(folder.isDir);
        const QList<DiscEntry> held = disc.list(folder.name);
        QCOMPARE(held.size(), files);
        QCOMPARE(held.last().plainName, QStringLiteral("F%1.TXT").arg(files - 1));
    }
    // With 100 folders of 5 files each this is 500; following the repeated records as well would
    // give 1500.
    QCOMPARE(readEverything(disc, QString(), 0), leaves * files);
    std::unique_ptr<QIODevice> file = disc.open(QStringLiteral("D1000/F0.TXT"));
    QVERIFY(file);
    // For 300 records the last name is D1299, which must be absent; for 100 it is D1099, which is
    // listed.
    QCOMPARE(file->readAll(), QByteArray("hello"));
    // The last record names a folder already read, unless no folder is named twice.
    QCOMPARE(disc.exists(QStringLiteral("D%1").arg(1000 + records - 1)), records == leaves);
}

// Runs on a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestDamagedImages)
#include "test_damagedimages.moc"
