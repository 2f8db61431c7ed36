// The shelf of a folder: which of its entries are discs with tiles, which
// are counted as no discs of this kind and which are not found, with the
// labels the tiles show; and the thumbnail cache that makes a second visit
// read no image.
#include "common/testpaths.h"
#include "shelf/scan.h"
#include "shelf/thumbnailcache.h"
#include "shelf/tile.h"

#include <QtTest>
#include <sys/stat.h>
#include <utime.h>

namespace {

// The size the tiles' pictures are made at.
constexpr QSize kFace{160, 121};

QString image(const char *name)
{
    return TestPath("QRAX_IMAGES") + QLatin1Char('/') + QLatin1String(name);
}

// Links instead of copying, so large images cost nothing. A failed QVERIFY leaves only this
// helper: the failure is recorded, but the caller runs on.
void link(const QString &target, const QString &name)
{
    QDir().mkpath(QFileInfo(name).path());
    QVERIFY(QFile::link(target, name));
}

void write(const QString &name, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(name).path());
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Gives the whole file when it is shorter than bytes, and an empty array when it cannot be opened.
QByteArray head(const QString &file, qint64 bytes)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.read(bytes) : QByteArray();
}

// Folds kind, label and picture size into one string, so that a table row can state all three. A
// picture of the wrong size gets a text that no row expects.
QString describe(const ShelfTile &tile)
{
    switch (tile.kind) {
    case ShelfTile::Kind::Picture:
        return tile.picture.size() != QSize(160, 121)
                   ? QStringLiteral("no picture of the tile's size")
                   : QStringLiteral("tile ") + tile.label;
    case ShelfTile::Kind::Plain: return QStringLiteral("plain ") + tile.label;
    case ShelfTile::Kind::NotADisc: break;
    }
    return QStringLiteral("counted");
}

} // namespace

// The tests share one folder and one cache, both made by initTestCase. secondVisitReadsNoImage
// replaces an image in that folder, so it has to stay last.
class TestScan : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void entries_data();
    void entries();
    void foundInNameOrder();
    void shelvesOnlyAFolderThatHoldsDiscs();
    void secondVisitReadsNoImage();

private:
    QTemporaryDir m_scratch;
    QString m_folder;
    // Maps the name of each found entry, relative to m_folder, to the text describe() gives for
    // its tile.
    QHash<QString, QString> m_seen;
};

void TestScan::initTestCase()
{
    // Set before any cache is used, so that code following this variable stays out of the user's
    // own cache.
    qputenv("XDG_CACHE_HOME", m_scratch.filePath(QStringLiteral("cache")).toUtf8());
    m_folder = m_scratch.filePath(QStringLiteral("discs"));
    const QString disc = TestPath("QRAX_SAMPLE_DISC");
    const auto at = [this](const char *name) { return m_folder + QLatin1Char('/') + name; };
    link(image("xorriso.iso"), at("Issue 1.iso"));
    link(image("mode1.bin"), at("sub/mode1.bin"));
    // The sheet is put beside mode1.bin, and the two make one shelf entry: the BIN gets none of
    // its own.
    write(at("sub/Issue 2.cue"), head(image("Disc One.cue"), 4096));
    link(image("xa2336.bin"), at("Issue 3.bin"));
    link(disc + QLatin1String("/Engine"), at("Issue 4/Engine"));
    link(disc + QLatin1String("/Database"), at("Issue 4/Database"));
    link(image("names.iso"), at("other.iso"));
    // One MiB still holds the folders, so the label can be read though the cover cannot be drawn.
    // The 40000 bytes of the next file reach past the volume descriptor at byte 32768 but end
    // within the folders.
    write(at("cut after its folders.iso"), head(image("xorriso.iso"), 1 << 20));
    write(at("cut in its folders.iso"), head(image("xorriso.iso"), 40000));
    write(at("junk.iso"), QByteArray(50000, '\x5a'));
    link(image("xorriso.iso"), at("a/b/c/deep.iso"));
    write(at("notes.txt"), "not an image\n");
    link(image("xorriso.iso"), at(".hidden.iso"));

    ThumbnailCache cache(m_scratch.filePath(QStringLiteral("cache/thumbnails")));
    // Besides filling m_seen, this puts the covers into the cache that secondVisitReadsNoImage
    // relies on.
    for (const DiscCandidate &found : FindDiscs(m_folder))
        m_seen.insert(found.name, describe(MakeTile(found, cache, QDeadlineTimer(60000), kFace)));
}

