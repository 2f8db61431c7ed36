#pragma once
// Where the launcher window puts its buttons and scroll bar, how much room a
// caption has on a button, and the caption's font. The launcher lays out its
// window from these; the disc checker tells from the same numbers what a
// launcher of a given feature picture's size cannot show.
#include <QFont>
#include <QSize>

namespace LauncherGeometry {

// The launch buttons: at most ten, all at one left edge and of one size.
inline constexpr int kButtons = 10;
inline constexpr int kButtonLeft = 8;
inline constexpr int kButtonWidth = 295;
inline constexpr int kButtonHeight = 57;
// Button k (1..10) stands at kButtonTop + kRestPitch (k - 1) at rest, one
// pixel over its upper neighbour, and at launchScroll + kButtonTop +
// kScrolledPitch (k - 1) once the scroll bar has moved.
inline constexpr int kButtonTop = 32;
inline constexpr int kRestPitch = 56;
inline constexpr int kScrolledPitch = 57;

// A button's glyph stands kGlyphMargin px from its left edge; its caption
// starts kGlyphSpacing px right of the glyph and is cut at the button's right
// edge, in bold 16-px DejaVu Sans.
inline constexpr int kGlyphSize = 16;
inline constexpr int kGlyphMargin = 3;
inline constexpr int kGlyphSpacing = 4;
inline constexpr int kCaptionLeft = kGlyphMargin + kGlyphSize + kGlyphSpacing;
inline constexpr int kCaptionRoom = kButtonWidth - kCaptionLeft;
inline constexpr int kCaptionPixels = 16;
QFont CaptionFont();

// The scroll bar, shown from the kScrollBarFrom-th name on; its position
// 0..kScrollMaximum shifts the buttons up by kScrollStep px a step.
inline constexpr int kScrollBarLeft = 307;
inline constexpr int kScrollBarWidth = 13;
inline constexpr int kScrollBarHeight = 242;
inline constexpr int kScrollBarFrom = 5;
inline constexpr int kScrollMaximum = 200;
inline constexpr int kScrollStep = 2;

int RestTop(int k);
int ScrolledTop(int k, int launchScroll);

// A launcher window of `window`'s size (the feature picture's) showing a
// list of `names` names: the first button (1..10) that it can show whole
// neither at rest nor, where the scroll bar is shown and lies wholly in the
// window, at any scroll position; 0 when it shows every button whole.
int FirstCutButton(int names, QSize window);
// The smallest window that shows every button of such a list whole: at rest,
// or, from kScrollBarFrom names on, with the scroll bar in the window.
QSize ButtonsNeed(int names);

} // namespace LauncherGeometry
