/*
 * Sends real mouse input to the credits window and the music credits window and checks which
 * control answers, what the shell is asked to open and which windows stay on screen. Each test
 * builds its own DialogRig, so window state and recorded calls start fresh. Input goes to a window
 * at a point, not to a control, so stacking order and geometry decide the outcome, and a test
 * waits for the window to be exposed before it presses. Two helpers reduce title and picture
 * visibility to one answer, so a half-switched window satisfies neither.
 */
#include "banners/links.h"
#include "dialogrig.h"
#include "dialogs/dialogpictures.h"

namespace {

// The leading word is the form in which the rig's shell records a call, so both constants compare
// directly with rig.shell.calls. The macros have to expand to string literals for the adjacent
// pieces to join.
const QString kDeveloperLink = QStringLiteral("open " QRAX_DEVELOPER_URL);
const QString kCreditsLink = QStringLiteral("open " QRAX_CREDITS_URL);

// Points of the credits window: the upper (developer) area, the lower
// (credits) area, and the picture outside both.
const QPoint kUpperArea(250, 70);
// Well inside the area at x 103 to 184, y 168 to 208, and clear of the upper area, which ends at y
// 88.
const QPoint kLowerArea(140, 190);

// isVisibleTo asks whether the picture would show if the window did, so the answer also holds for
// a closed window. isVisible would be false for both pictures there.
bool normalState(CreditsWindow *credits)
{
    return credits->windowTitle() == QLatin1String("Halvorn Disc Credits") &&
           credits->picture->isVisibleTo(credits) && !credits->secretPicture->isVisibleTo(credits);
}

bool secretState(CreditsWindow *credits)
{
    return credits->windowTitle() == QLatin1String("Secret easter egg credits") &&
           !credits->picture->isVisibleTo(credits) && credits->secretPicture->isVisibleTo(credits);
}

} // namespace

class TestCreditsWindow : public QObject {
    Q_OBJECT
private slots:
    void windowsAsDesigned();
    void creditsPictureFromTheDisc_data();
    void creditsPictureFromTheDisc();
    void pressOnUpperArea_data();
    void pressOnUpperArea();
    void pressOnPictureHides_data();
    void pressOnPictureHides();
    void secretStateUntilClosed();
    void lowerAreaOpensCreditsLink();
    void musicCreditsLinkAndClose();
};

