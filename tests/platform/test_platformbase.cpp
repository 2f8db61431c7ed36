/*
 * Checks the base layer that the rest of the platform code stands on: finding disc files whatever
 * their case, choosing the XDG folders, reporting errors, loading bitmaps and scaling pictures and
 * rectangles for the screen. Most slots take their cases from a table of the same name ending in
 * _data and run once per row. The disc tests each write a small disc of their own and look names
 * up on it. The error tests put a recording reporter in place and compare the collected messages.
 * No slot depends on what another left behind.
 */
#include "common/recordingreporter.h"
#include "common/testutil.h"
#include "platform/base/errors.h"
#include "platform/base/xdgfolders.h"
#include "platform/desktop/application.h"
#include "platform/desktop/errorreporter.h"
#include "platform/disc/discpath.h"
#include "platform/draw/drawsurface.h"
#include "platform/draw/pictures.h"
#include "platform/draw/windowplace.h"
#include "platform/formats/bitmaps.h"

#include <QBuffer>
#include <QtEndian>
#include <QtTest>

class TestPlatformBase : public QObject {
    Q_OBJECT
private slots:
    void resolveIgnoresCase_data();
    void resolveIgnoresCase();
    void exactMatchComesFirst();
    void readOnlyUpperCaseDisc();
    void xdgFolders_data();
    void xdgFolders();
    void errorBoxText_data();
    void errorBoxText();
    void guardedHandlerReportsOnce();
    void errorInTimerHandlerIsReportedAndLoopGoesOn();
    void hostileBitmaps_data();
    void hostileBitmaps();
    void picturesForTheScreen_data();
    void picturesForTheScreen();
    void windowOverSurfacePart_data();
    void windowOverSurfacePart();
};

void TestPlatformBase::resolveIgnoresCase_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("exists");
    QTest::newRow("as written") << "Engine/Control/Ctr.txt" << true;
    QTest::newRow("backslashes") << "Engine\\Control\\Ctr.txt" << true;
    QTest::newRow("lower case") << "engine/control/ctr.txt" << true;
    QTest::newRow("mixed separators") << "ENGINE\\control/CTR.TXT" << true;
    QTest::newRow("doubled separator") << "Engine\\\\Control\\Ctr.txt" << true;
    QTest::newRow("missing file") << "Engine/Control/Nope.txt" << false;
    QTest::newRow("missing folder") << "Engine/Nope/Ctr.txt" << false;
    // Only regular files count as existing, so a folder that is there still gives false.
    QTest::newRow("folder is no file") << "engine/control" << false;
}

void TestPlatformBase::resolveIgnoresCase()
{
    QFETCH(QString, name);
    QFETCH(bool, exists);
    FixtureDisc disc;
    disc.write("Engine/Control/Ctr.txt", "x");
    QCOMPARE(DiscPath::fileExists(name), exists);
    // The resolved name has the spelling used on the disc, with single forward slashes, whatever
    // the caller wrote.
    if (exists) QCOMPARE(DiscPath::resolve(name), QStringLiteral("Engine/Control/Ctr.txt"));
}

// Needs a file system that tells upper from lower case, as the two names differ in nothing else.
void TestPlatformBase::exactMatchComesFirst()
{
    FixtureDisc disc;
    disc.write("data/File.txt", "upper");
    disc.write("data/file.txt", "lower");
    QCOMPARE(DiscPath::resolve("data/file.txt"), QStringLiteral("data/file.txt"));
    QCOMPARE(DiscPath::resolve("data/File.txt"), QStringLiteral("data/File.txt"));
    // This spelling matches neither file exactly and both when case is ignored. Which one is taken
    // is left open, so only the existence is checked.
    QVERIFY(DiscPath::fileExists("DATA/FILE.TXT"));
    // A file added after the folder was listed is still found.
    QVERIFY(!DiscPath::fileExists("data/new.txt"));
    // The failed lookup just before may have listed the folder already; its answer must not be
    // kept once the file is there.
    disc.write("data/NEW.TXT", "n");
    QVERIFY(DiscPath::fileExists("data/new.txt"));
}

