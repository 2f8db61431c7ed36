#include "dialogs/settingswindow.h"

#include "data/discfiles.h"
#include "data/settings.h"
#include "data/uifont.h"
#include "dialogs/creditswindow.h"
#include "dialogs/dialogpictures.h"
#include "platform/desktop/errorreporter.h"
#include "platform/draw/screenpicture.h"
#include "scene/scene.h"
#include "sound/music.h"

#include <QScreen>
#include <QShowEvent>

SettingsWindow::SettingsWindow(Settings &settings, Music &music, Scene &scene)
    : vc1(CreateVolumeControl()), m_settings(settings), m_music(music), m_scene(scene)
{
    setWindowTitle(QStringLiteral("Halvorn Disc Settings"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_QuitOnClose, false);
    setFixedSize(374, 193);
    // The captions fit their designed sizes in a small, narrow face.
    QFont face = UiFont(11);
    face.setStretch(QFont::Condensed);
    setFont(face);
    createControls();

    if (const QScreen *screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
}

SettingsWindow::~SettingsWindow() = default;

void SettingsWindow::createControls()
{
    Image1 = new QLabel(this);
    Image1->setGeometry(4, 4, 101, 187);
    // Its picture is drawn when the dialog is first shown.

    const auto group = [this](const QString &title, int y, int h) {
        auto *box = new QGroupBox(title, this);
        box->setGeometry(112, y, 257, h);
        return box;
    };
    GroupBox1 = group(QStringLiteral("Music"), 8, 73);
    GroupBox2 = group(QStringLiteral("Music Volume"), 80, 41);
    GroupBox3 = group(QStringLiteral("Display / Direct-X"), 120, 65);

    // The three radio buttons share their group box, which makes them one
    // exclusive group.
    const auto radio = [this](const QString &text, int y, int w) {
        auto *button = new QRadioButton(text, GroupBox1);
        button->setGeometry(8, y, w, 17);
        return button;
    };
    RadioButton3 = radio(QStringLiteral("Music off."), 13, 145);
    rb2 = radio(QStringLiteral("Somber arty music."), 30, 153);
    rb1 = radio(QStringLiteral("Faster weird artsy music."), 48, 137);
    rb1->setChecked(true);

    Button1 = new QPushButton(QStringLiteral("Music Credits ."), GroupBox1);
    Button1->setGeometry(168, 16, 81, 33);

    Slider1 = new ClickSlider(Qt::Horizontal, GroupBox2);
    Slider1->setGeometry(5, 12, 244, 24);
    Slider1->setRange(0, 255);
    Slider1->setValue(0);
    Slider1->setSingleStep(10);
    Slider1->setPageStep(10);

    CheckBox2 = new QCheckBox(QStringLiteral("Remove Scroller Background (Faster)."), GroupBox3);
    CheckBox2->setGeometry(8, 16, 209, 17);
    CheckBox3 =
        new QCheckBox(QStringLiteral("Use Direct-X Hardware Acceleration (If avail.)"), GroupBox3);
    CheckBox3->setGeometry(8, 32, 233, 17);

    // A radio button or a check box reports a click only when its state
    // changes, whether the user or the program changed it; a radio button
    // only when it becomes checked.
    const auto onCheck = [this](QRadioButton *button, void (SettingsWindow::*handler)()) {
        connect(button, &QRadioButton::toggled, this, [this, handler](bool checked) {
            if (checked) RunGuarded([this, handler] { (this->*handler)(); });
        });
    };
    onCheck(RadioButton3, &SettingsWindow::RadioButton3Click);
    onCheck(rb2, &SettingsWindow::rb2Click);
    onCheck(rb1, &SettingsWindow::rb1Click);
    connect(CheckBox2, &QCheckBox::toggled, this,
            [this] { RunGuarded([this] { CheckBox2Click(); }); });
    connect(Button1, &QPushButton::clicked, this,
            [this] { RunGuarded([this] { Button1Click(); }); });
    connect(Slider1, &QSlider::valueChanged, this,
            [this] { RunGuarded([this] { Slider1Change(); }); });
    connect(Slider1, &ClickSlider::clicked, this,
            [this] { RunGuarded([this] { Slider1Click(); }); });
}

void SettingsWindow::setMusicCredits(MusicCreditsWindow *tom)
{
    m_tom = tom;
}

void SettingsWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (Image1->pixmap().isNull()) ShowScreenPicture(Image1, &DialogPictures::settingsStrip);
    // The window system's own show events (a window mapped again) do not
    // count: the handler runs once per showing.
    if (!event->spontaneous()) RunGuarded([this] { FormShow(); });
}

void SettingsWindow::FormShow()
{
    // A changed value raises Slider1Change, which writes it back.
    Slider1->setValue(vc1->volume(VolumeControl::WaveOut));
    CheckBox2->setChecked(m_settings.cfig.ValueOf("*USEGRID") != "yes");
}

void SettingsWindow::RadioButton3Click()
{
    m_music.StopMusic();
    m_music.MusicOff = true;
}

void SettingsWindow::rb2Click()
{
    Music &music = m_music;
    music.MusicOff = false;
    music.MusicTrack = MusicTrackName(2);
    music.StartMusic();
}

void SettingsWindow::rb1Click()
{
    Music &music = m_music;
    music.MusicOff = false;
    music.MusicTrack = MusicTrackName(1);
    music.StartMusic();
}

void SettingsWindow::Button1Click()
{
    m_tom->show();
}

void SettingsWindow::Slider1Change()
{
    vc1->setVolume(VolumeControl::WaveOut, Slider1->value());
}

void SettingsWindow::Slider1Click()
{
    vc1->setVolume(VolumeControl::Cd, Slider1->value());
}

void SettingsWindow::CheckBox2Click()
{
    Settings &settings = m_settings;
    if (CheckBox2->isChecked()) {
        settings.UseGrid = false;
        settings.cfig.SetValue("*USEGRID", "no");
    } else {
        settings.UseGrid = true;
        // A run that started without the grid has no grid picture yet.
        m_scene.loadGridIfPresent();
        settings.cfig.SetValue("*USEGRID", "yes");
    }
}
