#pragma once
// The credits window and the music credits window: picture windows with
// link areas that open web pages through the shell.
#include <QLabel>
#include <QMouseEvent>
#include <QWidget>

#include "platform/draw/clicks.h"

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
    void loadPicture();
    // Right or middle button: the secret credits. Left button: the developer
    // link. Other buttons do nothing.
    void developerLinkPressed(Qt::MouseButton button);
    void openCreditsLink();
    // A press on the credits picture, or the close box: back to the normal
    // state, hidden.
    void dismiss();

    static constexpr const char *kCaption = "Halvorn Disc Credits";
    static constexpr const char *kSecretCaption = "Secret easter egg credits";

    // Bottom to top: the secret picture, the credits picture, the two link
    // areas.
    QLabel *secretPicture = nullptr;
    PressLabel *picture = nullptr;
    PressLabel *developerLink = nullptr;
    ClickLabel *creditsLink = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
};

class MusicCreditsWindow : public QWidget {
    Q_OBJECT
public:
    MusicCreditsWindow();

    void openCreditsLink();

    // The window's outer size, frame included.
    static constexpr QSize kOuterSize{358, 452};

    QLabel *picture = nullptr;
    ClickLabel *creditsLink = nullptr;

signals:
    // The close box hid the window (the settings window goes with it).
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;

private:
    void fitOuterSize();
    bool m_outerSizeSet = false;
};
