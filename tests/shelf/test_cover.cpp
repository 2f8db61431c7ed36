// A disc's cover is its main window's first frame: drawn without a window,
// it equals what the window shows once its first frame is drawn, and the
// same disc, read from its folder or from an image of it, always gives the
// same picture.
#include "app/mainwindow.h"
#include "common/recordingreporter.h"
#include "common/testpaths.h"
#include "data/random.h"
#include "platform/disc/discpath.h"
#include "shelf/cover.h"

#include <QtTest>

namespace {

QString sampleDisc()
{
    return TestPath("QRAX_SAMPLE_DISC");
}

QString image(const char *name)
{
    return TestPath("QRAX_IMAGES") + QLatin1Char('/') + QLatin1String(name);
}

} // namespace

class TestCover : public QObject {
    Q_OBJECT
private slots:
    void isTheMainWindowsFirstFrame_data();
    void isTheMainWindowsFirstFrame();
    void sameDiscSamePicture();
};

void TestCover::isTheMainWindowsFirstFrame_data()
{
    QTest::addColumn<QString>("disc");
    QTest::newRow("folder") << sampleDisc();
    QTest::newRow("ISO image") << image("xorriso.iso");
}

void TestCover::isTheMainWindowsFirstFrame()
{
    QFETCH(QString, disc);
    const Cover cover = CoverOf(disc, QDeadlineTimer(60000));
    QCOMPARE(cover.kind, Cover::Kind::Drawn);
    QCOMPARE(cover.picture.size(), QSize(kMainWindowWidth, kMainWindowHeight));

    const QString before = QDir::currentPath();
    QCOMPARE(DiscPath::useDisc(disc), QString());
    ResetRandomSeed();
    RecordingReporter reporter;
    MainWindow form(nullptr);
    QCOMPARE(reporter.messages, QStringList());
    form.move(0, 0);
    form.show();
    // The pointer rests in the middle of the view, where it steers nothing:
    // the first frame shows the sprites at their start places.
    form.frameLoop.pointerMoved(kViewWidth / 2, 0);
    form.frameLoop.onFrame();
    const QImage shown = form.grab().toImage();
    DiscPath::setDisc(nullptr);
    QDir::setCurrent(before);

    // Every pixel.
    QCOMPARE(cover.picture, shown.convertToFormat(QImage::Format_RGB32));
}

void TestCover::sameDiscSamePicture()
{
    const Cover folder = CoverOf(sampleDisc(), QDeadlineTimer(60000));
    QCOMPARE(folder.kind, Cover::Kind::Drawn);
    QCOMPARE(CoverOf(sampleDisc(), QDeadlineTimer(60000)).picture, folder.picture);
    for (const char *name : {"xorriso.iso", "Disc One.cue", "mode1.bin"}) {
        const Cover other = CoverOf(image(name), QDeadlineTimer(60000));
        QCOMPARE(other.kind, Cover::Kind::Drawn);
        QCOMPARE(other.picture, folder.picture);
    }
}

QTEST_MAIN(TestCover)
#include "test_cover.moc"
