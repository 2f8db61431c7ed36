#pragma once
// The credits window and the music credits window: picture windows with
// link areas that open web pages through the shell.
#include <QLabel>
#include <QMouseEvent>
#include <QWidget>

#include "platform/draw/clicks.h"

class SettingsWindow;

// The composer named in the music credits window's caption and picture.
inline constexpr const char *kComposer = "Tomas Lindqvist";

// A picture or an empty area that reports mouse presses of any button, with
// the button and the modifier keys held.
class PressLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void pressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        emit pressed(event->button(), event->modifiers());
    }
};

class CreditsWindow : public QWidget {
    Q_OBJECT
public:
    CreditsWindow();

    // Loads "Engine\Images\credits.bmp" over the built-in credits picture;
    // a failure is reported and the built-in picture stays.
    void FormCreate();
    // Right or middle button: the secret credits. Left button: the developer
    // link. Other buttons do nothing.
    void Image1MouseDown(Qt::MouseButton button);
    // The credits link.
    void Image2Click();
    // A press on the credits picture: back to the normal state, hidden.
    void cimageMouseDown();
    // The close box: the same.
    void FormClose();

    static constexpr const char *kCaption = "Halvorn Disc Credits";
    static constexpr const char *kSecretCaption = "Secret easter egg credits";

    // Bottom to top: the secret picture, the credits picture, the two link
    // areas.
    QLabel *Image3 = nullptr;
    PressLabel *cimage = nullptr;
    PressLabel *Image1 = nullptr;
    ClickLabel *Image2 = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
};

class MusicCreditsWindow : public QWidget {
    Q_OBJECT
public:
    // The settings dialog, hidden with this window (none in tests).
    explicit MusicCreditsWindow(SettingsWindow *config);

    // The credits link.
    void Image2Click();
    // The close box: this window and the settings dialog are hidden.
    void FormClose();

    // The design's outer size, frame included.
    static constexpr QSize kOuterSize{358, 452};

    QLabel *Image1 = nullptr;
    ClickLabel *Image2 = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;

private:
    void fitOuterSize();
    SettingsWindow *m_config;
    bool m_outerSizeSet = false;
};
