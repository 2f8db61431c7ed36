#pragma once
// The launcher: the window of an action's launch list, shown over the page's
// feature picture once the page stands open.
#include "data/controllist.h"

#include <QLoggingCategory>
#include <QObject>
#include <QTimer>

class DrawSurface;
class FrameTimer;
class LauncherWindow;
class Scene;

Q_DECLARE_LOGGING_CATEGORY(lcLauncher)

// What the launcher tells those who follow the pointer: its window was shown
// (nothing counts as under the pointer then: the frame loop stops while it
// is shown).
class LauncherEvents : public QObject {
    Q_OBJECT
signals:
    void windowShown();
};

// The launcher's state: the launch list last requested, the timer that shows
// the launcher window once the page stands open, and what the window tells
// it. The launcher window reports to it; nothing else writes its state.
class Launcher {
public:
    explicit Launcher(Scene &scene);
    // The main view the window is laid over and the frame timer it stops
    // while shown; the window itself (made after the main window).
    void connectControls(DrawSurface *mainView, FrameTimer *frameTimer);
    void setWindow(LauncherWindow *window);

    // Splits the launch list into launchWords, then names and targets into
    // the window's lists, and starts the show launcher timer.
    void request(const QByteArray &launchList);
    // Every 100 ms while requested: once the page stands open, stops the
    // frame timer and shows the launcher over the feature picture.
    void showWhenPageOpen();

    // What the launcher window reports: it was shown (the frame loop is
    // stopped: nothing stays under the pointer), closed (the frame timer runs
    // again), and its buttons scrolled.
    void windowShown();
    void windowClosed();
    void setLaunchScroll(int scroll);
    // The window is on the screen; closes it.
    bool windowVisible() const;
    void closeWindow();

    LauncherEvents events;
    // The action's launch list split into words: names and targets in turn.
    const ControlList &launchWords() const { return m_launchWords; }
    // True once the launcher window has been shown; never cleared.
    bool launcherEverShown() const { return m_launcherEverShown; }
    // Vertical shift of the scrolled buttons: -2 x the scroll bar position.
    int launchScroll() const { return m_launchScroll; }
    // Runs showWhenPageOpen every 100 ms while the launcher is requested.
    const QTimer &showLauncherTimer() const { return m_showLauncherTimer; }

private:
    ControlList m_launchWords{ControlList::Strict};
    bool m_launcherEverShown = false;
    int m_launchScroll = 0;
    QTimer m_showLauncherTimer;
    Scene &m_scene;
    DrawSurface *m_view = nullptr;
    FrameTimer *m_frameTimer = nullptr;
    LauncherWindow *m_window = nullptr;
};
