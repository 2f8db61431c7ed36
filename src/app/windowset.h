#pragma once
// The program's windows, created once in a fixed order and destroyed at exit.
#include <QLoggingCategory>
#include <QObject>
#include <QWidget>
#include <future>
#include <memory>

Q_DECLARE_LOGGING_CATEGORY(lcActivation)

class TForm6;
class TMainForm;
class Tcredits;
class Tconfig;
class Ttom;
class Tmaps;
class Tplayform;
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

    TForm6 *splash = nullptr;
    TMainForm *main = nullptr;
    Tcredits *credits = nullptr;
    Tconfig *config = nullptr;
    Ttom *tom = nullptr;
    Tmaps *maps = nullptr;
    Tplayform *playform = nullptr;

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
