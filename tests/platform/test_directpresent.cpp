// SPDX-License-Identifier: GPL-2.0-or-later
// Pixels put straight into a window on a real X server, read back from the
// server: not a unit test; tests/e2e/test_direct_present.py runs it under a
// private Xvfb.
#include "common/testpaths.h"
#include "platform/disc/discpath.h"
#include "platform/draw/animationclock.h"
#include "platform/draw/drawsurface.h"
#include "platform/draw/frameplayer.h"
#include "platform/draw/gifbanner.h"
#include "platform/draw/pictures.h"
#include "platform/present/directpresent.h"

#include <QMovie>

#include <QPainter>
#include <QScreen>
#include <QtTest>

namespace {

// A widget that shows a picture it keeps and presents parts of it directly.
class PictureWidget : public QWidget {
public:
    explicit PictureWidget(QSize size, QWidget *parent) : QWidget(parent), presenter(this)
    {
        image = QImage(size, QImage::Format_RGB32);
        image.fill(qRgb(10, 20, 30));
        setFixedSize(size);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    void paintEvent(QPaintEvent *event) override
    {
        QPainter p(this);
        for (const QRect &r : event->region())
            p.drawImage(r, image, r);
    }
    QImage image;
    DirectPresenter presenter;
};

// `image` as the screen shows it at the widget's device pixel ratio: every
// pixel repeated the ratio's times across and down.
QImage enlarged(const QImage &image, const QWidget *widget)
{
    const int f = qRound(widget->devicePixelRatioF());
    QImage out(image.size() * f, QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            out.setPixel(x, y, image.pixel(x / f, y / f));
    return out;
}

// What the X server shows of `widget`, read from the server, in device
// pixels.
QImage onScreen(QWidget *widget)
{
    const QPoint at = widget->mapTo(widget->window(), QPoint(0, 0));
    QImage shot = widget->screen()
                      ->grabWindow(widget->window()->winId(), at.x(), at.y(), widget->width(),
                                   widget->height())
                      .toImage()
                      .convertToFormat(QImage::Format_RGB32);
    shot.setDevicePixelRatio(1);
    return shot;
}

// The screen's pixel at the top-left of the widget's pixel (x, y).
QRgb screenPixel(QWidget *widget, int x, int y)
{
    const int f = qRound(widget->devicePixelRatioF());
    return onScreen(widget).pixel(x * f, y * f);
}

// Whether presents reach the window straight (else through Qt's painting).
bool direct(const QWidget *widget)
{
    return presentsDirectly(widget);
}

QImage stripes(QSize size, int phase)
{
    QImage img(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            img.setPixel(x, y, qRgb((x + phase) * 9 % 256, y * 3 % 256, phase * 40 % 256));
    return img;
}

PictureItem square(QRgb colour)
{
    QImage img(24, 24, QImage::Format_RGB32);
    img.fill(colour);
    PictureItem item;
    item.setPicture(img);
    item.prepare();
    return item;
}

// A ring on a white key: its middle and its corners leave what is under it.
PictureItem ring()
{
    QImage img(30, 30, QImage::Format_RGB32);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) {
            const int d = (x - 15) * (x - 15) + (y - 15) * (y - 15);
            img.setPixel(x, y, d < 49 || d > 196 ? qRgb(255, 255, 255) : qRgb(x * 8, 200, y * 8));
        }
    PictureItem item;
    item.setPicture(img);
    item.transparent = true;
    item.keyColour = qRgb(255, 255, 255);
    item.prepare();
    return item;
}

// The clock and the frame player banners are made with, as the program
// makes them.
struct BannerTime {
    AnimationClock clock;
    std::unique_ptr<FramePlayer> player = FramePlayer::onQtConnection(&clock);
};

// An endless banner of the sample disc (Database/Banners/`name`.gif) in
// `window`, shown; nullptr when the file or the window failed.
GifBanner *showBanner(BannerTime &time, QWidget &window, const char *name)
{
    if (!DiscPath::useDisc(TestPath("QRAX_SAMPLE_DISC")).isEmpty()) return nullptr;
    window.resize(300, 100);
    auto *banner = new GifBanner(&time.clock, time.player.get(), &window);
    banner->setGeometry(12, 20, 200, 50);
    banner->setEndless(true);
    banner->load(QStringLiteral("Database/Banners/%1.gif").arg(QLatin1String(name)));
    window.show();
    if (!banner->hasPicture() || !QTest::qWaitForWindowExposed(&window)) return nullptr;
    return banner;
}

// The banner's movie frame stretched to the banner, as RGB32.
QImage movieFrame(GifBanner *banner)
{
    return banner->movie()
        ->currentImage()
        .scaled(banner->size())
        .convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TestDirectPresent : public QObject {
    Q_OBJECT
private slots:
    void putsTheRectanglesGiven();
    void leavesCoveredPartsToTheWidgetsAbove();
    void exposedWindowShowsTheLatestPixels();
    void viewFramesReachTheScreen();
    void bannerFramesReachTheScreen();
    void aQuietBannersLoopIsPlayedElsewhere();
    void aReleasedSharedCopyIsForgotten();
};

// Only the rectangles presented change on the screen, and they show the
// picture's pixels at the widget's place in its window.
void TestDirectPresent::putsTheRectanglesGiven()
{
    QWidget window;
    window.resize(240, 160);
    auto *widget = new PictureWidget(QSize(200, 120), &window);
    widget->move(17, 23);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(onScreen(widget), enlarged(widget->image, widget));

    QImage want = widget->image;
    widget->image = stripes(widget->size(), 3);
    const std::vector<QRect> rects{QRect(5, 5, 40, 30), QRect(30, 20, 100, 90)};
    widget->presenter.present(widget->image, rects);
    QCOMPARE(widget->presenter.lastWasDirect(), direct(widget));
    for (const QRect &r : rects)
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                want.setPixel(x, y, widget->image.pixel(x, y));
    QTRY_COMPARE(screenPixel(widget, 31, 21), widget->image.pixel(31, 21));
    QCOMPARE(onScreen(widget), enlarged(want, widget));
}

// A widget stacked above keeps its pixels; once it hides, the presented
// picture shows there too.
void TestDirectPresent::leavesCoveredPartsToTheWidgetsAbove()
{
    QWidget window;
    window.resize(240, 160);
    auto *widget = new PictureWidget(QSize(200, 120), &window);
    widget->move(10, 10);
    auto *above = new QWidget(&window);
    above->setGeometry(60, 40, 50, 50);
    above->setAutoFillBackground(true);
    QPalette pal = above->palette();
    pal.setColor(QPalette::Window, qRgb(250, 0, 0));
    above->setPalette(pal);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    widget->image = stripes(widget->size(), 5);
    widget->presenter.present(widget->image, QRegion(widget->rect()));
    QCOMPARE(widget->presenter.lastWasDirect(), direct(widget));
    // The sibling covers widget pixels 50..99 x 30..79.
    QTRY_COMPARE(screenPixel(widget, 0, 0), widget->image.pixel(0, 0));
    QTRY_COMPARE(screenPixel(widget, 70, 50), qRgb(250, 0, 0));
    QCOMPARE(screenPixel(widget, 49, 50), widget->image.pixel(49, 50));

    above->hide();
    QTRY_COMPARE(onScreen(widget), enlarged(widget->image, widget));
}

// Another window over ours and gone again: the backing store under it had
// older pixels, but the screen ends with the presented ones.
void TestDirectPresent::exposedWindowShowsTheLatestPixels()
{
    QWidget window;
    window.setGeometry(100, 100, 240, 160);
    auto *widget = new PictureWidget(QSize(200, 120), &window);
    widget->move(10, 10);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    widget->image = stripes(widget->size(), 7);
    widget->presenter.present(widget->image, QRegion(widget->rect()));
    QTRY_COMPARE(onScreen(widget), enlarged(widget->image, widget));

    {
        QWidget cover;
        cover.setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        cover.setGeometry(window.geometry());
        cover.setAutoFillBackground(true);
        cover.show();
        QVERIFY(QTest::qWaitForWindowExposed(&cover));
        QTRY_VERIFY(onScreen(widget) != enlarged(widget->image, widget));
    }
    QTRY_COMPARE(onScreen(widget), enlarged(widget->image, widget));
}

// A view's frames, moving plain and keyed pictures over a fill or a
// backdrop, end on the screen exactly as the view's own buffer holds them,
// frame after frame.
void TestDirectPresent::viewFramesReachTheScreen()
{
    QWidget window;
    window.resize(200, 150);
    auto *view = new DrawSurface(160, 120, &window);
    view->move(20, 15);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const PictureItem red = square(qRgb(220, 30, 30)), blue = square(qRgb(30, 30, 220));
    const PictureItem keyed = ring();
    const QImage backdrop = stripes(QSize(160, 120), 3);
    for (int frame = 0; frame < 120; ++frame) {
        if (frame % 50 < 20)
            view->fill(0x406080);
        else
            view->copyKeyed(backdrop);
        view->draw(&red, frame % 150 - 10, 20 + frame % 7);
        view->draw(&keyed, 100 - frame, 40 + frame % 11);
        view->draw(&blue, 140 - frame % 150, 60);
        view->present();
        if (frame % 10 == 9) {
            QCoreApplication::processEvents();
            QTRY_COMPARE(onScreen(view), enlarged(view->frontBuffer(), view));
        }
    }
    // A picture prepared anew after its frame was shown: the view's buffer
    // still holds the frame shown.
    PictureItem changing = square(qRgb(10, 200, 10));
    view->fill(0x406080);
    view->draw(&changing, 50, 50);
    view->present();
    QImage yellow = changing.picture;
    yellow.fill(qRgb(200, 200, 10));
    changing.setPicture(yellow);
    changing.prepare();
    QCoreApplication::processEvents();
    QTRY_COMPARE(onScreen(view), enlarged(view->frontBuffer(), view));
}

// An animated banner shows each frame stretched to its control, the last
// one shown when it holds.
void TestDirectPresent::bannerFramesReachTheScreen()
{
    BannerTime time;
    QWidget window;
    GifBanner *banner = showBanner(time, window, "subscribe");
    QVERIFY(banner);
    const int first = banner->movie()->currentFrameNumber();
    QTRY_VERIFY(banner->movie()->currentFrameNumber() > first + 2);
    banner->setHeld(true);
    QTRY_COMPARE(onScreen(banner), enlarged(movieFrame(banner), banner));
}

// Once nothing else happens, an endless banner's loop is played by the
// frame player: the screen goes on through the frames while the movie stays
// where it was; a hold brings the loop back with the movie on the frame the
// screen shows.
void TestDirectPresent::aQuietBannersLoopIsPlayedElsewhere()
{
    BannerTime time;
    QWidget window;
    GifBanner *banner = showBanner(time, window, "archive");
    QVERIFY(banner);
    if (!direct(banner)) QSKIP("presents go through Qt's painting");
    QTRY_VERIFY_WITH_TIMEOUT(banner->playedElsewhere(), 10000);
    const int frame = banner->movie()->currentFrameNumber();
    const QImage before = onScreen(banner);
    QTRY_VERIFY(onScreen(banner) != before);
    QCOMPARE(banner->movie()->currentFrameNumber(), frame);
    QVERIFY(banner->playedElsewhere());

    banner->setHeld(true);
    QVERIFY(!banner->playedElsewhere());
    QTRY_COMPARE(onScreen(banner), enlarged(movieFrame(banner), banner));
    // Going on, it is the clock's again until the program has been quiet.
    banner->setHeld(false);
    QVERIFY(banner->animating());
    QVERIFY(!banner->playedElsewhere());
}

// The shared memory goes with the last copy of its picture, and the
// presenter forgets it: no later picture is taken for a part of it, and a
// picture shared later gets memory of its own.
void TestDirectPresent::aReleasedSharedCopyIsForgotten()
{
    QWidget window;
    window.resize(240, 160);
    auto *widget = new PictureWidget(QSize(200, 120), &window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    if (!direct(widget)) QSKIP("presents go through Qt's painting");
    QImage first = widget->presenter.sharedCopy(stripes(widget->size(), 1));
    QVERIFY2(!first.isNull(), "the X server shares no memory");
    QVERIFY(widget->presenter.sharedCopy(stripes(widget->size(), 2)).isNull());
    first = QImage();
    const QImage second = widget->presenter.sharedCopy(stripes(widget->size(), 2));
    QVERIFY(!second.isNull());
    widget->presenter.present(second, std::vector<QRect>{second.rect()});
    QVERIFY(widget->presenter.lastWasDirect());
    QTRY_COMPARE(onScreen(widget), enlarged(second, widget));
}

QTEST_MAIN(TestDirectPresent)
#include "test_directpresent.moc"
