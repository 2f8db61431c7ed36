#pragma once
// The main window: owns all run-time state of the front-end, grouped by
// subsystem. Handlers keep their designed names and live in the folder of
// their subsystem (render/, page/, sound/, banners/ ...).
#include "data/controllist.h"
#include "platform/drawsurface.h"
#include "platform/frametimer.h"
#include "platform/gifbanner.h"
#include "platform/pictures.h"
#include "render/sceneitem.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>

class TForm6;
class WindowSet;

inline constexpr int kMaxFeatures = 27;
inline constexpr int kViewWidth = 518;
inline constexpr int kViewHeight = 440;
inline constexpr int kStripWidth = 121;
inline constexpr int kStripHeight = 357;

// A label that reports a left click.
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_down = false;
};

// Settings file and disc control file.
struct SettingsState {
    ControlList cfig{ControlList::Strict};
    ControlList controlbox{ControlList::Strict};
    int FeatureCount = 0;
    bool UseGrid = false;
};

// Section catalogue built from the feature files.
struct CatalogueState {
    ControlList l1{ControlList::Lenient}, l2{ControlList::Lenient}, l3{ControlList::Lenient},
        l4{ControlList::Lenient}, l5{ControlList::Lenient};
    ControlList vahe{ControlList::Lenient};
    // Section k = 1..5.
    ControlList &section(int k);
};

// Pictures and scene items of both views.
struct SceneState {
    ::ImageList ImageList{kMaxFeatures, qRgb(0, 0, 0), true};
    ::ImageList ImageList1{kMaxFeatures, qRgb(0, 0, 0), true};
    ::ImageList LabelList{10, qRgb(255, 255, 255), true};
    ::ImageList Imagelist3{12, qRgb(255, 255, 255), true};
    ::ImageList BGSpriteList{3, qRgb(0, 0, 0), true};
    ::ImageList tablist{8, qRgb(0, 0, 0), true};
    ::ImageList TabCapList{8, qRgb(0, 0, 0), true};
    ::ImageList BannerList{kMaxFeatures, qRgb(0, 0, 0), true};

    std::array<SceneItem, kMaxFeatures> Sprites{};
    std::array<SceneItem, 5> SectionHeaders{};
    std::array<SceneItem, 3> BgSprites{};
    std::array<SceneItem, 8> ActionButtons{};
    std::array<SceneItem, 8> ActionCaptions{};
    SceneItem PlayControl, PageBanner, ControlBar, PauseControl, StopControl, PagePanel, RewControl,
        FfwControl, ListTopMarker, ListBottomMarker, FeaturePicture;

    QImage GridSurface;
    QImage TabBackSurface;

    SceneState();
};

// Pointer, hover and page-motion state read and written by the frame loop.
struct FrameState {
    int PointerX = 0;
    int PointerY = 0;
    bool PointerOffView = false;
    int DriftSpeed = 0;
    int HoverTarget = -1;
    int HoverSprite = -1;
    bool SpriteHovered = false;
    int LeaderHomeY = -1;
    bool SpritesAway = false;
    bool PageOpen = false;
    bool PageClosing = false;
    bool PageTextLoaded = false;
    bool OpenedFromSprite = true;
    bool VideoControlsOn = false;
    bool TabStripDirty = false;
};

// Calls the frame makes into rooms that are built on their own (tab strip,
// page text, page timers). Each room sets its call when the window is made;
// a call left unset does nothing.
struct RenderCalls {
    std::function<void()> RedrawTabStrip;
    std::function<void(const QByteArray &mode)> LoadPageText;
    std::function<void()> startDecellerator;
    std::function<void()> stopDecellerator;
    std::function<void()> startTexter;
};

// Tab strip: row map and selection.
struct StripState {
    ControlList screenlist{ControlList::Strict};
    QByteArray SectionOpen = "00000";
    int TabPressY = 0;
    QByteArray SelectedEntry;
    int SelectedFeature = 0;
    int PendingLauncher = -1;
};

// The open feature page.
struct PageState {
    ControlList fbox{ControlList::Strict};
    ControlList textbox{ControlList::Lenient};
    QByteArray ActionFlags = "111111111";
    QByteArray FeatureMovie, DemoPath, PatchesPath, ToolsPath, MapsGif, InterviewMoviePath,
        StrategyGif, AVMoviePath, FeatureURL;
};

struct LauncherState {
    ControlList commafy{ControlList::Strict};
    bool LauncherShown = false;
    int LaunchScroll = 0;
};

struct VideoState {
    bool VideoPlaying = false;
};

