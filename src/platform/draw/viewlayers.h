#pragma once
// The layers of the main window's views, back to front, as their frames
// draw them and as a disc's cover draws their first frame into a picture.
#include "platform/draw/drawtarget.h"
#include "platform/draw/sceneitem.h"

#include <span>

// The plain fill of the main view where it shows no grid picture.
inline constexpr quint32 kViewFill = 0x808080;

// The main view's background: the grid picture (its pixels of raw value 0
// left out) while the grid is on, or the plain fill where it is off or has
// no picture (the fill keeps the view from smearing); the background
// sprites over it while the grid is on.
void DrawViewBackground(DrawTarget &view, bool gridOn, const QImage &gridSurface,
                        std::span<const SceneItem> bgSprites);
// Items first to last, each at its place (the feature sprites, the tab
// strip's section headers).
void DrawItems(DrawTarget &target, std::span<const SceneItem> items);