void TestPlatformBase::readOnlyUpperCaseDisc()
{
    FixtureDisc disc;
    disc.write("DATABASE/CONTROL/FEATUR0.TXT", "*FeatureTitle\r\nRacer\r\n");
    // Read and execute without write: the folder can be listed and entered, but nothing can be
    // created in it, so a lookup must do without writing.
    QFile::setPermissions(disc.path() + "/DATABASE/CONTROL", QFile::ReadOwner | QFile::ExeOwner);
    QVERIFY(DiscPath::fileExists("database/control/featur0.txt"));
    QVERIFY(DiscPath::fileExists("Database\\Control\\featur0.txt"));
    // Given back because removing a file needs write permission on its folder.
    QFile::setPermissions(disc.path() + "/DATABASE/CONTROL",
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void TestPlatformBase::xdgFolders_data()
{
    QTest::addColumn<XdgFolder>("which");
    QTest::addColumn<QByteArray>("variable");
    QTest::addColumn<QByteArray>("value"); // empty: unset
    QTest::addColumn<QString>("folder");   // "~" for the home folder
    QTest::newRow("config set") << XdgFolder::Config << QByteArray("XDG_CONFIG_HOME")
                                << QByteArray("/x/conf") << "/x/conf";
    // A relative path is treated as if the variable were unset, so the default applies.
    QTest::newRow("config relative")
        << XdgFolder::Config << QByteArray("XDG_CONFIG_HOME") << QByteArray("conf") << "~/.config";
    QTest::newRow("data unset") << XdgFolder::Data << QByteArray("XDG_DATA_HOME") << QByteArray()
                                << "~/.local/share";
    QTest::newRow("cache set") << XdgFolder::Cache << QByteArray("XDG_CACHE_HOME")
                               << QByteArray("/x/cache") << "/x/cache";
    QTest::newRow("cache unset") << XdgFolder::Cache << QByteArray("XDG_CACHE_HOME") << QByteArray()
                                 << "~/.cache";
    QTest::newRow("state set") << XdgFolder::State << QByteArray("XDG_STATE_HOME")
                               << QByteArray("/x/state") << "/x/state";
    QTest::newRow("state relative") << XdgFolder::State << QByteArray("XDG_STATE_HOME")
                                    << QByteArray("./state") << "~/.local/state";
    QTest::newRow("state unset") << XdgFolder::State << QByteArray("XDG_STATE_HOME") << QByteArray()
                                 << "~/.local/state";
    QTest::newRow("runtime set") << XdgFolder::Runtime << QByteArray("XDG_RUNTIME_DIR")
                                 << QByteArray("/run/user/7") << "/run/user/7";
    // The runtime folder is the only one without a fallback: unset or relative, the result is
    // empty and the caller has to cope with that.
    QTest::newRow("runtime relative has no default")
        << XdgFolder::Runtime << QByteArray("XDG_RUNTIME_DIR") << QByteArray("run") << "";
    QTest::newRow("runtime unset has no default")
        << XdgFolder::Runtime << QByteArray("XDG_RUNTIME_DIR") << QByteArray() << "";
}

void TestPlatformBase::xdgFolders()
{
    QFETCH(XdgFolder, which);
    QFETCH(QByteArray, variable);
    QFETCH(QByteArray, value);
    QFETCH(QString, folder);
    // Kept apart from the value, because an unset variable and an empty one both read as empty but
    // must be put back differently.
    const bool wasSet = qEnvironmentVariableIsSet(variable.constData());
    const QByteArray old = qgetenv(variable.constData());
    if (value.isEmpty())
        qunsetenv(variable.constData());
    else
        qputenv(variable.constData(), value);
    // Read while the variable is changed, but compared only after it is restored: a failing
    // comparison returns at once and would leave the change to the rows that follow.
    const QString got = xdgFolder(which);
    if (wasSet)
        qputenv(variable.constData(), old);
    else
        qunsetenv(variable.constData());
    // The tilde stands for the home folder, so "~/.cache" becomes that folder's .cache; rows
    // without one are compared as they are.
    QCOMPARE(got, folder.replace(QLatin1Char('~'), QDir::homePath()));
}

// The rows pin down one rule: a dot is added when the last character sorts after the dot in ASCII.
// The dot is 0x2E, so a slash (0x2F), digits and letters get one, while a quote (0x27), a closing
// bracket (0x29), a comma (0x2C) and the dot itself do not. Empty text stays empty.
void TestPlatformBase::errorBoxText_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << "Cannot open file x.txt"
                            << "Cannot open file x.txt.";
    QTest::newRow("closing bracket sorts before the dot") << "List index out of bounds (3)"
                                                          << "List index out of bounds (3)";
    QTest::newRow("quote sorts before the dot") << "'x' is not a valid integer value"
                                                << "'x' is not a valid integer value.";
    QTest::newRow("ends with quote") << "bad 'x'"
                                     << "bad 'x'";
    QTest::newRow("ends with dot") << "Resource not found."
                                   << "Resource not found.";
    QTest::newRow("ends with slash") << "path a/"
                                     << "path a/.";
    QTest::newRow("ends with digit") << "code 5"
                                     << "code 5.";
    QTest::newRow("ends with comma") << "a,"
                                     << "a,";
    QTest::newRow("empty") << ""
                           << "";
}

void TestPlatformBase::errorBoxText()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    // The slot has the same name as the function under test and hides it inside the class; the
    // leading colons reach the global one.
    QCOMPARE(::errorBoxText(message), shown);
}

