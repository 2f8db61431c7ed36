#pragma once
// The pictures and scene items of both views, loaded and placed once at
// start-up.
#include "data/scenepictures.h"
#include "data/settings.h"
#include "data/viewsize.h"
#include "platform/draw/pictures.h"
#include "platform/draw/sceneitem.h"
#include "platform/formats/bitmaps.h"

#include <QImage>
#include <array>
#include <memory>
#include <optional>

class Banners;
class QLabel;

class Scene {
public:
    // The pictures are those the settings name; the banners are set up in
    // the scene's loading (they draw from the same random sequence).
    Scene(const Settings &settings, Banners &banners);
    // The window's two bars, whose pictures the scene loads.
    void connectControls(QLabel *leftBar, QLabel *bottomBar);

    // Loads every picture of the views, keys and prepares them, sets up the
    // banners and places every item. Raises the first error. The pictures
    // come from `started` when given (StartPrefetch's, begun before the
    // window was made), else from a prefetch of its own.
    void LoadScene(BitmapPrefetch *started = nullptr);
    // Starts decoding the pictures LoadScene will load, as the disc's
    // settings name them; null when the settings cannot be read (the
    // loading stops before the scene then).
    static std::unique_ptr<BitmapPrefetch> StartPrefetch();
    // Loads the grid picture "Engine\Images\grid.bmp" when the grid is
    // switched on in a run that started without it. A surface already
    // loaded is kept; a missing or unreadable picture leaves the surface
    // empty without a message (the view then shows its plain fill).
    void loadGridIfPresent();

    // Play and pause take turns at their place on the control bar: one
    // stands there, the other is parked. Pause shown (a video plays), play
    // parked; or play shown, pause parked.
    void showPauseControl();
    void showPlayControl();

    ::ImageList spritePictures{kMaxFeatures, qRgb(0, 0, 0), true};
    ::ImageList hoverPictures{kMaxFeatures, qRgb(0, 0, 0), true};
    ::ImageList sectionHeaderPictures{10, kSectionHeaderKey.colour, kSectionHeaderKey.transparent};
    ::ImageList pagePictures{12, kPagePictureKey.colour, kPagePictureKey.transparent};
    ::ImageList bgSpritePictures{3, qRgb(0, 0, 0), true};
    ::ImageList actionButtonPictures{8, qRgb(0, 0, 0), true};
    ::ImageList actionCaptionPictures{8, qRgb(0, 0, 0), true};
    ::ImageList titleBannerPictures{kMaxFeatures, qRgb(0, 0, 0), true};

    std::array<SceneItem, kMaxFeatures> Sprites{};
    std::array<SceneItem, 5> SectionHeaders{};
    std::array<SceneItem, 3> BgSprites{};
    std::array<SceneItem, 8> ActionButtons{};
    std::array<SceneItem, 8> ActionCaptions{};
    SceneItem PlayControl, PageBanner, ControlBar, PauseControl, StopControl, PagePanel, RewControl,
        FfwControl, ListTopMarker, ListBottomMarker, FeaturePicture;

    QImage GridSurface;
    QImage TabBackSurface;
    // Written here only: the leader's Y at start-up, where the sprites fly
    // back to; -1 until the whole scene has loaded.
    int leaderHomeY = -1;

private:
    // The steps of LoadScene, in its order (the start layout's draws come
    // between them).
    void loadBars();
    void loadBackgrounds(bool useGrid);
    void loadSpritePictures(int count);
    void placeSprites(int count, const QList<QPoint> &row);
    void loadSectionHeaders();
    void loadPagePictures();
    void loadBackgroundSprites();
    void loadActionPictures(int count);
    void placeBackgroundSprites(const std::array<QPoint, 3> &row);
    void placeActionButtons();
    void placePage();
    PictureItem &loadEntry(::ImageList &list, int index, const QString &file);
    QImage loadBitmap(const QString &file);
    // The grid picture, as the view copies it.
    QImage gridPicture();

    const Settings &m_settings;
    Banners &m_banners;
    QLabel *m_leftBar = nullptr;
    QLabel *m_bottomBar = nullptr;
    BitmapPrefetch *m_prefetch = nullptr;
};
