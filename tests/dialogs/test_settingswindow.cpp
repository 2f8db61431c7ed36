/*
 * Works the settings dialog by mouse, keyboard and direct setter calls and checks what reaches the
 * rest of the program: the settings lines in memory, the grid surface, the sound calls and the
 * mixer writes. Opening the dialog is itself an action under test, because it reads the grid
 * setting and the wave-out volume again while the music buttons keep their last choice. The sound
 * and volume recorders collect calls until take() empties them, so a test drains them before the
 * step it measures. Helpers translate between controls and window coordinates, button names and
 * recorded calls.
 */
#include "dialogrig.h"
#include "dialogs/dialogpictures.h"

#include <QStyleOptionSlider>

namespace {

using Lines = QList<QByteArray>;

// A click at a point of a control (by default on a radio button's or check
// box's indicator), delivered through the dialog's window.
void clickOn(SettingsWindow *window, QWidget *control, QPoint at = {8, 8})
{
    // mapTo adds up the offsets of the parents, so the control must be a descendant of the window.
    // For the grid box the default point becomes (112 + 8 + 8, 120 + 16 + 8) = (128, 144).
    DialogRig::click(window, control->mapTo(window, at));
}

// Names are those used in the data rows; any name other than the two tracks, "off" included, gives
// the music off button.
QRadioButton *radioNamed(SettingsWindow *window, const QString &name)
{
    if (name == QLatin1String("track1")) return window->track1Button;
    if (name == QLatin1String("track2")) return window->track2Button;
    return window->musicOffButton;
}

// Gives the name that radioNamed takes, so expected and actual choices compare as text.
QString checkedRadio(SettingsWindow *window)
{
    for (const char *name : {"track1", "track2", "off"})
        if (radioNamed(window, QString::fromLatin1(name))->isChecked())
            return QString::fromLatin1(name);
    // Reached when no button is checked; the empty name then differs from every expected one.
    return {};
}

// What the music does, reduced to the tracks attached and the stops.
QStringList musicMoves(const QStringList &calls)
{
    // Order and repeats are kept, so a second "stop" in a row would show up as a failure.
    QStringList moves;
    for (const QString &call : calls)
        if (call.startsWith(QLatin1String("attach ")) || call == QLatin1String("stop"))
            moves << call;
    return moves;
}

// The slider's handle in dialog coordinates.
QRect handleRect(SettingsWindow *window)
{
    // The slider's own initStyleOption is protected, so the option the style needs is filled in by
    // hand from the public getters.
    QSlider *slider = window->volumeSlider;
    QStyleOptionSlider opt;
    opt.initFrom(slider);
    opt.subControls = QStyle::SC_All;
    opt.orientation = slider->orientation();
    // The style places the handle from range and position. Left at their defaults, these fields
    // would give a rectangle that does not match the handle on screen.
    opt.minimum = slider->minimum();
    opt.maximum = slider->maximum();
    opt.sliderPosition = slider->sliderPosition();
    opt.sliderValue = slider->value();
    opt.singleStep = slider->singleStep();
    opt.pageStep = slider->pageStep();
    const QRect handle =
        slider->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, slider);
    // The style answers in the slider's own coordinates, while the mouse helpers expect those of
    // the window.
    return handle.translated(slider->mapTo(window, QPoint(0, 0)));
}

} // namespace

// Qt Test runs a slot once for each row that the slot with the same name plus "_data" adds, and
// every row here starts with a new rig.
class TestSettingsWindow : public QObject {
    Q_OBJECT
private slots:
    void windowAndControlsAsDesigned();
    void showingSetsGridBox_data();
    void showingSetsGridBox();
    void gridBoxKeepsItsStateAndSwitchesTheGrid();
    void gridSwitchedOnInARunStartedWithout_data();
    void gridSwitchedOnInARunStartedWithout();
    void musicChoices_data();
    void musicChoices();
    void showingReadsWaveOut_data();
    void showingReadsWaveOut();
    void keyboardMovesWaveOutOnly();
    void mouseWritesCdOnReleaseOverTheSlider_data();
    void mouseWritesCdOnReleaseOverTheSlider();
    void accelerationBoxHasNoEffect();
    void openedByLabelAndOpensMusicCredits();
    void nothingWrittenToDisc();
};