void TestPlatformBase::guardedHandlerReportsOnce()
{
    // Collects the messages that would otherwise be shown, so it must exist before the first
    // error.
    RecordingReporter reporter;
    bool after = false;
    const bool ok = RunGuarded([&] {
        raiseCannotOpen("Engine\\Control\\Ctr.txt");
        after = true;
    });
    QVERIFY(!ok);
    // The error ends the handler where it was raised; the rest of it does not run.
    QVERIFY(!after);
    // The recorded text is the one for the error box: it ends in a letter, so it has gained a dot.
    QCOMPARE(reporter.messages, QStringList{"Cannot open file Engine\\Control\\Ctr.txt."});
    QVERIFY(RunGuarded([] {}));
    // Still one: a handler that succeeds returns true and reports nothing.
    QCOMPARE(reporter.messages.size(), 1);
}

void TestPlatformBase::errorInTimerHandlerIsReportedAndLoopGoesOn()
{
    RecordingReporter reporter;
    QTimer failing, later;
    failing.setSingleShot(true);
    later.setSingleShot(true);
    // The slot raises with no RunGuarded around it here, so the error leaves the handler while the
    // event loop is delivering the timer event.
    connect(&failing, &QTimer::timeout, [] { raiseListIndex(7); });
    bool laterRan = false;
    connect(&later, &QTimer::timeout, [&] { laterRan = true; });
    failing.start(0);
    // Due after the failing timer, so it can only fire if the loop survived the error.
    later.start(20);
    QTRY_VERIFY(laterRan);
    // No dot is added here, since the text ends in a bracket.
    QCOMPARE(reporter.messages, QStringList{"List index out of bounds (7)"});
}

namespace {

// Qt writes these 32-bit images as 24-bit bitmaps with the bottom row first, after 54 bytes of
// header.
QByteArray bmpBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// A Windows bitmap header with an info header and a two-colour palette.
QByteArray bmpHeader(qint32 width, qint32 height, quint16 bits, quint32 compression)
{
    // File header of 14 bytes, info header of 40 and two palette entries of 4 bytes: 62 in all.
    // What is not set below stays zero, the file size among it.
    QByteArray b(14 + 40 + 8, '\0');
    char *p = b.data();
    p[0] = 'B';
    p[1] = 'M';
    // Where the pixels start: right after the palette, at 62.
    qToLittleEndian<quint32>(quint32(b.size()), p + 10);
    qToLittleEndian<quint32>(40, p + 14);
    qToLittleEndian<qint32>(width, p + 18);
    qToLittleEndian<qint32>(height, p + 22);
    qToLittleEndian<quint16>(1, p + 26);
    qToLittleEndian<quint16>(bits, p + 28);
    qToLittleEndian<quint32>(compression, p + 30);
    // The number of palette entries in use; without it a reader would expect the full palette for
    // the bit depth.
    qToLittleEndian<quint32>(2, p + 46);
    // Blue, green and red of the second entry, so colour 1 is white and colour 0 stays black.
    p[54 + 4] = p[54 + 5] = p[54 + 6] = char(0xFF);
    return b;
}

} // namespace

