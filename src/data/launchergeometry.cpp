/*
 * Works out where the launch buttons stand and whether a window can show them whole. One helper
 * reduces a button's scrolled top to the least one still inside the window, and both window
 * queries build on it. FirstCutButton tests a given window, while ButtonsNeed goes the other way,
 * from a list length to a size.
 */
#include "data/launchergeometry.h"
#include "data/uifont.h"

#include <algorithm>

namespace LauncherGeometry {

namespace {

// The least top button k reaches on the scroll bar's way that is not above
// the window's top edge.
int lowestScrolledTop(int k)
{
    // Button 7 starts at 374 and reaches 0 after 187 steps; button 10 starts at 545 and, held by
    // the 200-step limit, gets no higher than 145.
    const int top = ScrolledTop(k, 0);
    return top - kScrollStep * std::min(kScrollMaximum, top / kScrollStep);
}

bool scrollBarUsable(int names, QSize window)
{
    return names >= kScrollBarFrom && window.width() >= kScrollBarLeft + kScrollBarWidth;
}

} // namespace

QFont CaptionFont()
{
    return UiFont(kCaptionPixels, true);
}

int RestTop(int k)
{
    return kButtonTop + kRestPitch * (k - 1);
}

int ScrolledTop(int k, int launchScroll)
{
    return launchScroll + kButtonTop + kScrolledPitch * (k - 1);
}

int FirstCutButton(int names, QSize window)
{
    const int count = std::clamp(names, 0, kButtons);
    const bool wide = window.width() >= kButtonLeft + kButtonWidth;
    const bool scrolls = scrollBarUsable(count, window);
    const auto fits = [&](int top) { return top >= 0 && top + kButtonHeight <= window.height(); };
    for (int k = 1; k <= count; ++k)
        if (!wide || !(fits(RestTop(k)) || (scrolls && fits(lowestScrolledTop(k))))) return k;
    return 0;
}

QSize ButtonsNeed(int names)
{
    const int count = std::clamp(names, 0, kButtons);
    if (count == 0) return {0, 0};
    if (count < kScrollBarFrom) return {kButtonLeft + kButtonWidth, RestTop(count) + kButtonHeight};
    // The last button need not decide the height: with five names the least tops are 0, 1, 0, 1,
    // 0, so the height is 58.
    int height = 0;
    for (int k = 1; k <= count; ++k)
        height = std::max(height, lowestScrolledTop(k) + kButtonHeight);
    return {kScrollBarLeft + kScrollBarWidth, height};
}

} // namespace LauncherGeometry
