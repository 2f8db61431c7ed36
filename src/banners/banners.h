#pragma once
// The three banners under the main view, each showing one entry of its
// banner file, and the magazine link over the left bar.
#include "data/bannerentries.h"
#include "data/controllist.h"
#include "data/startlayout.h"
#include "platform/draw/animationclock.h"

#include <QByteArray>
#include <array>
#include <memory>

class FramePlayer;
class GifBanner;

class QWidget;

class Banners {
public:
    Banners();
    ~Banners();
    Banners(const Banners &) = delete;
    Banners &operator=(const Banners &) = delete;

    // Makes the slots on the window; the magazine link stays under `strip`,
    // which takes the clicks where the two overlap.
    void createControls(QWidget *window, QWidget *strip);

    // Reads the three banner files and returns their entry counts (slots
    // 1..3); raises the first file's error.
    BannerSlots readBannerFiles();
    // Shows the entry picked for each slot (the start layout's picks, with
    // the counts as the picks leave them); raises the first entry that
    // cannot be read.
    void showBanners(const BannerSlots &counts, const BannerSlots &picks);
    // While another program is in front the banners hold their frame and
    // cost nothing; they go on where they were when the program is back.
    void setHeld(bool held);

    // Slots 1..3 (index 0 unused): the lines of each slot's banner file, its
    // entry count, the entry drawn for it and the slot's view.
    std::array<ControlList, 4> bannerLists;
    std::array<int, 4> BannerEntryCount{};
    std::array<QByteArray, 4> BannerPicture;
    std::array<QByteArray, 4> BannerTarget;
    std::array<GifBanner *, 4> bannerViews{};
    // The magazine link: an invisible click area over the top of the left bar.
    GifBanner *magazineLink = nullptr;

private:
    // A click on slot k's banner opens its target; one on the magazine link
    // opens the magazine's web address.
    void openBanner(int k);
    void openMagazine();

    // The time the banners' frames keep to, and the player of their loops
    // while the program is quiet (none where there is no X server).
    AnimationClock m_clock;
    std::unique_ptr<FramePlayer> m_player;
};