void TestScan::entries_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("seen");
    QTest::newRow("ISO") << "Issue 1.iso"
                         << "tile QRAX299";
    QTest::newRow("BIN/CUE, one level down") << "sub/Issue 2.cue"
                                             << "tile QRAX299";
    QTest::newRow("BIN of the cue sheet") << "sub/mode1.bin"
                                          << "";
    QTest::newRow("lone BIN") << "Issue 3.bin"
                              << "tile QRAX299";
    QTest::newRow("disc folder") << "Issue 4"
                                 << "tile Issue 4";
    QTest::newRow("ISO of something else") << "other.iso"
                                           << "counted";
    QTest::newRow("truncated after its folders") << "cut after its folders.iso"
                                                 << "plain QRAX299";
    QTest::newRow("truncated in its folders") << "cut in its folders.iso"
                                              << "counted";
    QTest::newRow("junk .iso") << "junk.iso"
                               << "counted";
    QTest::newRow("three levels down") << "a/b/c/deep.iso"
                                       << "";
    QTest::newRow("no image") << "notes.txt"
                              << "";
    QTest::newRow("hidden") << ".hidden.iso"
                            << "";
}

void TestScan::entries()
{
    QFETCH(QString, name);
    QFETCH(QString, seen);
    // QHash::value gives an empty string for a name that FindDiscs did not return, so a row can
    // also expect that an entry is not found.
    QCOMPARE(m_seen.value(name), seen);
}

void TestScan::foundInNameOrder()
{
    QStringList names;
    for (const DiscCandidate &found : FindDiscs(m_folder))
        names << found.name;
    // The order ignores case: "cut" comes before "Issue", which comes before "junk". An entry in a
    // subfolder sorts by its whole relative path.
    QCOMPARE(names,
             (QStringList{"cut after its folders.iso", "cut in its folders.iso", "Issue 1.iso",
                          "Issue 3.bin", "Issue 4", "junk.iso", "other.iso", "sub/Issue 2.cue"}));
}

void TestScan::shelvesOnlyAFolderThatHoldsDiscs()
{
    QVERIFY(ShelvesFolder(m_folder));
    QVERIFY(ShelvesFolder(m_folder + QLatin1String("/sub")));
    // A disc, a folder of nothing and a file are no shelves.
    QVERIFY(!ShelvesFolder(m_folder + QLatin1String("/Issue 4")));
    // Seen from here the image lies two folders down, in b/c, which is too deep to count.
    QVERIFY(!ShelvesFolder(m_folder + QLatin1String("/a")));
    QVERIFY(!ShelvesFolder(m_folder + QLatin1String("/Issue 1.iso")));
}

void TestScan::secondVisitReadsNoImage()
{
    // The image is swapped for junk of the same time: the cache's entry
    // still stands for it, so nothing of the file is read. A new time
    // makes the entry stale.
    const QString file = m_folder + QLatin1String("/Issue 1.iso");
    const QString junk = m_folder + QLatin1String("/junk.iso");
    // Whole seconds, because utime() below can set no finer time.
    const qint64 time = QFileInfo(file).lastModified().toSecsSinceEpoch();
    ThumbnailCache cache(m_scratch.filePath(QStringLiteral("cache/thumbnails")));
    const CachedCover stored = cache.find(file, kLargeThumbnail);
    QCOMPARE(stored.state, CachedCover::State::Picture);
    QCOMPARE(stored.label, QStringLiteral("QRAX299"));
    QCOMPARE(stored.picture.width(), kLargeThumbnail);
    // Removes only the link; the image it points to is left alone.
    QVERIFY(QFile::remove(file));
    QVERIFY(QFile::link(junk, file));
    struct utimbuf times {};
    times.actime = times.modtime = time;
    QCOMPARE(::utime(QFile::encodeName(junk).constData(), &times), 0);
    // Built by hand with the same path as before, since the cache looks its entry up by the file's
    // path.
    const DiscCandidate candidate{file, QStringLiteral("Issue 1.iso"), false};
    QCOMPARE(describe(MakeTile(candidate, cache, QDeadlineTimer(60000), kFace)),
             QStringLiteral("tile QRAX299"));
    // Assigns from right to left: modtime grows by 10 first, then actime takes the new value. Now
    // the junk itself is read, and it is counted just as junk.iso was.
    times.actime = times.modtime += 10;
    QCOMPARE(::utime(QFile::encodeName(junk).constData(), &times), 0);
    QCOMPARE(describe(MakeTile(candidate, cache, QDeadlineTimer(60000), kFace)),
             QStringLiteral("counted"));
}

QTEST_MAIN(TestScan)
#include "test_scan.moc"
