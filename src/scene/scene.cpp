// SPDX-License-Identifier: GPL-2.0-or-later
// Scene set-up: every picture of the main view and the tab strip is loaded
// once here, keyed, prepared, and every scene item gets its start position.
#include "scene/scene.h"

#include "banners/banners.h"
#include "data/featurekeys.h"
#include "data/random.h"
#include "data/scenepictures.h"
#include "data/startlayout.h"
#include "platform/base/errors.h"
#include "platform/draw/screenpicture.h"
#include "platform/formats/bitmaps.h"
#include "scene/pagelayout.h"

#include <QLabel>
#include <QPixmap>
#include <QScopeGuard>

namespace {

// Keys an entry as start-up keys its picture.
void setKey(PictureItem &entry, const DrawKey &key)
{
    entry.transparent = key.transparent;
    entry.keyColour = key.colour;
}

// Size of an entry; entries past the list's end have no picture.
QSize entrySize(const ::ImageList &list, int index)
{
    if (index >= list.count()) return {};
    return {list.item(index).width(), list.item(index).height()};
}

// A picture keyed by its own top-left pixel.
void keyByCorner(PictureItem &entry)
{
    entry.transparent = true;
    entry.keyColour = entry.topLeft();
}

} // namespace

// Loads a picture file into an entry, through the hidden picture holder.
PictureItem &Scene::loadEntry(::ImageList &list, int index, const QString &file)
{
    const QImage listloader = loadBitmap(file);
    PictureItem &entry = list.item(index);
    entry.setPicture(listloader);
    return entry;
}

QImage Scene::loadBitmap(const QString &file)
{
    return m_prefetch ? m_prefetch->load(file) : LoadBitmap(file);
}

std::unique_ptr<BitmapPrefetch> Scene::StartPrefetch()
{
    Settings settings;
    bool musicOff = false;
    try {
        settings.load(musicOff);
    } catch (const QraxError &) {
        return nullptr;
    }
    return std::make_unique<BitmapPrefetch>(
        ScenePictureFiles(settings.FeatureCount, settings.useGrid()));
}

Scene::Scene(const Settings &settings, Banners &banners) : m_settings(settings), m_banners(banners)
{
    // Page pictures: black key for the banner stand-by and the plain window.
    pagePictures.item(1).keyColour = qRgb(0, 0, 0);
    pagePictures.item(11).keyColour = qRgb(0, 0, 0);
}

void Scene::connectControls(QLabel *leftBar, QLabel *bottomBar)
{
    m_leftBar = leftBar;
    m_bottomBar = bottomBar;
}

QImage Scene::gridPicture()
{
    return loadBitmap(QLatin1String(kGridFile)).convertToFormat(QImage::Format_RGB32);
}

void Scene::loadGridIfPresent()
{
    if (!GridSurface.isNull()) return;
    try {
        GridSurface = gridPicture();
    } catch (const QraxError &) {
        GridSurface = QImage();
    }
}