void TestPlatformBase::hostileBitmaps_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("loaded"); // invalid: "Cannot open file"
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(qRgb(1, 2, 3));
    const QByteArray whole = bmpBytes(image);
    QByteArray topDown = bmpBytes(image.copy(0, 0, 8, 4));
    // Rows stored top first: a negative height. The rows are the same colour.
    qToLittleEndian<qint32>(-4, topDown.data() + 22);
    // One bit a pixel: 4096 x 4096 pixels in 2 MB.
    const auto oneBit = [](int side) {
        // Rows are padded to 32 bits. For a side of 4096 that is 4127 / 32 = 128 words or 512
        // bytes a row, 2 MB in all; for 4097 it is 129 words or 516 bytes.
        return bmpHeader(side, side, 1, 0) + QByteArray(qsizetype(side + 31) / 32 * 4 * side, '\0');
    };

    QTest::newRow("whole") << whole << QSize(64, 64);
    QTest::newRow("top-down rows") << topDown << QSize(8, 4);
    QTest::newRow("zero length") << QByteArray() << QSize();
    // Ends inside the info header, before the height is reached.
    QTest::newRow("header cut short") << whole.left(20) << QSize();
    // A row takes 64 x 3 = 192 bytes, so 300 bytes less leaves one row missing and another
    // incomplete.
    QTest::newRow("rows cut short") << whole.left(whole.size() - 300) << QSize();
    // At 180000 bytes a row this header promises about 10.8 GB with 64 bytes behind it, so it must
    // be refused before memory is taken for it.
    QTest::newRow("60000 x 60000 promised")
        << bmpHeader(60000, 60000, 24, 0) + QByteArray(64, 'x') << QSize();
    // The pixel data is complete here, so the size alone is the reason to refuse it. With the next
    // row this fixes the limit at 4096 a side.
    QTest::newRow("4097 x 4097") << oneBit(4097) << QSize();
    QTest::newRow("4096 x 4096") << oneBit(4096) << QSize(4096, 4096);
    // Eight rows of run-length data: two pixels of colour 1 then the end of
    // the row, and the end of the picture.
    QByteArray rle = bmpHeader(2, 8, 8, 1);
    QByteArray runs;
    // Four bytes a row and two for the end give 34 bytes. The lengths are passed explicitly
    // because the data contains zero bytes, at which a plain string would end.
    for (int row = 0; row < 8; ++row)
        runs += QByteArray("\x02\x01\x00\x00", 4);
    runs += QByteArray("\x00\x01", 2);
    qToLittleEndian<quint32>(quint32(runs.size()), rle.data() + 34);
    QTest::newRow("run-length") << rle + runs << QSize(2, 8);
    // Twelve bytes are three of the eight rows, with no end mark.
    QTest::newRow("run-length cut short") << rle + runs.left(12) << QSize();
    QTest::newRow("zero width") << bmpHeader(0, 10, 24, 0) << QSize();
}

// A picture the disc cannot give sanely is a file that cannot be opened, and
// a huge one is refused from its header alone.
void TestPlatformBase::hostileBitmaps()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, loaded);
    FixtureDisc disc;
    disc.write(QStringLiteral("ENGINE/IMAGES/P.BMP"), bytes);
    const QString name = QStringLiteral("Engine\\Images\\p.bmp");
    try {
        const QImage image = LoadBitmap(name);
        // For a row that should fail, loaded is -1 x -1. Even an empty image, 0 x 0, differs from
        // that, so failing quietly instead of raising does not pass.
        QCOMPARE(image.size(), loaded);
        // These two come from the filled picture; the mask drops the alpha byte before the colour
        // is compared.
        if (loaded.width() == 64 || loaded.width() == 8)
            QCOMPARE(image.pixel(0, 0) & 0xFFFFFF, 0x010203u);
        // The last pixel of the run-length picture is white, so the runs were decoded through to
        // the final row and column.
        if (loaded.width() == 2) QCOMPARE(image.pixel(1, 7) & 0xFFFFFF, 0xFFFFFFu);
    } catch (const QraxError &e) {
        QVERIFY2(!loaded.isValid(), qPrintable(e.message()));
        // The message carries the name as the caller gave it, not the spelling found on the disc.
        QCOMPARE(e.message(), QStringLiteral("Cannot open file ") + name);
    }
}

