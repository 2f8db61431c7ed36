/*
 * Keeps the pointer's last place and hit-tests scene rectangles against it. findTarget clears both
 * results, so it must run before the frame's findSprite calls. The tests ignore offView: a pointer
 * that has left still hits whatever lies at its last place.
 */
#include "loop/pointertrack.h"

#include "scene/scene.h"

namespace {

// Strictly inside an item's rectangle.
bool inside(const SceneItem &item, int px, int py)
{
    // The edges miss: with X 10 and width 5, only 11 to 14 hit.
    return item.X < px && px < item.X + item.width() && item.Y < py && py < item.Y + item.height();
}

} // namespace

void PointerTrack::moved(int px, int py)
{
    offView = false;
    x = px;
    y = py;
}

void PointerTrack::leftView()
{
    offView = true;
}

void PointerTrack::findTarget(const Scene &s)
{
    sprite = -1;
    target = kHoverNothing;
    for (int i = 0; i < 8; ++i) {
        const SceneItem &b = s.ActionButtons[i];
        // The buttons reach past the right edge: no right-hand bound.
        if (b.X < x && b.Y < y && y < b.Y + b.height()) target = i;
    }
    const std::pair<const SceneItem *, HoverTarget> controls[] = {
        {&s.PlayControl, kHoverPlay},       {&s.PauseControl, kHoverPause},
        {&s.RewControl, kHoverRew},         {&s.FfwControl, kHoverFfw},
        {&s.FeaturePicture, kHoverPicture}, {&s.StopControl, kHoverStop},
    };
    // The stop control comes last, so it wins where it overlaps the picture.
    for (const auto &[item, control] : controls)
        if (inside(*item, x, y)) target = control;
}

bool PointerTrack::findSprite(const SceneItem &item, int n)
{
    if (!inside(item, x, y)) return false;
    sprite = n;
    spriteHovered = true;
    return true;
}

void PointerTrack::pageMovedIn()
{
    spriteHovered = false;
}

void PointerTrack::actionRun(int n)
{
    target = n;
}

void PointerTrack::forget()
{
    target = kHoverNothing;
    sprite = -1;
}
