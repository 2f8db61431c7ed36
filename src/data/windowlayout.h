#pragma once
// Where the main window's parts stand, in the disc's own pixels, from the
// window's top-left corner: the main window makes its controls there, and a
// disc's cover draws them there. Later parts lie over earlier ones.
#include "data/viewsize.h"

#include <QPoint>
#include <QRect>
#include <QRgb>

// The main window's client area (and the splash's).
inline constexpr int kMainWindowWidth = 639;
inline constexpr int kMainWindowHeight = 482;
// The client area's own colour, where no part covers it.
inline constexpr QRgb kClientColour = qRgb(90, 90, 90);

// The left bar and the bottom bar: labels showing "leftbar" and "botbar"
// (a picture of another size stands at the label's left edge, centred
// from top to bottom).
inline constexpr QRect kLeftBarRect{0, 0, 137, 497};
// The tab strip's view and the main view, of their views' sizes.
inline constexpr QPoint kStripViewAt{0, 80};
inline constexpr QPoint kMainViewAt{121, 0};
inline constexpr QRect kBottomBarRect{121, 440, 518, 40};

// The links to the credits and the settings: white text in the UI font at
// this size, from these places.
inline constexpr int kLinkFontPixels = 12;
inline constexpr char kCreditsLinkText[] = "CREDITS     ";
inline constexpr QPoint kCreditsLinkAt{3, 463};
inline constexpr char kSettingsLinkText[] = "CONFIG";
inline constexpr QPoint kSettingsLinkAt{70, 463};

// The three banner slots under the main view, each showing its GIF
// stretched to the slot, and the magazine link, an invisible click area
// over the top of the left bar.
inline constexpr QRect kBannerSlots[3] = {
    {177, 445, 130, 30}, {314, 445, 130, 30}, {451, 445, 130, 30}};
inline constexpr QRect kMagazineLinkRect{0, 23, 121, 58};