struct MusicState {
    bool MusicOff = false;
    bool MusicReady = false;
    QByteArray MusicTrack = "track1.wav";
    qint32 MusicResumePosition = 0;
};

struct BannerState {
    ControlList gban1ctl{ControlList::Strict};
    ControlList gban2ctl{ControlList::Strict};
    ControlList gban3ctl{ControlList::Strict};
    std::array<int, 4> BannerEntryCount{}; // slots 1..3
    std::array<QByteArray, 4> BannerPicture;
    std::array<QByteArray, 4> BannerTarget;
};

class TMainForm : public QWidget {
    Q_OBJECT
public:
    explicit TMainForm(WindowSet *windows, QWidget *parent = nullptr);
    ~TMainForm() override;

    // --- start-up and shell (app/) ---
    void FormCreate();
    void FormClose();
    void FormActivate();
    void DXTimerActivate();
    void DXTimerDeactivate();
    void DXDrawInitialize();
    void DXDrawFinalize();
    void Label2Click();
    void Label3Click();

    // --- disc data (data/) ---
    void LoadSettings();
    void BuildCatalogue();

    // --- scene and frame loop (render/) ---
    void LoadScene();
    static QRgb ColourFromName(const QByteArray &name);
    void DXTimerTimer();
    void DXDrawMouseMove(int X, int Y);
    void FormMouseMove();
    void botbarMouseMove();
    void DXDraw1MouseMove();
    // Puts play, rew and ffw under the page window and parks pause.
    void PlaceVideoControls();
    // Wires the views' pointer input and the frame timer to the handlers.
    void connectSceneControls();
    RenderCalls renderCalls;

    // --- tab strip and animation timers (render/) ---
    void RedrawTabStrip();
    void DrawSectionLines(int section, int x, int y);
    void MapRows(int top, int bottom, const QByteArray &name);
    void ResetRowMap();
    void DXDraw1MouseDown(Qt::MouseButton button, int x, int y);
    void DXDraw1Click();
    void SelectRow(const QByteArray &name);
    void tabberTimer();
    void BeginPageChange();
    void bouncerTimer();
    void bouncer2Timer();
    void decelleratorTimer();
    void texterTimer();

    // --- feature page (page/) ---
    void LoadPageData();
    void LoadPageText(const QByteArray &mode);
    void LoadFeaturePicture();
    void HidePageText();
    void CopyTextBlock(const QByteArray &beginKey, const QByteArray &endKey);
    void RunAction(int n);

    // --- background music (sound/) ---
    void StartMusic();
    void StopMusic();
    void musicstarterTimer();
    void soundeyTimer();
    // Intervals and handlers of the music timers (constructor).
    void SetUpMusicTimers();

    // --- banners and web links (banners/) ---
    void LoadBanners();
    void gban1Click();
    void gban2Click();
    void gban3Click();
    void GIFImage1Click();
    // Creates the banner slots and the magazine link area.
    void createBannerControls();

    // --- state, public so that handlers of every subsystem and the tests
    //     reach it by its designed name ---
    WindowSet *windows;
    SettingsState settings;
    CatalogueState catalogue;
    SceneState scene;
    FrameState frame;
    StripState strip;
    PageState page;
    LauncherState launcher;
    VideoState video;
    MusicState music;
    BannerState banners;

    // Views and controls of the window.
    QLabel *leftbar = nullptr;
    QLabel *botbar = nullptr;
    DrawSurface *DXDraw = nullptr;
    DrawSurface *DXDraw1 = nullptr;
    ClickLabel *Label2 = nullptr;
    ClickLabel *Label3 = nullptr;
    QPlainTextEdit *textbox2 = nullptr;
    QWidget *videopanel = nullptr;

    // Timers, all created stopped.
    FrameTimer DXTimer;
    QTimer musicstarter;

    // --- controls and timers of the scene and frame loop ---

    // --- controls and timers of the tab strip and page ---
    QTimer bouncer, bouncer2, tabber;
    QTimer decellerator, texter;
    // The built-in feature picture shown when a feature's own is missing.
    QImage Image1;
    // Sets up the timers above and connects the strip's pointer signals.
    void createStripControls();

    // --- controls and timers of the music ---
    QTimer soundey;

    // --- controls of the banners ---
    GifBanner *gban1 = nullptr;
    GifBanner *gban2 = nullptr;
    GifBanner *gban3 = nullptr;
    // The magazine link: an invisible click area over the top of the left bar.
    GifBanner *GIFImage1 = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void createControls();
};
