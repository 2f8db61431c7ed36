#include "common/testutil.h"
#include "data/uifont.h"
#include "platform/base/errors.h"
#include "platform/draw/drawsurface.h"
#include "platform/draw/pictures.h"
#include "platform/draw/surfacetext.h"
#include "platform/formats/bitmaps.h"

#include <QtTest>

namespace {

// A 20x12 picture: a white key border round a two-colour body, so that a
// shifted or unkeyed blit shows.
PictureItem makePicture(bool keyed)
{
    QImage img(20, 12, QImage::Format_RGB32);
    img.fill(qRgb(255, 255, 255));
    for (int y = 2; y < 10; ++y)
        for (int x = 2; x < 18; ++x)
            img.setPixel(x, y, x < 10 ? qRgb(200, 40, 40) : qRgb(0, 0, 0));
    PictureItem item;
    item.setPicture(img);
    item.transparent = keyed;
    item.keyColour = qRgb(255, 255, 255);
    item.prepare();
    return item;
}

QImage pattern(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(x * 7 % 256, y * 5 % 256, 90));
    return img;
}

// "Engine/Images/Pal.bmp": a 9x5 256-colour picture, magenta at its top-left
// corner and dark blue elsewhere.
void writePalettePicture(const FixtureDisc &disc)
{
    QImage indexed(9, 5, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(255, 0, 255), qRgb(10, 20, 30)});
    indexed.fill(1);
    indexed.setPixel(0, 0, 0);
    disc.writeImage(QStringLiteral("Engine/Images/Pal.bmp"), indexed);
}

} // namespace

class TestDrawSurface : public QObject {
    Q_OBJECT
private slots:
    void drawClipped_data();
    void drawClipped();
    void copyKeyed();
    void fillAndCanDraw();
    void loadBitmap();
    void prefetchLoadsAsLoadBitmap_data();
    void prefetchLoadsAsLoadBitmap();
    void scaleMapping_data();
    void scaleMapping();
    void presentChanges_data();
    void presentChanges();
    void recordedFramesMatchDirectDrawing();
    void textSteps();
    void solidRect_data();
    void solidRect();
    void drawableIsWhatWasPrepared();
};

// Frames of moving, keyed and changing pictures over a plain fill or a
// keyed background: what the view presents equals what drawing every step
// pixel by pixel gives, and every pixel that changed lies in the area handed
// to the window.
void TestDrawSurface::recordedFramesMatchDirectDrawing()
{
    QWidget window;
    auto *view = new DrawSurface(60, 40, &window);
    window.show();
    QImage background = pattern(60, 40);
    for (int i = 0; i < 60; ++i) // key pixels: what lies under them stays
        background.setPixel((i * 7) % 60, (i * 11) % 40, qRgb(0, 0, 0));
    PictureItem items[3] = {makePicture(true), makePicture(false), makePicture(true)};
    QPoint at[3] = {{5, 5}, {30, 10}, {-8, 30}};
    QRandomGenerator random(7);
    QImage shown = view->frontBuffer().copy();
    QImage expected = shown;
    const auto put = [&](int x, int y, QRgb value) {
        if (x >= 0 && y >= 0 && x < 60 && y < 40) expected.setPixel(x, y, value | 0xFF000000u);
    };
    for (int frame = 0; frame < 300; ++frame) {
        const int mode = random.bounded(10);
        for (int i = 0; i < 3; ++i) {
            if (random.bounded(3) == 0)
                at[i] += QPoint(random.bounded(-3, 4), random.bounded(-3, 4));
        }
        if (mode == 0) { // a picture changes its pixels in place
            QImage img = items[1].picture;
            img.setPixel(5, 5, qRgb(random.bounded(256), 9, 9));
            items[1].setPicture(img);
            items[1].prepare();
        }
        if (mode < 7)
            view->copyKeyed(background);
        else
            view->fill(0x304050);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x)
                if (mode >= 7 || (background.pixel(x, y) & 0xFFFFFF))
                    put(x, y, mode < 7 ? background.pixel(x, y) : 0x304050);
        for (int i = 0; i < 3; ++i) {
            if (mode == 8 && i == 1) continue;
            view->draw(&items[i], at[i].x(), at[i].y());
            const QImage &img = items[i].picture;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    if (!items[i].transparent || img.pixel(x, y) != items[i].keyColour)
                        put(at[i].x() + x, at[i].y() + y, img.pixel(x, y));
        }
        view->present();
        QCOMPARE(view->frontBuffer(), expected);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x)
                if (shown.pixel(x, y) != expected.pixel(x, y))
                    QVERIFY2(
                        view->lastChange().contains(QPoint(x, y)),
                        qPrintable(QStringLiteral("frame %1 at %2,%3").arg(frame).arg(x).arg(y)));
        shown = expected;
    }
}

