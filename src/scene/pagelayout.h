#pragma once
// Where the feature page and its controls stand in the main view, and what
// the pointer can be on there: the values that the frame loop, the presses
// on the view, the video controls and the launcher share.
#include "platform/draw/sceneitem.h"

// The page counts as standing open once its window's X is at least this; the
// feature picture counts as in place from the same X.
inline constexpr int kPageOpenX = 30;
// The page's text is loaded once its window has come this far.
inline constexpr int kPageTextX = 33;
// The page's banner slides in until its X reaches this.
inline constexpr int kBannerOpenX = 35;
// A page left of this X has wholly gone.
inline constexpr int kPageGoneX = -10;
// The feature picture is drawn this far right of and below its item (the
// launcher window is laid over it there).
inline constexpr int kFeaturePictureDX = 8;
inline constexpr int kFeaturePictureDY = 7;
// An item parked out of sight.
inline constexpr int kHiddenX = -100;
// Once the page has closed, its banner is parked with its right edge here.
inline constexpr int kBannerParkedRight = -50;
// Where the video panel is parked while no video is shown, and where it stands
// while one is.
inline constexpr int kVideoPanelParkedX = -700;
inline constexpr int kVideoPanelX = 162;

// The video controls' offsets from the page window: pause stands one pixel
// left of where play stands.
inline constexpr int kPlayOffset = 219;
inline constexpr int kPauseOffset = 218;
inline constexpr int kRewOffset = 176;
inline constexpr int kFfwOffset = 259;
inline constexpr int kControlsOffsetY = 257;

// The offered action buttons stack down from this Y at the right edge. The
// hovered one's caption stands this far left of the caption's own X, its top
// this far above the button's middle; the list's markers stand this far
// right of the first and the last button, the top one above the first, the
// bottom one reaching into the last.
inline constexpr int kActionListTop = 40;
inline constexpr int kCaptionGap = 8;
inline constexpr int kCaptionAboveMiddle = 5;
inline constexpr int kListMarkerDX = 16;
inline constexpr int kTopMarkerAbove = 15;
inline constexpr int kBottomMarkerInto = 2;

// What the pointer hovers besides a sprite: the action buttons 0-7, or one of
// these.
enum HoverTarget : int {
    kHoverNothing = -1,
    kHoverPlay = 100,
    kHoverPause = 101,
    kHoverRew = 102,
    kHoverFfw = 103,
    kHoverPicture = 104,
    kHoverStop = 105,
};
