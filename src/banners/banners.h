#pragma once
// The three banners under the main view, each showing one entry of its
// banner file, and the magazine link over the left bar.
#include "data/bannerentries.h"
#include "data/controllist.h"
#include "data/startlayout.h"

#include <QByteArray>
#include <array>

class GifBanner;

class QWidget;

class Banners {
public:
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
    void gban1Click();
    void gban2Click();
    void gban3Click();
    void GIFImage1Click();

    ControlList gban1ctl{ControlList::Strict};
    ControlList gban2ctl{ControlList::Strict};
    ControlList gban3ctl{ControlList::Strict};
    std::array<int, 4> BannerEntryCount{}; // slots 1..3
    std::array<QByteArray, 4> BannerPicture;
    std::array<QByteArray, 4> BannerTarget;

    GifBanner *gban1 = nullptr;
    GifBanner *gban2 = nullptr;
    GifBanner *gban3 = nullptr;
    // The magazine link: an invisible click area over the top of the left bar.
    GifBanner *GIFImage1 = nullptr;
};
