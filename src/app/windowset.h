#pragma once
// The program's windows: made once in a fixed order, wired, activated and
// destroyed at exit, all here. The windows hold no pointers to each other;
// each reports upward through its signals (credits or settings wanted, the
// hand-over wanted, a full-screen switch wanted, closed), and this set
// decides what follows, and what the application's activation starts and
// stops.
#include <QObject>
#include <future>

class SplashWindow;
class MainWindow;
class CreditsWindow;
class SettingsWindow;
class MusicCreditsWindow;
class LauncherWindow;
class MusicOutput;

class WindowSet : public QObject {
    Q_OBJECT
public:
    // `fullScreen`: the main window fills the screen from the hand-over on.
    explicit WindowSet(bool fullScreen = false);
    ~WindowSet() override;

    // Makes the windows in order: splash (shown at once), main window
    // (loads the disc, then shown out of sight), credits, settings, music
    // credits, launcher and sound host (hidden). Set `showWindows` false to
    // build the set without showing anything (tests).
    void create(bool showWindows = true);

    // The application became active: the main window resumes, and the
    // splash, while it shows, counts to the hand-over.
    void activate();
    // The application became inactive: the main window pauses.
    void deactivate();
    // The splash steps back for the main window, full screen when asked for.
    void handOver();
    // F11 or Alt+Enter: the main window switches; before the hand-over the
    // choice waits for it.
    void switchFullScreen();

    SplashWindow *splash = nullptr;
    MainWindow *main = nullptr;
    CreditsWindow *credits = nullptr;
    SettingsWindow *settingsWindow = nullptr;
    MusicCreditsWindow *musicCredits = nullptr;
    LauncherWindow *launcherWindow = nullptr;
    MusicOutput *musicOutput = nullptr;

private:
    void connectWindows();
    void onApplicationStateChanged(Qt::ApplicationState state);
    bool m_fullScreenAtHandOver;
    // Reading the list of fonts ahead (create() starts it).
    std::future<void> m_fontList;
};