// Text is a recorded step like the others: drawn in order with the pictures
// (a picture drawn later covers it), pixel for pixel as drawn straight into
// a buffer, and a frame that writes the same text again changes nothing;
// one that changes it hands over every pixel that changed.
void TestDrawSurface::textSteps()
{
    QWidget window;
    auto *view = new DrawSurface(80, 40, &window);
    window.show();
    const PictureItem cover = makePicture(false);
    const QFont font = surfaceFont(UiFont(7));
    QImage shown = view->frontBuffer().copy();
    const QStringList texts = {QStringLiteral("Feature title"), QStringLiteral("Feature title"),
                               QStringLiteral("Other gjy"), QStringLiteral("Other gjy")};
    for (int frame = 0; frame < texts.size(); ++frame) {
        const QPoint at(3 + frame, -2 + 4 * frame);
        view->fill(0x203040);
        view->drawText(at.x(), at.y(), texts[frame], font, qRgb(255, 255, 255));
        view->draw(&cover, 40, 4);
        view->drawText(60, 30, texts[frame], font, qRgb(255, 200, 0));
        view->present();
        QImage expected(80, 40, QImage::Format_RGB32);
        expected.fill(qRgb(0x20, 0x30, 0x40));
        drawSurfaceText(expected, at.x(), at.y(), texts[frame], font, qRgb(255, 255, 255));
        QPainter(&expected).drawImage(40, 4, cover.picture);
        drawSurfaceText(expected, 60, 30, texts[frame], font, qRgb(255, 200, 0));
        QCOMPARE(view->frontBuffer(), expected);
        QVERIFY(expected != shown);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 80; ++x)
                if (shown.pixel(x, y) != expected.pixel(x, y))
                    QVERIFY2(
                        view->lastChange().contains(QPoint(x, y)),
                        qPrintable(QStringLiteral("frame %1 at %2,%3").arg(frame).arg(x).arg(y)));
        shown = expected;
    }
    // The same steps again: nothing to hand over.
    view->fill(0x203040);
    view->drawText(6, 10, texts[3], font, qRgb(255, 255, 255));
    view->draw(&cover, 40, 4);
    view->drawText(60, 30, texts[3], font, qRgb(255, 200, 0));
    view->present();
    QVERIFY(!view->lastChanged());
    QCOMPARE(view->frontBuffer(), shown);
}

// The largest rectangle of a picture without key pixels (here white).
void TestDrawSurface::solidRect_data()
{
    QTest::addColumn<bool>("keyed");
    QTest::addColumn<QStringList>("rows"); // '#' drawn, '.' key
    QTest::addColumn<QRect>("solid");
    const QStringList frame{"......", ".####.", ".####.", "......"};
    QTest::newRow("not keyed") << false << frame << QRect(0, 0, 6, 4);
    QTest::newRow("key border") << true << frame << QRect(1, 1, 4, 2);
    QTest::newRow("all key") << true << QStringList{"...", "..."} << QRect();
    QTest::newRow("no key") << true << QStringList{"##", "##"} << QRect(0, 0, 2, 2);
    // Tall beats wide when it holds more pixels.
    QTest::newRow("L shape") << true << QStringList{"##....", "##....", "##....", "######"}
                             << QRect(0, 0, 2, 4);
    QTest::newRow("hole") << true << QStringList{"#####", "##.##", "#####", "#####"}
                          << QRect(0, 2, 5, 2);
    QTest::newRow("right edge") << true << QStringList{".##", ".##", "..."} << QRect(1, 0, 2, 2);
}