void Scene::LoadScene(BitmapPrefetch *started)
{
    const Settings &settings = m_settings;
    const int count = settings.FeatureCount;
    // The placement methods are read as texts; a bad number is raised where
    // it is used.
    const QByteArray xmethod = settings.controlFile.ValueOf(kXMethod);
    const QByteArray ymethod = settings.controlFile.ValueOf(kYMethod);
    const QByteArray bgymethod = settings.controlFile.ValueOf(kBgYMethod);

    // The pictures are decoded on a worker, in the order the steps below
    // take them (started with the window set when there is one); each step
    // still meets its errors in its turn.
    std::unique_ptr<BitmapPrefetch> own;
    m_prefetch = started;
    if (!m_prefetch) {
        own = std::make_unique<BitmapPrefetch>(ScenePictureFiles(count, settings.useGrid()));
        m_prefetch = own.get();
    }
    const auto done = qScopeGuard([this] { m_prefetch = nullptr; });

    loadBars();
    loadBackgrounds(settings.useGrid());
    loadSpritePictures(count);
    // The leader is placed first, so that it stands at 0,90 even when a bad
    // method stops the row.
    Sprites[0].X = 0;
    Sprites[0].Y = 90;
    const StartLayoutInput input{count,
                                 xmethod,
                                 ymethod,
                                 bgymethod,
                                 [this](int i) { return entrySize(spritePictures, i); },
                                 [this](int i) { return entrySize(bgSpritePictures, i); }};
    const StartLayoutSteps steps{[this, count](const QList<QPoint> &row) {
                                     placeSprites(count, row);
                                     loadSectionHeaders();
                                     loadPagePictures();
                                     loadBackgroundSprites();
                                     loadActionPictures(count);
                                     return m_banners.readBannerFiles();
                                 },
                                 [this](const BannerSlots &counts, const BannerSlots &picks) {
                                     m_banners.showBanners(counts, picks);
                                 }};
    const StartLayout layout = MakeStartLayout(input, steps, ProgramRandom());
    placeBackgroundSprites(layout.bgSprites);
    placeActionButtons();
    placePage();
    leaderHomeY = Sprites[0].Y;
}

void Scene::loadBars()
{
    // The bars are drawn on the screen's pixels as the views draw theirs.
    QLabel *bars[] = {m_bottomBar, m_leftBar};
    const char *files[] = {kBottomBarFile, kLeftBarFile};
    for (int i = 0; i < 2; ++i)
        ShowScreenPicture(bars[i], loadBitmap(QLatin1String(files[i])));
}

void Scene::loadBackgrounds(bool useGrid)
{
    // Kept as RGB32, so that a frame only copies them.
    GridSurface = QImage();
    if (useGrid) GridSurface = gridPicture();
    TabBackSurface = loadBitmap(QLatin1String(kFrameBarFile)).convertToFormat(QImage::Format_RGB32);
}

void Scene::loadSpritePictures(int count)
{
    const ControlList &keys = m_settings.controlFile;
    for (int n = 0; n < count; ++n) {
        PictureItem &entry = loadEntry(spritePictures, n, SpritePictureFile(n));
        setKey(entry, NormalSpritePictureKey(n, keys.ValueOf(XprKey(n))));
        entry.systemMemory = true;
        entry.prepare();
    }
    for (int n = 0; n < count; ++n) {
        PictureItem &entry = loadEntry(hoverPictures, n, HighlightedSpritePictureFile(n));
        setKey(entry, SpritePictureKey(keys.ValueOf(XprKey(n))));
        entry.systemMemory = true;
        entry.prepare();
    }
}

void Scene::placeSprites(int count, const QList<QPoint> &row)
{
    // The pass one past the last feature made its draws; its result is not
    // kept.
    for (int n = 0; n < row.size(); ++n) {
        Sprites[static_cast<size_t>(n)].X = row[n].x();
        Sprites[static_cast<size_t>(n)].Y = row[n].y();
    }
    for (int n = 0; n < count; ++n)
        Sprites[n].Picture = spritePictures.at(n);
}

void Scene::loadSectionHeaders()
{
    // Closed headers are entries 0-4, open ones 5-9.
    for (bool open : {false, true})
        for (int k = 0; k < 5; ++k)
            loadEntry(sectionHeaderPictures, (open ? 5 : 0) + k, SectionHeaderFile(k, open))
                .prepare();
    for (int k = 0; k < 5; ++k)
        SectionHeaders[k] = SceneItem{15, 0, sectionHeaderPictures.at(k)};
}