void TestPlatformBase::picturesForTheScreen_data()
{
    QTest::addColumn<qreal>("dpr");
    QTest::addColumn<QSize>("size");
    QTest::newRow("1") << 1.0 << QSize(3, 2);
    // The width of 3 x 1.5 = 4.5 is rounded up to 5; the height comes out even at 3.
    QTest::newRow("1.5") << 1.5 << QSize(5, 3);
    QTest::newRow("2") << 2.0 << QSize(6, 4);
    QTest::newRow("3") << 3.0 << QSize(9, 6);
}

// A picture for a scaled screen covers the device pixels of its logical
// size; at whole factors every pixel is a square of copies, unblended.
void TestPlatformBase::picturesForTheScreen()
{
    QFETCH(qreal, dpr);
    QFETCH(QSize, size);
    QImage picture(3, 2, QImage::Format_RGB32);
    // All six pixels get different colours, so a swapped or shifted pixel shows.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            picture.setPixel(x, y, qRgb(80 * x, 200 * y, 40));
    const QImage shown = ScaledForScreen(picture, dpr);
    QCOMPARE(shown.size(), size);
    QCOMPARE(shown.devicePixelRatio(), dpr);
    // At a fraction such as 1.5 pixels cannot be plain copies, so only the size and the ratio are
    // checked there.
    if (dpr != std::floor(dpr)) return;
    const int f = static_cast<int>(dpr);
    // Each pixel must equal the one it was copied from: at 3, the pixel 7,4 comes from 2,1.
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            QCOMPARE(shown.pixel(x, y), picture.pixel(x / f, y / f));
}

void TestPlatformBase::windowOverSurfacePart_data()
{
    QTest::addColumn<qreal>("dpr");
    QTest::addColumn<QRect>("part");
    QTest::addColumn<QPoint>("origin");
    QTest::newRow("1") << 1.0 << QRect(41, 62, 160, 120) << QPoint(314, 162);
    QTest::newRow("1.25") << 1.25 << QRect(41, 62, 105, 105) << QPoint(300, 200);
    // The part ends at 41 + 105 = 146, which is 219 device pixels at 1.5 but 182.5 at 1.25, where
    // the edge falls inside a device pixel.
    QTest::newRow("1.5") << 1.5 << QRect(41, 62, 105, 105) << QPoint(503, 257);
    QTest::newRow("2, odd origin") << 2.0 << QRect(41, 62, 160, 120) << QPoint(403, 137);
}

// The device rectangle of a part of a view holds exactly the device pixels
// that show the part's buffer pixels, and parts side by side meet without
// a gap or an overlap.
void TestPlatformBase::windowOverSurfacePart()
{
    QFETCH(qreal, dpr);
    QFETCH(QRect, part);
    QFETCH(QPoint, origin);
    // The origin is where the view starts on the device, so it is taken off again below to count
    // device pixels from the view's own corner.
    const QRect device = SurfaceToDeviceRect(part, origin, dpr);
    // Runs past the far edge of each part in the table, the farthest being (41 + 160) x 2 = 402,
    // so pixels before, inside and after the part are all tried.
    for (int d = 0; d < 520; ++d) {
        const int s = SurfaceScale::deviceToSurface(d, dpr);
        // Compares two yes-or-no answers: a device pixel is inside the rectangle exactly when the
        // buffer pixel it shows is inside the part. One pixel too many fails as surely as one too
        // few.
        QCOMPARE(device.left() - origin.x() <= d && d <= device.right() - origin.x(),
                 part.left() <= s && s <= part.right());
        QCOMPARE(device.top() - origin.y() <= d && d <= device.bottom() - origin.y(),
                 part.top() <= s && s <= part.bottom());
    }
    const QRect next = SurfaceToDeviceRect(part.translated(part.width(), 0), origin, dpr);
    // The right edge of a QRect is its last pixel, so a neighbour that meets it starts one
    // further. Both parts must round a shared edge alike for this to hold.
    QCOMPARE(next.left(), device.right() + 1);
}

// Written out instead of using QTEST_MAIN so that the tests run under the program's own
// application class. It has to exist before the test object and its timers.
int main(int argc, char **argv)
{
    QraxApplication app(argc, argv);
    TestPlatformBase test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_platformbase.moc"