void TestDrawSurface::solidRect()
{
    QFETCH(bool, keyed);
    QFETCH(QStringList, rows);
    QFETCH(QRect, solid);
    QImage img(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()),
               QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, rows[y][x] == u'#' ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    PictureItem item;
    item.setPicture(img);
    item.transparent = keyed;
    item.keyColour = qRgb(255, 255, 255);
    item.prepare();
    QCOMPARE(item.solidRect(), solid);
    // A new drawable gets its own.
    item.transparent = false;
    item.prepare();
    QCOMPARE(item.solidRect(), img.rect());
}

// The drawable is made when first wanted, from the picture and key as they
// stood at prepare(): changes made in between wait for the next prepare().
void TestDrawSurface::drawableIsWhatWasPrepared()
{
    QImage img(2, 1, QImage::Format_RGB32);
    img.setPixel(0, 0, qRgb(255, 0, 255));
    img.setPixel(1, 0, qRgb(10, 20, 30));
    PictureItem item;
    item.setPicture(img);
    item.transparent = true;
    item.keyColour = qRgb(255, 0, 255);
    item.prepare();
    const quint64 prepared = item.generation();
    item.picture.setPixel(1, 0, qRgb(1, 2, 3));
    item.transparent = false;
    item.keyColour = qRgb(10, 20, 30);
    QCOMPARE(item.drawable().format(), QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(item.drawable().pixel(0, 0), 0u);
    QCOMPARE(item.drawable().pixel(1, 0), qRgb(10, 20, 30));
    QCOMPARE(item.generation(), prepared);
    item.prepare();
    QVERIFY(item.generation() != prepared);
    QCOMPARE(item.drawable().format(), QImage::Format_RGB32);
    QCOMPARE(item.drawable().pixel(1, 0), qRgb(1, 2, 3));
}

// A present hands over only what differs from the frame shown before: runs
// of changed rows, each from its leftmost to its rightmost changed pixel.
void TestDrawSurface::presentChanges_data()
{
    QTest::addColumn<QList<QRect>>("draws"); // filled white on the grey frame
    QTest::addColumn<QList<QRect>>("change");
    QTest::newRow("nothing") << QList<QRect>{} << QList<QRect>{};
    QTest::newRow("one pixel") << QList<QRect>{{7, 3, 1, 1}} << QList<QRect>{{7, 3, 1, 1}};
    QTest::newRow("two apart") << QList<QRect>{{0, 0, 4, 2}, {20, 10, 3, 3}}
                               << QList<QRect>{{0, 0, 4, 2}, {20, 10, 3, 3}};
    // Overlapping rows join into one band as wide as both.
    QTest::newRow("side by side") << QList<QRect>{{2, 4, 3, 5}, {20, 6, 4, 5}}
                                  << QList<QRect>{{2, 4, 22, 7}};
    QTest::newRow("corners") << QList<QRect>{{0, 0, 1, 1}, {29, 19, 1, 1}}
                             << QList<QRect>{{0, 0, 1, 1}, {29, 19, 1, 1}};
}

void TestDrawSurface::presentChanges()
{
    QFETCH(QList<QRect>, draws);
    QFETCH(QList<QRect>, change);
    QWidget window;
    auto *view = new DrawSurface(30, 20, &window);
    window.show();
    view->fill(0x808080);
    view->present();
    QCOMPARE(view->lastChange(), QRegion(0, 0, 30, 20));
    // Drawn again the same: nothing to hand over.
    view->fill(0x808080);
    view->present();
    QVERIFY(view->lastChange().isEmpty());

    view->fill(0x808080);
    QPainter painter(&view->backBuffer());
    for (const QRect &r : draws)
        painter.fillRect(r, Qt::white);
    painter.end();
    view->present();
    QRegion expected;
    for (const QRect &r : change)
        expected += r;
    QCOMPARE(view->lastChange(), expected);
    QCOMPARE(view->frontBuffer(), view->backBuffer());
}

void TestDrawSurface::scaleMapping_data()
{
    QTest::addColumn<qreal>("dpr");
    QTest::addColumn<int>("factor");
    QTest::newRow("1") << 1.0 << 1;
    QTest::newRow("1.25") << 1.25 << 2;
    QTest::newRow("1.5") << 1.5 << 2;
    QTest::newRow("2") << 2.0 << 2;
    QTest::newRow("3") << 3.0 << 3;
}

// Buffer pixels and device pixels map both ways through one rule: each
// device pixel shows exactly one buffer pixel, each buffer pixel shows on one
// or more neighbouring device pixels (whole factors: exactly that many), the
// buffer fills the device width, and a pointer position as Qt reports it
// lands on the buffer pixel the device pixel under it shows.
void TestDrawSurface::scaleMapping()
{
    QFETCH(qreal, dpr);
    QFETCH(int, factor);
    using namespace SurfaceScale;
    constexpr int kWidth = 518;
    QCOMPARE(wholeFactor(dpr), factor);
    QCOMPARE(surfaceToDevice(0, dpr), 0);
    QVERIFY(std::abs(surfaceToDevice(kWidth, dpr) - kWidth * dpr) <= 0.5);
    const bool whole = dpr == factor;
    for (int px = 0; px < kWidth; ++px) {
        const int first = surfaceToDevice(px, dpr), next = surfaceToDevice(px + 1, dpr);
        const int span = next - first;
        if (whole)
            QCOMPARE(span, factor);
        else
            QVERIFY2(span == int(dpr) || span == int(dpr) + 1, qPrintable(QString::number(px)));
        for (int d = first; d < next; ++d) {
            QCOMPARE(deviceToSurface(d, dpr), px);
            QCOMPARE(fromWidget(QPointF(d / dpr, d / dpr), dpr), QPoint(px, px));
        }
    }
}

void TestDrawSurface::drawClipped_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<bool>("keyed");
    for (bool keyed : {false, true}) {
        const char *k = keyed ? " keyed" : "";
        QTest::addRow("inside%s", k) << QPoint(10, 10) << keyed;
        QTest::addRow("over the left and top%s", k) << QPoint(-5, -3) << keyed;
        QTest::addRow("over the right and bottom%s", k) << QPoint(55, 35) << keyed;
        QTest::addRow("wholly left%s", k) << QPoint(-20, 5) << keyed;
        QTest::addRow("wholly below%s", k) << QPoint(5, 40) << keyed;
        QTest::addRow("far off%s", k) << QPoint(-100000, 100000) << keyed;
    }
}

