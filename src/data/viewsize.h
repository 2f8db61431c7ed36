#pragma once
// The sizes of the two views of the main window, in the disc's own pixels:
// the main view where the sprites drift and the page opens, and the tab strip
// left of it.
inline constexpr int kViewWidth = 518;
inline constexpr int kViewHeight = 440;
inline constexpr int kStripWidth = 121;
inline constexpr int kStripHeight = 357;