void TestCreditsWindow::windowsAsDesigned()
{
    DialogRig rig;
    CreditsWindow *c = rig.credits;
    QCOMPARE(c->windowTitle(), QStringLiteral("Halvorn Disc Credits"));
    QCOMPARE(c->size(), QSize(320, 240));
    // Equal limits mean that the user cannot resize the window.
    QCOMPARE(c->minimumSize(), c->maximumSize());
    QVERIFY(c->windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(!(c->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    // Bottom to top.
    const QList<QWidget *> stack{c->secretPicture, c->picture, c->developerLink, c->creditsLink};
    // Qt keeps child widgets in stacking order, the last on top. The two areas must come after the
    // pictures, or a press meant for a link would land on the picture and hide the window.
    QCOMPARE(c->findChildren<QWidget *>(Qt::FindDirectChildrenOnly), stack);
    QCOMPARE(c->secretPicture->geometry(), QRect(0, 0, 320, 240));
    QCOMPARE(c->picture->geometry(), QRect(0, 0, 320, 240));
    QCOMPARE(c->developerLink->geometry(), QRect(192, 56, 121, 33));
    QCOMPARE(c->creditsLink->geometry(), QRect(103, 168, 82, 41));
    QVERIFY(normalState(c));
    // The built-in pictures are drawn on the first showing.
    QVERIFY(c->secretPicture->pixmap().isNull());
    // Neither area draws anything, so the pointing hand is all that tells the user a link is
    // there.
    for (QWidget *area :
         {static_cast<QWidget *>(c->developerLink), static_cast<QWidget *>(c->creditsLink)}) {
        QCOMPARE(area->cursor().shape(), Qt::PointingHandCursor);
        QVERIFY(static_cast<QLabel *>(area)->pixmap().isNull());
    }

    MusicCreditsWindow *t = rig.musicCredits;
    QCOMPARE(t->windowTitle(), QStringLiteral("Music by Tomas Lindqvist."));
    QCOMPARE(t->size(), QSize(358, 452)); // no frame known yet
    QVERIFY(t->windowFlags() & Qt::WindowStaysOnTopHint);
    // Unlike the credits window, this one has no fixed size.
    QVERIFY(t->minimumSize() != t->maximumSize());
    // The picture starts 8 px left of the window's edge, so its 360 columns reach from x -8 to x
    // 351.
    QCOMPARE(t->picture->geometry(), QRect(-8, 0, 360, 425));
    QVERIFY(t->picture->pixmap().isNull());
    QCOMPARE(t->creditsLink->geometry(), QRect(48, 336, 273, 81));
    QCOMPARE(t->creditsLink->cursor().shape(), Qt::PointingHandCursor);
    QVERIFY(!c->isVisible());
    QVERIFY(!t->isVisible());

    // Showing comes last because the checks above need the pictures still undrawn. A pixmap may
    // hand back another pixel format, so its image is brought to RGB32 before it is compared.
    c->show();
    t->show();
    QCOMPARE(c->secretPicture->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
             DialogPictures::secretCredits());
    QCOMPARE(t->picture->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
             DialogPictures::musicCredits());
}

void TestCreditsWindow::creditsPictureFromTheDisc_data()
{
    QTest::addColumn<QByteArray>("file"); // "picture", "missing" or "broken"
    QTest::newRow("on the disc") << QByteArray("picture");
    QTest::newRow("missing") << QByteArray("missing");
    QTest::newRow("not a bitmap") << QByteArray("broken");
}

void TestCreditsWindow::creditsPictureFromTheDisc()
{
    QFETCH(QByteArray, file);
    const QRgb colour = qRgb(200, 30, 90);
    DialogRig rig({"*CDMUSIC", "yes", "*USEGRID", "yes"}, [&](FixtureDisc &disc) {
        // The rig has written this file before it calls the function. Left in place, it would be
        // found in the "missing" row and would sit beside the upper-case file in the "picture"
        // row.
        disc.remove("Engine/Images/credits.bmp");
        // The name differs in case from the one the program asks for, so this row passes only if
        // the lookup ignores case.
        if (file == "picture") disc.writeBitmap("Engine/Images/CREDITS.BMP", 320, 240, colour);
        // The bytes lack the "BM" that starts a bitmap file, so the file exists but cannot be
        // decoded.
        if (file == "broken") disc.write("Engine/Images/credits.bmp", QByteArray(600, 'x'));
    });
    rig.credits->show();
    const QImage shown = rig.credits->picture->pixmap().toImage();
    if (file == "picture") {
        QCOMPARE(rig.reporter.messages, QStringList{});
        QCOMPARE(shown.pixel(160, 120), colour);
    } else {
        // One box at start-up; the built-in picture stays.
        QCOMPARE(rig.reporter.messages,
                 QStringList{"Cannot open file Engine\\Images\\credits.bmp."});
        QCOMPARE(shown.convertToFormat(QImage::Format_RGB32), DialogPictures::credits());
    }
}

// The left button opens the link whatever modifiers are held, while right and middle switch to the
// secret state and open nothing.
void TestCreditsWindow::pressOnUpperArea_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("secret");
    QTest::addColumn<QStringList>("opened");

    using M = Qt::KeyboardModifiers;
    const QStringList developer{kDeveloperLink};
    QTest::newRow("left") << Qt::LeftButton << M{} << false << developer;
    QTest::newRow("left with ctrl")
        << Qt::LeftButton << M{Qt::ControlModifier} << false << developer;
    QTest::newRow("left with shift and alt")
        << Qt::LeftButton << M{Qt::ShiftModifier | Qt::AltModifier} << false << developer;
    QTest::newRow("right") << Qt::RightButton << M{} << true << QStringList{};
    QTest::newRow("middle") << Qt::MiddleButton << M{} << true << QStringList{};
    QTest::newRow("right with ctrl")
        << Qt::RightButton << M{Qt::ControlModifier} << true << QStringList{};
    // A button without a meaning here is still absorbed by the area: were it passed on to the
    // picture below, the window would hide.
    QTest::newRow("back button") << Qt::BackButton << M{} << false << QStringList{};
}

void TestCreditsWindow::pressOnUpperArea()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, secret);
    QFETCH(QStringList, opened);

    DialogRig rig;
    rig.main->showCredits();
    QVERIFY(QTest::qWaitForWindowExposed(rig.credits));
    // Only the press counts: the release is elsewhere.
    DialogRig::press(rig.credits, kUpperArea, button, modifiers);
    // Checked before the release is sent, which proves that the press alone opens the link.
    QCOMPARE(rig.shell.calls, opened);
    QVERIFY(rig.credits->isVisible());
    QVERIFY(secret ? secretState(rig.credits) : normalState(rig.credits));
    // The point lies on the picture, yet the window stays: a release there neither hides it nor
    // adds a second call.
    DialogRig::release(rig.credits, {1, 1}, button);
    QVERIFY(rig.credits->isVisible());
    QCOMPARE(rig.shell.calls, opened);
}