// Drawing matches QPainter compositing the prepared picture: key pixels
// (transparent) leave the buffer alone, the rest replaces it, clipped at
// every edge.
void TestDrawSurface::drawClipped()
{
    QFETCH(QPoint, at);
    QFETCH(bool, keyed);
    DrawSurface view(64, 40);
    view.backBuffer() = pattern(64, 40);
    QImage expected = view.backBuffer().copy();
    const PictureItem item = makePicture(keyed);
    {
        QPainter p(&expected);
        p.drawImage(at, item.drawable());
    }
    view.draw(&item, at.x(), at.y());
    QCOMPARE(view.backBuffer(), expected);
    // Black inside the body is drawn, not keyed, even with a white key.
    if (at == QPoint(10, 10)) QCOMPARE(view.backBuffer().pixel(22, 15) & 0xFFFFFF, 0u);
}

void TestDrawSurface::copyKeyed()
{
    DrawSurface view(32, 16);
    view.fill(0x123456);
    QImage surface = pattern(40, 10); // wider than the view, less high
    surface.setPixel(3, 4, qRgb(0, 0, 0));
    view.copyKeyed(surface);
    const QImage &b = view.backBuffer();
    QCOMPARE(b.pixel(3, 4) & 0xFFFFFF, 0x123456u); // black is the key
    QCOMPARE(b.pixel(4, 4), surface.pixel(4, 4));
    QCOMPARE(b.pixel(31, 9), surface.pixel(31, 9));
    QCOMPARE(b.pixel(5, 12) & 0xFFFFFF, 0x123456u); // below the surface
    // The same picture again, and then one without any key pixel.
    view.fill(0x654321);
    view.copyKeyed(surface);
    QCOMPARE(view.backBuffer().pixel(3, 4) & 0xFFFFFF, 0x654321u);
    QImage plain = pattern(40, 10);
    plain.setPixel(0, 0, qRgb(1, 1, 1));
    view.copyKeyed(plain);
    QCOMPARE(view.backBuffer().copy(0, 0, 32, 10), plain.copy(0, 0, 32, 10));
    QCOMPARE(view.backBuffer().pixel(0, 12) & 0xFFFFFF, 0x654321u);
}

