/*
 * Lays a view's background and then its sprites onto a draw target in call order, so what is drawn
 * later lies on top.
 */
#include "platform/draw/viewlayers.h"

void DrawViewBackground(DrawTarget &view, bool gridOn, const QImage &gridSurface,
                        std::span<const SceneItem> bgSprites)
{
    if (gridOn && !gridSurface.isNull())
        view.copyKeyed(gridSurface);
    else
        view.fill(kViewFill);
    if (gridOn) DrawItems(view, bgSprites);
}

void DrawItems(DrawTarget &target, std::span<const SceneItem> items)
{
    for (const SceneItem &item : items)
        target.draw(item.Picture, item.X, item.Y);
}