// The last two points sit one pixel outside the areas: the upper one starts at x 192, and the
// lower one ends at y 208 (168 + 41 - 1).
void TestCreditsWindow::pressOnPictureHides_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::newRow("top left, left button") << QPoint(0, 0) << Qt::LeftButton;
    QTest::newRow("bottom right, right button") << QPoint(319, 239) << Qt::RightButton;
    QTest::newRow("just left of the upper area") << QPoint(191, 70) << Qt::MiddleButton;
    QTest::newRow("just below the lower area") << QPoint(140, 209) << Qt::LeftButton;
}

void TestCreditsWindow::pressOnPictureHides()
{
    QFETCH(QPoint, at);
    QFETCH(Qt::MouseButton, button);
    DialogRig rig;
    rig.main->showCredits();
    QVERIFY(QTest::qWaitForWindowExposed(rig.credits));
    DialogRig::press(rig.credits, at, button);
    // No release has been sent, so the press by itself hides the window.
    QVERIFY(!rig.credits->isVisible());
    QVERIFY(normalState(rig.credits));
    QCOMPARE(rig.shell.calls, QStringList{});
}

void TestCreditsWindow::secretStateUntilClosed()
{
    DialogRig rig;
    rig.main->showCredits();
    QVERIFY(QTest::qWaitForWindowExposed(rig.credits));
    DialogRig::click(rig.credits, kUpperArea, Qt::RightButton);
    QVERIFY(secretState(rig.credits));

    // A press on the secret picture does nothing; the areas keep working.
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton})
        DialogRig::click(rig.credits, {20, 20}, button);
    QVERIFY(rig.credits->isVisible());
    QVERIFY(secretState(rig.credits));
    DialogRig::click(rig.credits, kUpperArea);
    DialogRig::click(rig.credits, kLowerArea);
    // The order matters: upper area first, then lower. The left press on the upper area opens its
    // link in the secret state too, without switching back.
    QCOMPARE(rig.shell.calls, (QStringList{kDeveloperLink, kCreditsLink}));
    QVERIFY(secretState(rig.credits));

    // Showing it again while it shows changes nothing.
    rig.main->showCredits();
    QVERIFY(secretState(rig.credits));

    // The close box hides it; it comes back in the normal state.
    QVERIFY(rig.credits->close());
    QVERIFY(!rig.credits->isVisible());
    QVERIFY(normalState(rig.credits));
    rig.main->showCredits();
    QVERIFY(rig.credits->isVisible());
    QVERIFY(normalState(rig.credits));
}

void TestCreditsWindow::lowerAreaOpensCreditsLink()
{
    DialogRig rig;
    rig.main->showCredits();
    QVERIFY(QTest::qWaitForWindowExposed(rig.credits));
    // A press in the area released outside it is no click, and no press on
    // the picture either.
    DialogRig::press(rig.credits, kLowerArea);
    // The lower area needs a full click, where the upper one acts on the press.
    DialogRig::release(rig.credits, {10, 10});
    QVERIFY(rig.credits->isVisible());
    DialogRig::click(rig.credits, kLowerArea, Qt::RightButton);
    // One check covers both the abandoned press and the right click.
    QCOMPARE(rig.shell.calls, QStringList{});

    DialogRig::click(rig.credits, kLowerArea);
    QCOMPARE(rig.shell.calls, QStringList{kCreditsLink});
    QVERIFY(rig.credits->isVisible());
    QVERIFY(normalState(rig.credits));
}

void TestCreditsWindow::musicCreditsLinkAndClose()
{
    DialogRig rig;
    // The settings dialog has to be open first, so that closing the music credits has something to
    // hide.
    rig.main->showSettings();
    rig.settingsWindow->showMusicCredits();
    QVERIFY(QTest::qWaitForWindowExposed(rig.musicCredits));

    // The area covers x 48 to 320, so x 60 is inside and x 47 in the next click is one pixel
    // outside.
    DialogRig::click(rig.musicCredits, {60, 350});
    DialogRig::click(rig.musicCredits, {47, 350}); // beside the area
    // A single entry for two clicks shows that the second one opened nothing.
    QCOMPARE(rig.shell.calls, QStringList{kCreditsLink});
    QVERIFY(rig.musicCredits->isVisible());

    // Its close box hides the settings dialog too.
    QVERIFY(rig.musicCredits->close());
    QVERIFY(!rig.musicCredits->isVisible());
    QVERIFY(!rig.settingsWindow->isVisible());

    // Without the settings dialog open, only itself.
    rig.credits->show();
    rig.musicCredits->show();
    QVERIFY(rig.musicCredits->close());
    QVERIFY(!rig.musicCredits->isVisible());
    // The credits window is independent: closing the music credits leaves it on screen.
    QVERIFY(rig.credits->isVisible());
    QCOMPARE(rig.reporter.messages, QStringList{});
}

// Widgets need a QApplication, which this macro creates before the tests run.
QTEST_MAIN(TestCreditsWindow)
#include "test_creditswindow.moc"