void TestDrawSurface::fillAndCanDraw()
{
    QWidget window;
    auto *view = new DrawSurface(30, 20, &window);
    QCOMPARE(view->size(), QSize(30, 20));
    QVERIFY(!view->canDraw());
    window.show();
    QVERIFY(view->canDraw());
    view->fill(8421504);
    QCOMPARE(view->backBuffer().pixel(29, 19), qRgb(128, 128, 128));
    view->drawText(2, 2, QStringLiteral("Ab"), QFont(QStringLiteral("DejaVu Sans"), 12),
                   qRgb(255, 255, 255));
    // Drawn without antialiasing: only the fill and the text colour appear.
    QSet<QRgb> colours;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            colours.insert(view->backBuffer().pixel(x, y));
    QCOMPARE(colours, (QSet<QRgb>{qRgb(128, 128, 128), qRgb(255, 255, 255)}));
    const quint64 before = view->presentCount();
    view->present();
    QCOMPARE(view->presentCount(), before + 1);
}

void TestDrawSurface::loadBitmap()
{
    FixtureDisc disc;
    writePalettePicture(disc);
    // Found in any letter case and with either separator.
    const QImage img = LoadBitmap(QStringLiteral("engine\\images\\pal.BMP"));
    QCOMPARE(img.size(), QSize(9, 5));
    PictureItem item;
    item.setPicture(img);
    QCOMPARE(item.topLeft(), qRgb(255, 0, 255));
    QCOMPARE(item.width(), 9);
    QCOMPARE(PictureItem().width(), 0);

    disc.write(QStringLiteral("Engine/Images/bad.bmp"), "BM not a bitmap");
    for (const QString &name :
         {QStringLiteral("Engine\\Images\\bad.bmp"), QStringLiteral("Engine\\Images\\none.bmp")}) {
        try {
            LoadBitmap(name);
            QFAIL("no error");
        } catch (const QraxError &e) {
            QCOMPARE(e.message(), QStringLiteral("Cannot open file ") + name);
        }
    }
}

void TestDrawSurface::prefetchLoadsAsLoadBitmap_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("picture, other letter case") << "engine\\images\\pal.BMP";
    QTest::newRow("missing") << "Engine\\Images\\none.bmp";
    QTest::newRow("not a bitmap") << "Engine\\Images\\bad.bmp";
    QTest::newRow("rows missing") << "Engine\\Images\\short.bmp";
    QTest::newRow("a folder") << "Engine\\Images";
    QTest::newRow("not in the list") << "Engine\\Images\\other.bmp";
}

void TestDrawSurface::prefetchLoadsAsLoadBitmap()
{
    QFETCH(QString, name);
    FixtureDisc disc;
    writePalettePicture(disc);
    disc.writeBitmap(QStringLiteral("Engine/Images/other.bmp"), 4, 3);
    disc.write(QStringLiteral("Engine/Images/bad.bmp"), "BM not a bitmap");
    disc.writeBitmap(QStringLiteral("Engine/Images/short.bmp"), 40, 30);
    QFile cut(QStringLiteral("Engine/Images/short.bmp"));
    QVERIFY(cut.resize(cut.size() - 200));

    const auto outcome = [&](const std::function<QImage()> &load) {
        try {
            return std::pair(load(), QString());
        } catch (const QraxError &e) {
            return std::pair(QImage(), e.message());
        }
    };
    BitmapPrefetch prefetch(
        {QStringLiteral("engine\\images\\pal.BMP"), QStringLiteral("Engine\\Images\\none.bmp"),
         QStringLiteral("Engine\\Images\\bad.bmp"), QStringLiteral("Engine\\Images\\short.bmp"),
         QStringLiteral("Engine\\Images")});
    const auto expected = outcome([&] { return LoadBitmap(name); });
    const auto got = outcome([&] { return prefetch.load(name); });
    QCOMPARE(got.second, expected.second);
    QCOMPARE(got.first, expected.first);
    // Taken twice, it stays the same.
    const auto again = outcome([&] { return prefetch.load(name); });
    QCOMPARE(again.second, got.second);
    QCOMPARE(again.first, got.first);
}

QTEST_MAIN(TestDrawSurface)
#include "test_drawsurface.moc"
