#pragma once
// The settings dialog: the music choice, the music volume and the grid
// background. Its changes act at once and last for the run; nothing is
// written to disc.
#include "platform/draw/clicks.h"
#include "platform/media/volumecontrol.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QWidget>
#include <memory>

class Music;
class Scene;
class Settings;

// A slider that also reports clicks: a left press and a left release over
// the slider, after the slider has taken the release in (so its value is
// the one the release leaves). Keyboard changes are never clicks.
class ClickSlider : public QSlider {
    Q_OBJECT
public:
    using QSlider::QSlider;
signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        m_click.press(event);
        QSlider::mousePressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        QSlider::mouseReleaseEvent(event);
        if (m_click.release(event, rect())) emit clicked();
    }

private:
    ClickTracker m_click;
};

class SettingsWindow : public QWidget {
    Q_OBJECT
public:
    // The settings it changes, the music whose choice it asks for and the
    // scene whose grid it loads.
    SettingsWindow(Settings &settings, Music &music, Scene &scene);
    ~SettingsWindow() override;

    // Each time the window becomes visible: the slider takes the wave-out
    // volume, the grid box the opposite of "*USEGRID".
    void showCurrentValues();
    // The music choices: off, or one of the two tracks.
    void chooseMusicOff();
    void chooseTrack(int track);
    // The music credits button.
    void showMusicCredits();
    // The slider: any change is the wave-out volume, a click also the CD
    // volume.
    void writeWaveOutVolume();
    void writeCdVolume();
    // The grid box: checked, the view goes without its grid background.
    void switchGrid();

    QLabel *stripPicture = nullptr;
    QGroupBox *musicGroup = nullptr;
    QRadioButton *musicOffButton = nullptr;
    QRadioButton *track2Button = nullptr;
    QRadioButton *track1Button = nullptr;
    QPushButton *musicCreditsButton = nullptr;
    QGroupBox *volumeGroup = nullptr;
    ClickSlider *volumeSlider = nullptr;
    QGroupBox *displayGroup = nullptr;
    QCheckBox *noGridBox = nullptr;
    // Kept for its looks: it changes nothing.
    QCheckBox *accelerationBox = nullptr;

signals:
    void musicCreditsWanted();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void createControls();
    void connectControls();
    Settings &m_settings;
    Music &m_music;
    Scene &m_scene;
    // The mixer: wave-out and CD volumes, 0 ... 255.
    std::unique_ptr<VolumeControl> m_mixer;
};