void Scene::loadPagePictures()
{
    for (int e = 0; e < kPagePictureCount; ++e) {
        PictureItem &entry = loadEntry(pagePictures, e, QLatin1String(kPagePictureFiles[e]));
        // The two page windows are keyed by their top-left pixel.
        if (e == 0 || e == 11) keyByCorner(entry);
        if (e == 11) entry.systemMemory = true;
        entry.prepare();
    }
    for (int e = 0; e <= 10; ++e) {
        pagePictures.item(e).systemMemory = true;
        pagePictures.item(e).prepare();
    }
    PagePanel.Picture = pagePictures.at(0);
    PageBanner.Picture = pagePictures.at(1);
    ControlBar.Picture = pagePictures.at(2);
    PauseControl.Picture = pagePictures.at(3);
    RewControl.Picture = pagePictures.at(4);
    FfwControl.Picture = pagePictures.at(5);
    PlayControl.Picture = pagePictures.at(6);
    ListTopMarker.Picture = pagePictures.at(7);
    ListBottomMarker.Picture = pagePictures.at(8);
    FeaturePicture.Picture = pagePictures.at(9);
    StopControl.Picture = pagePictures.at(10);
}

void Scene::loadBackgroundSprites()
{
    for (int n = 0; n < 3; ++n) {
        PictureItem &entry = loadEntry(bgSpritePictures, n, BackgroundSpriteFile(n));
        setKey(entry, SpritePictureKey(m_settings.controlFile.ValueOf(BgXprKey(n))));
        entry.systemMemory = true;
        entry.prepare();
        BgSprites[n].Picture = bgSpritePictures.at(n);
    }
}

void Scene::loadActionPictures(int count)
{
    // Action buttons, their captions and the feature title banners, each
    // keyed by its top-left pixel.
    const auto load = [this](::ImageList &list, int index, const QString &file) {
        PictureItem &entry = loadEntry(list, index, file);
        keyByCorner(entry);
        entry.prepare();
    };
    for (int k = 1; k <= 8; ++k)
        load(actionButtonPictures, k - 1, ActionButtonFile(k));
    for (int k = 1; k <= 8; ++k)
        load(actionCaptionPictures, k - 1, ActionCaptionFile(k));
    for (int n = 0; n < count; ++n)
        load(titleBannerPictures, n, TitleBannerFile(n));
}

void Scene::placeBackgroundSprites(const std::array<QPoint, 3> &row)
{
    for (int n = 0; n < 3; ++n) {
        BgSprites[static_cast<size_t>(n)].X = row[static_cast<size_t>(n)].x();
        BgSprites[static_cast<size_t>(n)].Y = row[static_cast<size_t>(n)].y();
    }
}

void Scene::placeActionButtons()
{
    // At the right edge; their Y is set by every frame that draws them.
    for (int k = 0; k < 8; ++k) {
        ActionButtons[k] = SceneItem{kViewWidth - actionButtonPictures.item(k).width() / 3 - 4, 0,
                                     actionButtonPictures.at(k)};
        ActionCaptions[k] = SceneItem{kViewWidth - actionCaptionPictures.item(k).width() / 3 - 4, 0,
                                      actionCaptionPictures.at(k)};
    }
}

void Scene::placePage()
{
    // The page starts out of sight to the left.
    const int w0 = pagePictures.item(0).width();
    const auto place = [](SceneItem &item, int x, int y) {
        item.X = x;
        item.Y = y;
    };
    place(PagePanel, -10 - w0, 55);
    place(FeaturePicture, -10 - w0, 55);
    const int controlsY = PagePanel.Y + kControlsOffsetY;
    place(PauseControl, kHiddenX, controlsY);
    place(PlayControl, kHiddenX, controlsY);
    // Rew and ffw start together under the page window, until the page
    // places them.
    place(RewControl, PagePanel.X + 224, controlsY);
    place(FfwControl, PagePanel.X + 224, controlsY);
    place(PageBanner, -5 - w0, 20);
    const QPoint bar = ControlBarPlace(pagePictures.item(2).width());
    place(ControlBar, bar.x(), bar.y());
    place(ListTopMarker, kHiddenX, 0);
    place(ListBottomMarker, kHiddenX, 55);
    place(StopControl, 0, 0);
}

void Scene::showPauseControl()
{
    PlayControl.X = kHiddenX;
    PauseControl.X = PagePanel.X + kPauseOffset;
}

void Scene::showPlayControl()
{
    PauseControl.X = kHiddenX;
    PlayControl.X = PagePanel.X + kPlayOffset;
}
