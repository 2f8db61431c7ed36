#pragma once
// The program's windows, created once in a fixed order and destroyed at exit.
#include <QLoggingCategory>
#include <QObject>
#include <QWidget>
#include <future>
#include <memory>

Q_DECLARE_LOGGING_CATEGORY(lcActivation)

class SplashWindow;
class MainWindow;
class CreditsWindow;
class SettingsWindow;
class MusicCreditsWindow;
class LauncherWindow;
class MusicOutput;
class BitmapPrefetch;

class WindowSet : public QObject {
    Q_OBJECT
public:
    WindowSet();
    ~WindowSet() override;

    // Creates the windows in order: splash (shown at once), main window
    // (loads the disc, then shown off the screen), credits, settings, music
    // credits, launcher and sound host (hidden). Set `showWindows` false to
    // build the set without showing anything (tests).
    void create(bool showWindows = true);
    // Ends the program (either FormClose).
    void quit();

    SplashWindow *splash = nullptr;
    MainWindow *main = nullptr;
    CreditsWindow *credits = nullptr;
    SettingsWindow *config = nullptr;
    MusicCreditsWindow *tom = nullptr;
    LauncherWindow *maps = nullptr;
    MusicOutput *musicOutput = nullptr;

    // Whether the main window fills the screen from the hand-over on.
    bool fullScreen = false;

    // Order in which the windows were created, by class name.
    QStringList creationOrder;
    // The scene's pictures, decoding while the splash and the main window
    // are made; the main window's scene takes them (null outside create()).
    std::unique_ptr<BitmapPrefetch> scenePictures;

private:
    void onApplicationStateChanged(Qt::ApplicationState state);
    // Reading the list of fonts ahead (create() starts it).
    std::future<void> m_fontList;
    std::unique_ptr<QObject> m_windowOwner;
};
