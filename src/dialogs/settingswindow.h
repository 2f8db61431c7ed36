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
class MusicCreditsWindow;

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
    // The settings it changes, the music it switches and the scene whose
    // grid it loads.
    SettingsWindow(Settings &settings, Music &music, Scene &scene);
    ~SettingsWindow() override;
    // The music credits window Button1 shows (made after this one).
    void setMusicCredits(MusicCreditsWindow *tom);

    // Each time the window becomes visible: the slider takes the wave-out
    // volume, CheckBox2 the opposite of "*USEGRID".
    void FormShow();
    void RadioButton3Click();
    void rb2Click();
    void rb1Click();
    void Button1Click();
    void Slider1Change();
    void Slider1Click();
    void CheckBox2Click();

    QLabel *Image1 = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QRadioButton *RadioButton3 = nullptr;
    QRadioButton *rb2 = nullptr;
    QRadioButton *rb1 = nullptr;
    QPushButton *Button1 = nullptr;
    QGroupBox *GroupBox2 = nullptr;
    ClickSlider *Slider1 = nullptr;
    QGroupBox *GroupBox3 = nullptr;
    QCheckBox *CheckBox2 = nullptr;
    QCheckBox *CheckBox3 = nullptr;

    // The mixer: wave-out and CD volumes, 0 ... 255.
    std::unique_ptr<VolumeControl> vc1;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void createControls();
    Settings &m_settings;
    Music &m_music;
    Scene &m_scene;
    MusicCreditsWindow *m_tom = nullptr;
};
