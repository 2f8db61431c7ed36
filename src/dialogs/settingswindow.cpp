#include "dialogs/settingswindow.h"

#include "data/settings.h"
#include "data/uifont.h"
#include "dialogs/dialogpictures.h"
#include "platform/desktop/errorreporter.h"
#include "platform/draw/screenpicture.h"
#include "scene/scene.h"
#include "sound/music.h"

#include <QScreen>
#include <QShowEvent>
#include <functional>

SettingsWindow::SettingsWindow(Settings &settings, Music &music, Scene &scene)
    : m_settings(settings), m_music(music), m_scene(scene), m_mixer(CreateVolumeControl())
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
    connectControls();

    if (const QScreen *screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
}

SettingsWindow::~SettingsWindow() = default;

void SettingsWindow::createControls()
{
    stripPicture = new QLabel(this);
    stripPicture->setGeometry(4, 4, 101, 187);
    // Its picture is drawn when the dialog is first shown.

    const auto group = [this](const QString &title, int y, int h) {
        auto *box = new QGroupBox(title, this);
        box->setGeometry(112, y, 257, h);
        return box;
    };
    musicGroup = group(QStringLiteral("Music"), 8, 73);
    volumeGroup = group(QStringLiteral("Music Volume"), 80, 41);
    displayGroup = group(QStringLiteral("Display / Direct-X"), 120, 65);

    // The three radio buttons share their group box, which makes them one
    // exclusive group.
    const auto radio = [this](const QString &text, int y, int w) {
        auto *button = new QRadioButton(text, musicGroup);
        button->setGeometry(8, y, w, 17);
        return button;
    };
    musicOffButton = radio(QStringLiteral("Music off."), 13, 145);
    track2Button = radio(QStringLiteral("Somber arty music."), 30, 153);
    track1Button = radio(QStringLiteral("Faster weird artsy music."), 48, 137);
    track1Button->setChecked(true);

    musicCreditsButton = new QPushButton(QStringLiteral("Music Credits ."), musicGroup);
    musicCreditsButton->setGeometry(168, 16, 81, 33);

    volumeSlider = new ClickSlider(Qt::Horizontal, volumeGroup);
    volumeSlider->setGeometry(5, 12, 244, 24);
    volumeSlider->setRange(0, 255);
    volumeSlider->setValue(0);
    volumeSlider->setSingleStep(10);
    volumeSlider->setPageStep(10);

    noGridBox = new QCheckBox(QStringLiteral("Remove Scroller Background (Faster)."), displayGroup);
    noGridBox->setGeometry(8, 16, 209, 17);
    accelerationBox = new QCheckBox(
        QStringLiteral("Use Direct-X Hardware Acceleration (If avail.)"), displayGroup);
    accelerationBox->setGeometry(8, 32, 233, 17);
}

void SettingsWindow::connectControls()
{
    // A radio button or a check box reports a click only when its state
    // changes, whether the user or the program changed it; a radio button
    // only when it becomes checked.
    const auto onCheck = [this](QRadioButton *button, const std::function<void()> &handler) {
        connect(button, &QRadioButton::toggled, this, [handler](bool checked) {
            if (checked) RunGuarded(handler);
        });
    };
    onCheck(musicOffButton, [this] { chooseMusicOff(); });
    onCheck(track2Button, [this] { chooseTrack(2); });
    onCheck(track1Button, [this] { chooseTrack(1); });
    connect(noGridBox, &QCheckBox::toggled, this, [this] { RunGuarded([this] { switchGrid(); }); });
    connect(musicCreditsButton, &QPushButton::clicked, this,
            [this] { RunGuarded([this] { showMusicCredits(); }); });
    connect(volumeSlider, &QSlider::valueChanged, this,
            [this] { RunGuarded([this] { writeWaveOutVolume(); }); });
    connect(volumeSlider, &ClickSlider::clicked, this,
            [this] { RunGuarded([this] { writeCdVolume(); }); });
}

void SettingsWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (stripPicture->pixmap().isNull())
        ShowScreenPicture(stripPicture, &DialogPictures::settingsStrip);
    // The window system's own show events (a window mapped again) do not
    // count: the handler runs once per showing.
    if (!event->spontaneous()) RunGuarded([this] { showCurrentValues(); });
}

void SettingsWindow::showCurrentValues()
{
    // A changed value raises writeWaveOutVolume, which writes it back.
    volumeSlider->setValue(m_mixer->volume(VolumeControl::WaveOut));
    noGridBox->setChecked(m_settings.settingsFile.ValueOf("*USEGRID") != "yes");
}

void SettingsWindow::chooseMusicOff()
{
    m_music.switchOff();
}

void SettingsWindow::chooseTrack(int track)
{
    m_music.playTrack(track);
}

void SettingsWindow::showMusicCredits()
{
    emit musicCreditsWanted();
}

void SettingsWindow::writeWaveOutVolume()
{
    m_mixer->setVolume(VolumeControl::WaveOut, volumeSlider->value());
}

void SettingsWindow::writeCdVolume()
{
    m_mixer->setVolume(VolumeControl::Cd, volumeSlider->value());
}

void SettingsWindow::switchGrid()
{
    m_settings.switchGrid(!noGridBox->isChecked());
    // A run that started without the grid has no grid picture yet.
    if (m_settings.useGrid()) m_scene.loadGridIfPresent();
}