void TestSettingsWindow::windowAndControlsAsDesigned()
{
    DialogRig rig;
    SettingsWindow *c = rig.settingsWindow;
    QCOMPARE(c->windowTitle(), QStringLiteral("Halvorn Disc Settings"));
    QCOMPARE(c->size(), QSize(374, 193));
    // Equal limits make the size fixed, in keeping with the absent maximize button.
    QCOMPARE(c->minimumSize(), c->maximumSize());
    QVERIFY(c->windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(c->windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!(c->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(!c->isVisible());

    // The geometry is relative to the parent, not to the dialog: the slider at (5, 12) in its
    // group at (112, 80) appears at (117, 92).
    struct Control {
        QWidget *widget;
        QWidget *parent;
        QRect geometry;
        QString text;
    };
    // The texts are compared letter by letter, odd spacing and full stops included. The strip and
    // the slider carry no text, so theirs stays empty.
    const QList<Control> controls{
        {c->stripPicture, c, {4, 4, 101, 187}, {}},
        {c->musicGroup, c, {112, 8, 257, 73}, "Music"},
        {c->musicOffButton, c->musicGroup, {8, 13, 145, 17}, "Music off."},
        {c->track2Button, c->musicGroup, {8, 30, 153, 17}, "Somber arty music."},
        {c->track1Button, c->musicGroup, {8, 48, 137, 17}, "Faster weird artsy music."},
        {c->musicCreditsButton, c->musicGroup, {168, 16, 81, 33}, "Music Credits ."},
        {c->volumeGroup, c, {112, 80, 257, 41}, "Music Volume"},
        {c->volumeSlider, c->volumeGroup, {5, 12, 244, 24}, {}},
        {c->displayGroup, c, {112, 120, 257, 65}, "Display / Direct-X"},
        {c->noGridBox, c->displayGroup, {8, 16, 209, 17}, "Remove Scroller Background (Faster)."},
        {c->accelerationBox,
         c->displayGroup,
         {8, 32, 233, 17},
         "Use Direct-X Hardware Acceleration (If avail.)"},
    };
    for (const Control &control : controls) {
        QCOMPARE(control.widget->parentWidget(), control.parent);
        QCOMPARE(control.widget->geometry(), control.geometry);
        // The casts pick the right getter: a group box has a title, while radio buttons, check
        // boxes and push buttons share the text of QAbstractButton. Other widgets pass both casts
        // by.
        if (auto *box = qobject_cast<QGroupBox *>(control.widget))
            QCOMPARE(box->title(), control.text);
        if (auto *button = qobject_cast<QAbstractButton *>(control.widget))
            QCOMPARE(button->text(), control.text);
    }
    // The strip's picture is drawn on the first showing.
    QVERIFY(c->stripPicture->pixmap().isNull());

    QCOMPARE(c->volumeSlider->orientation(), Qt::Horizontal);
    QCOMPARE(c->volumeSlider->minimum(), 0);
    QCOMPARE(c->volumeSlider->maximum(), 255);
    // The slider stays at 0 until the dialog is shown, since the volume is read on showing.
    QCOMPARE(c->volumeSlider->value(), 0);
    QCOMPARE(c->volumeSlider->singleStep(), 10);
    QCOMPARE(checkedRadio(c), QStringLiteral("track1"));
    QVERIFY(!c->noGridBox->isChecked());
    QVERIFY(!c->accelerationBox->isChecked());
    // Creating the dialog plays nothing and writes no volume.
    QCOMPARE(rig.sound.take(), QStringList{});
    QCOMPARE(rig.volume.take(), QStringList{});

    // Kept to the end, because showing draws the strip that was checked as empty above.
    c->show();
    QCOMPARE(c->stripPicture->pixmap().size(), QSize(101, 187));
    QCOMPARE(c->stripPicture->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
             DialogPictures::settingsStrip());
}

void TestSettingsWindow::showingSetsGridBox_data()
{
    QTest::addColumn<Lines>("settings");
    // The box removes the background, so it is normally the opposite of useGrid. Only the row
    // whose read fails has both false.
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("useGrid");
    // The settings lines in memory after a showing. A value other than the exact "yes" is replaced
    // by "no".
    QTest::addColumn<Lines>("linesAfter");
    QTest::addColumn<int>("errorsPerShowing");

    QTest::newRow("grid off") << Lines{"*CDMUSIC", "yes", "*USEGRID", "no"} << true << false
                              << Lines{"*CDMUSIC", "yes", "*USEGRID", "no"} << 0;
    QTest::newRow("another word is off and becomes no")
        << Lines{"*USEGRID", "maybe", "*CDMUSIC", "yes"} << true << false
        << Lines{"*USEGRID", "no", "*CDMUSIC", "yes"} << 0;
    // The key is in lower case, and still the line after it is the one replaced. Keys therefore
    // match in any case, but values do not.
    QTest::newRow("capital Yes is off") << Lines{"*CDMUSIC", "yes", "*usegrid", "Yes"} << true
                                        << false << Lines{"*CDMUSIC", "yes", "*usegrid", "no"} << 0;
    QTest::newRow("grid on") << Lines{"*CDMUSIC", "yes", "*USEGRID", "yes"} << false << true
                             << Lines{"*CDMUSIC", "yes", "*USEGRID", "yes"} << 0;
    // Without the key the first line is read and replaced.
    QTest::newRow("key missing") << Lines{"*CDMUSIC", "yes"} << true << false << Lines{"no", "yes"}
                                 << 0;
    // The first line stands in for the value; being "yes", it turns the grid on and stays as it
    // is.
    QTest::newRow("key missing, first line yes")
        << Lines{"yes", "*CDMUSIC", "yes"} << false << true << Lines{"yes", "*CDMUSIC", "yes"} << 0;
    // The key on the last line: every showing reports the error once and
    // leaves the box alone.
    QTest::newRow("key on the last line") << Lines{"*CDMUSIC", "yes", "*USEGRID"} << false << false
                                          << Lines{"*CDMUSIC", "yes", "*USEGRID"} << 1;
}

void TestSettingsWindow::showingSetsGridBox()
{
    QFETCH(Lines, settings);
    QFETCH(bool, checked);
    QFETCH(bool, useGrid);
    QFETCH(Lines, linesAfter);
    QFETCH(int, errorsPerShowing);

    DialogRig rig(settings);
    // Start-up may already have reported errors for the same settings, so only the messages added
    // after this point are counted.
    const QStringList startErrors = rig.reporter.messages;
    // The first showing may rewrite a line, as "maybe" becomes "no"; the later ones must find the
    // result stable. With one error per showing, the count after the third is the start count plus
    // 3.
    for (int showing = 1; showing <= 3; ++showing) {
        rig.main->showSettings();
        QVERIFY(rig.settingsWindow->isVisible());
        QCOMPARE(rig.settingsWindow->noGridBox->isChecked(), checked);
        QCOMPARE(rig.main->settings.useGrid(), useGrid);
        QCOMPARE(rig.main->settings.settingsFile.lines(), linesAfter);
        QCOMPARE(rig.reporter.messages.size(), startErrors.size() + showing * errorsPerShowing);
        if (errorsPerShowing)
            QCOMPARE(rig.reporter.messages.last(), QStringLiteral("List index out of bounds (3)"));
        rig.settingsWindow->close();
        QVERIFY(!rig.settingsWindow->isVisible());
    }
}

void TestSettingsWindow::gridBoxKeepsItsStateAndSwitchesTheGrid()
{
    DialogRig rig({"*CDMUSIC", "yes", "*USEGRID", "yes"});
    // A copy of the start-up surface, kept to compare with the one in use after the grid has been
    // off and on again.
    const QImage grid = rig.main->scene.GridSurface;
    QVERIFY(!grid.isNull());
    DialogRig::showWindow(rig.settingsWindow);
    QVERIFY(!rig.settingsWindow->noGridBox->isChecked());

    clickOn(rig.settingsWindow, rig.settingsWindow->noGridBox);
    QVERIFY(rig.settingsWindow->noGridBox->isChecked());
    QVERIFY(!rig.main->settings.useGrid());
    // The box changes the settings line at once, without waiting for the dialog to close.
    QCOMPARE(rig.main->settings.settingsFile.ValueOf("*USEGRID"), QByteArray("no"));

    // Closed and opened again: still checked, the background stays off.
    rig.settingsWindow->close();
    rig.main->showSettings();
    // Showing reads the setting again, and it now says "no", so the box comes back checked.
    QVERIFY(rig.settingsWindow->noGridBox->isChecked());
    QVERIFY(!rig.main->settings.useGrid());

    clickOn(rig.settingsWindow, rig.settingsWindow->noGridBox);
    QVERIFY(rig.main->settings.useGrid());
    QCOMPARE(rig.main->settings.settingsFile.ValueOf("*USEGRID"), QByteArray("yes"));
    // The images are compared by content, so it makes no difference whether the surface was kept
    // or loaded again.
    QCOMPARE(rig.main->scene.GridSurface, grid);
    QCOMPARE(rig.reporter.messages, QStringList{});
}

// The three rows differ in the state of the grid file at the moment the box is unchecked.
void TestSettingsWindow::gridSwitchedOnInARunStartedWithout_data()
{
    QTest::addColumn<QByteArray>("gridFile"); // "picture", "missing" or "broken"
    QTest::addColumn<bool>("loaded");
    QTest::newRow("grid picture on the disc") << QByteArray("picture") << true;
    QTest::newRow("no grid picture") << QByteArray("missing") << false;
    QTest::newRow("grid picture unreadable") << QByteArray("broken") << false;
}

void TestSettingsWindow::gridSwitchedOnInARunStartedWithout()
{
    QFETCH(QByteArray, gridFile);
    QFETCH(bool, loaded);

    const QRgb colour = qRgb(12, 200, 34);
    DialogRig rig({"*CDMUSIC", "yes", "*USEGRID", "no"}, [&](FixtureDisc &disc) {
        // The mixed-case name must be found as well, and the fill colour identifies this picture
        // when the surface is checked.
        if (gridFile == "picture") disc.writeBitmap("Engine/Images/Grid.BMP", 518, 440, colour);
        // The text begins with the two letters of a bitmap header but has no valid header after
        // them, so decoding fails.
        if (gridFile == "broken") disc.write("Engine/Images/grid.bmp", "BM not a bitmap");
    });
    // Removed after start-up, which is early enough: with the grid off no surface has been made,
    // and the picture is first needed when the box is unchecked.
    if (gridFile == "missing") rig.disc.remove("Engine/Images/grid.bmp");
    // A broken grid picture causes no message at start-up when the grid is off.
    QCOMPARE(rig.reporter.messages, QStringList{});
    QVERIFY(rig.main->scene.GridSurface.isNull());

    rig.main->showSettings();
    QVERIFY(rig.settingsWindow->noGridBox->isChecked());
    // setChecked emits the toggle signal as a click would, so the dialog reacts without having to
    // be on screen first.
    rig.settingsWindow->noGridBox->setChecked(false);

    // The setting goes on even when there is no picture to show; only the surface depends on the
    // file.
    QVERIFY(rig.main->settings.useGrid());
    QCOMPARE(rig.main->settings.settingsFile.ValueOf("*USEGRID"), QByteArray("yes"));
    QCOMPARE(!rig.main->scene.GridSurface.isNull(), loaded);
    if (loaded) {
        QCOMPARE(rig.main->scene.GridSurface.size(), QSize(518, 440));
        QCOMPARE(rig.main->scene.GridSurface.pixel(100, 100), colour);
    }
    // Nothing is reported: without a picture the view keeps its plain fill.
    QCOMPARE(rig.reporter.messages, QStringList{});
}

void TestSettingsWindow::musicChoices_data()
{
    QTest::addColumn<bool>("musicOn");
    QTest::addColumn<bool>("playing");
    QTest::addColumn<QStringList>("clicks");
    // The expected attach and stop calls in order, as musicMoves reduces them.
    QTest::addColumn<QStringList>("moves");
    QTest::addColumn<bool>("musicOff");
    // The track the music object remembers. Switching off does not clear it, so rows that end with
    // the music off still expect the first track.
    QTest::addColumn<QByteArray>("track");
    QTest::addColumn<QString>("checked");

    const QString one = QStringLiteral("attach Engine/Audio/Music/track1.wav");
    const QString two = QStringLiteral("attach Engine/Audio/Music/track2.wav");
    const QString stop = QStringLiteral("stop");
    const QByteArray t1 = "track1.wav", t2 = "track2.wav";

    // Music off in the settings: the first track still shows checked, and
    // clicking it changes nothing until another choice was made.
    QTest::newRow("off in settings, first track clicked")
        << false << false << QStringList{"track1"} << QStringList{} << true << t1 << "track1";
    // Changing tracks is just a new attach, with no stop between the two.
    QTest::newRow("off in settings, second then first track")
        << false << false << QStringList{"track2", "track1"} << QStringList{two, one} << false << t1
        << "track1";
    // Nothing is playing yet, so there is nothing to stop, but the music still counts as off.
    QTest::newRow("music off before any music")
        << true << false << QStringList{"off"} << QStringList{} << true << t1 << "off";
    // The second click lands on a button that is already checked and adds no second stop.
    QTest::newRow("music off while playing, twice")
        << true << true << QStringList{"off", "off"} << QStringList{stop} << true << t1 << "off";
    QTest::newRow("music off, then the second track")
        << true << true << QStringList{"off", "track2"} << QStringList{stop, two} << false << t2
        << "track2";
    // Here a click on the first track does act, because the music off button was checked in
    // between.
    QTest::newRow("music off, then the first track")
        << true << true << QStringList{"off", "track1"} << QStringList{stop, one} << false << t1
        << "track1";
}

void TestSettingsWindow::musicChoices()
{
    QFETCH(bool, musicOn);
    QFETCH(bool, playing);
    QFETCH(QStringList, clicks);
    QFETCH(QStringList, moves);
    QFETCH(bool, musicOff);
    QFETCH(QByteArray, track);
    QFETCH(QString, checked);

    DialogRig rig({"*CDMUSIC", musicOn ? "yes" : "no", "*USEGRID", "yes"});
    // Brings the music to the point where the first track plays. The start delay is ended by hand,
    // so the test does not wait for it.
    if (playing) {
        rig.windows.activate();
        rig.main->music.startDelayEnded();
        // take() also removes this first attach, which would otherwise appear among the moves
        // caused by the clicks.
        QCOMPARE(musicMoves(rig.sound.take()), QStringList{"attach Engine/Audio/Music/track1.wav"});
    }
    rig.main->showSettings();
    QVERIFY(QTest::qWaitForWindowExposed(rig.settingsWindow));
    for (const QString &name : clicks)
        clickOn(rig.settingsWindow, radioNamed(rig.settingsWindow, name));

    QCOMPARE(musicMoves(rig.sound.take()), moves);
    QCOMPARE(rig.main->music.isOff(), musicOff);
    QCOMPARE(rig.main->music.track(), track);
    QCOMPARE(checkedRadio(rig.settingsWindow), checked);

    // The buttons show the last choice made here, whatever the music does
    // meanwhile.
    rig.settingsWindow->close();
    // Puts the music in the opposite state behind the dialog's back: it plays track 2 if the
    // choice was off, and goes off if a track was chosen.
    if (musicOff)
        rig.main->music.playTrack(2);
    else
        rig.main->music.switchOff();
    // Drops the calls made just above, so that the last check sees only what reopening the dialog
    // causes.
    rig.sound.take();
    rig.main->showSettings();
    QCOMPARE(checkedRadio(rig.settingsWindow), checked);
    QCOMPARE(rig.sound.take(), QStringList{});
}

void TestSettingsWindow::showingReadsWaveOut_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<int>("firstVolume");
    QTest::addColumn<QStringList>("firstWrites");
    // The volume set while the dialog is still open; the slider may take it up only at the next
    // opening.
    QTest::addColumn<int>("secondVolume");
    QTest::addColumn<QStringList>("secondWrites");

    // A changed slider writes its value back as the wave-out volume; an
    // unchanged one writes nothing.
    QTest::newRow("read and written back once")
        << true << 77 << QStringList{"wave 77"} << 77 << QStringList{};
    // The slider goes from 77 to 255 at the second opening, so one write follows.
    QTest::newRow("changed while hidden")
        << true << 77 << QStringList{"wave 77"} << 255 << QStringList{"wave 255"};
    // The slider already stands at 0, so reading 0 changes nothing and no write follows.
    QTest::newRow("at zero") << true << 0 << QStringList{} << 0 << QStringList{};
    // Without a device the stored level is ignored, and the slider stays at 0 at both openings.
    QTest::newRow("no wave-out device") << false << 180 << QStringList{} << 90 << QStringList{};
}

void TestSettingsWindow::showingReadsWaveOut()
{
    QFETCH(bool, present);
    QFETCH(int, firstVolume);
    QFETCH(QStringList, firstWrites);
    QFETCH(int, secondVolume);
    QFETCH(QStringList, secondWrites);

    DialogRig rig;
    rig.volume.record.waveOutPresent = present;
    rig.volume.record.waveOut = firstVolume;
    rig.main->showSettings();
    QCOMPARE(rig.settingsWindow->volumeSlider->value(), present ? firstVolume : 0);
    QCOMPARE(rig.volume.take(), firstWrites);
    // Clicking the label again while the dialog shows changes nothing.
    rig.volume.record.waveOut = secondVolume;
    // The dialog is already visible, so the new level is not read yet. In the "changed while
    // hidden" row the slider still stands at 77 here.
    rig.main->showSettings();
    QCOMPARE(rig.volume.take(), QStringList{});

    rig.settingsWindow->close();
    // After a close the level is read again; only a value that differs from the slider's leads to
    // a write.
    rig.main->showSettings();
    QCOMPARE(rig.settingsWindow->volumeSlider->value(), present ? secondVolume : 0);
    QCOMPARE(rig.volume.take(), secondWrites);
}

void TestSettingsWindow::keyboardMovesWaveOutOnly()
{
    DialogRig rig;
    rig.volume.record.waveOut = 100;
    DialogRig::showWindow(rig.settingsWindow);
    // Showing moved the slider from 0 to 100 and wrote that level; the entry is dropped so that
    // only the keys count.
    rig.volume.take();
    QSlider *slider = rig.settingsWindow->volumeSlider;
    // Starting at 100, the arrows step by 10 to 110, 120 and back to 110, then End and Home go to
    // the limits 255 and 0.
    for (Qt::Key key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Left, Qt::Key_End, Qt::Key_Home})
        QTest::keyClick(slider, key);
    QCOMPARE(rig.volume.take(),
             (QStringList{"wave 110", "wave 120", "wave 110", "wave 255", "wave 0"}));
    // The CD level is left alone by the keyboard; it belongs to the mouse release tested next.
    QCOMPARE(rig.volume.record.cd, 0);
}

void TestSettingsWindow::mouseWritesCdOnReleaseOverTheSlider_data()
{
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<bool>("cdWritten");
    QTest::newRow("click on the groove") << "groove" << true;
    QTest::newRow("drag the handle") << "drag" << true;
    // The release position decides: the slider has moved in this row as well, but the CD level is
    // not written.
    QTest::newRow("drag and release off the slider") << "drag off" << false;
    QTest::newRow("right button on the groove") << "right" << false;
}

void TestSettingsWindow::mouseWritesCdOnReleaseOverTheSlider()
{
    QFETCH(QString, gesture);
    QFETCH(bool, cdWritten);

    DialogRig rig;
    // A low level puts the handle near the left end, which leaves room to drag it to the right.
    rig.volume.record.waveOut = 60;
    // An odd starting level, so that an unwanted write to the CD volume would be noticed.
    rig.volume.record.cd = 33;
    DialogRig::showWindow(rig.settingsWindow);
    rig.volume.take();
    // Attached after showing, so the change from reading the level is not among those recorded.
    QSignalSpy changes(rig.settingsWindow->volumeSlider, &QSlider::valueChanged);

    const QRect handle = handleRect(rig.settingsWindow);
    const QRect slider(rig.settingsWindow->volumeSlider->mapTo(rig.settingsWindow, QPoint(0, 0)),
                       rig.settingsWindow->volumeSlider->size());
    const int y = handle.center().y();
    if (gesture == QLatin1String("groove")) {
        // Four pixels inside the right end, far from the handle at level 60, so the click hits the
        // groove.
        DialogRig::click(rig.settingsWindow, {slider.right() - 4, y});
    } else if (gesture == QLatin1String("right")) {
        DialogRig::click(rig.settingsWindow, {slider.right() - 4, y}, Qt::RightButton);
    } else {
        DialogRig::press(rig.settingsWindow, handle.center());
        // Both ends lie within the slider's width of 244 px, so the rows differ in the height of
        // the release and not in leaving by the side.
        const int endX =
            gesture == QLatin1String("drag") ? slider.left() + 180 : slider.left() + 150;
        // Steps of 20 px make the drag pass through several values instead of jumping to the last
        // one.
        for (int x = handle.center().x() + 20; x <= endX; x += 20)
            QTest::mouseMove(rig.settingsWindow->windowHandle(), {x, y});
        // The slider covers y 92 to 115 of the dialog, so a release at y 2 is above it although x
        // is still within its width.
        const QPoint end = gesture == QLatin1String("drag") ? QPoint(endX, y) : QPoint(endX, 2);
        QTest::mouseMove(rig.settingsWindow->windowHandle(), end);
        DialogRig::release(rig.settingsWindow, end);
    }

    const int value = rig.settingsWindow->volumeSlider->value();
    QStringList expected;
    // Each change of value must give exactly one wave-out write, in the same order; the spy
    // supplies the numbers, as pixel positions depend on the style.
    for (const QList<QVariant> &change : std::as_const(changes))
        expected << QStringLiteral("wave %1").arg(change.at(0).toInt());
    // Guards against an empty pass: if the slider never moved, empty lists would match. The right
    // button is exempt, as it need not move anything.
    if (gesture != QLatin1String("right")) QVERIFY2(!expected.isEmpty(), "the slider did not move");
    if (gesture.startsWith(QLatin1String("drag"))) QVERIFY(changes.size() >= 2);
    // The CD level is written once, after the last wave-out write, with the value the slider ends
    // on.
    if (cdWritten) expected << QStringLiteral("cd %1").arg(value);
    QCOMPARE(rig.volume.take(), expected);
    QCOMPARE(rig.volume.record.cd, cdWritten ? value : 33);
}

void TestSettingsWindow::accelerationBoxHasNoEffect()
{
    DialogRig rig({"*CDMUSIC", "yes", "*USEGRID", "yes"});
    DialogRig::showWindow(rig.settingsWindow);
    rig.volume.take();
    // Taken before the clicks, as the state both of them must leave untouched.
    const Lines lines = rig.main->settings.settingsFile.lines();
    // Two clicks, on and then off, so both directions of the switch are covered.
    for (bool checked : {true, false}) {
        clickOn(rig.settingsWindow, rig.settingsWindow->accelerationBox);
        QCOMPARE(rig.settingsWindow->accelerationBox->isChecked(), checked);
        QVERIFY(rig.main->settings.useGrid());
        QVERIFY(!rig.settingsWindow->noGridBox->isChecked());
        QCOMPARE(rig.main->settings.settingsFile.lines(), lines);
    }
    QCOMPARE(rig.sound.take(), QStringList{});
    QCOMPARE(rig.volume.take(), QStringList{});
}

void TestSettingsWindow::openedByLabelAndOpensMusicCredits()
{
    DialogRig rig;
    DialogRig::showWindow(rig.main);
    // Goes through the label on the main window and not showSettings, which proves that the label
    // is connected.
    QTest::mouseClick(rig.main->settingsLink, Qt::LeftButton);
    QVERIFY(rig.settingsWindow->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(rig.settingsWindow));
    QVERIFY(!rig.musicCredits->isVisible());
    // A point near the middle of the 81 by 33 px button; the default point is meant for the
    // indicators of radio buttons and check boxes.
    clickOn(rig.settingsWindow, rig.settingsWindow->musicCreditsButton, {40, 16});
    QVERIFY(rig.musicCredits->isVisible());
    QVERIFY(rig.settingsWindow->isVisible());
    QVERIFY(!rig.credits->isVisible());
    QCOMPARE(rig.reporter.messages, QStringList{});
}

void TestSettingsWindow::nothingWrittenToDisc()
{
    DialogRig rig({"*CDMUSIC", "no", "*USEGRID", "no"});
    // Taken once the rig is up, so files written while the disc was prepared belong to the
    // expected state.
    const QMap<QString, QByteArray> before = filesUnder(rig.disc.path());
    // Makes sure the listing found the disc: two empty maps would compare equal and prove nothing.
    QVERIFY(before.contains(QStringLiteral("Engine/Control/Default.txt")));

    rig.main->showSettings();
    QVERIFY(QTest::qWaitForWindowExposed(rig.settingsWindow));
    // Touches the grid, the music and the volume in turn, each of which changes state in memory.
    rig.settingsWindow->noGridBox->setChecked(false);
    clickOn(rig.settingsWindow, rig.settingsWindow->track2Button);
    clickOn(rig.settingsWindow, rig.settingsWindow->musicOffButton);
    rig.settingsWindow->volumeSlider->setValue(200);
    rig.settingsWindow->close();
    // Only the grid line has changed. The music clicks leave "*CDMUSIC" at "no", so the choice of
    // music is not kept in the settings lines.
    QCOMPARE(rig.main->settings.settingsFile.lines(), (Lines{"*CDMUSIC", "no", "*USEGRID", "yes"}));

    // Compares paths and bytes, so a new, missing or altered file would show. The rig's
    // configuration folder lies under the disc folder, so a file written there would be caught
    // too.
    QCOMPARE(filesUnder(rig.disc.path()), before);
}

// Creates the QApplication that the widgets need, then runs the slots in the order of their
// declaration.
QTEST_MAIN(TestSettingsWindow)
#include "test_settingswindow.moc"
