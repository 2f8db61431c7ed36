#pragma once
// Where the pointer is over the main view and what lies under it there, as
// the frames find it: an action button or page control, a sprite. A press
// acts on what the last frame found, never on its own position.
#include "scene/pagelayout.h"

class Scene;
struct SceneItem;

class PointerTrack {
public:
    // A move over the main view sets the place; a move over the window's
    // other parts marks the pointer off the view (its last place stays).
    void moved(int x, int y);
    void leftView();

    // A frame's first look, at last frame's places: the action button or
    // page control under the pointer, a later hit overriding an earlier one;
    // no sprite yet.
    void findTarget(const Scene &scene);
    // Sprite n at its new place in the frame: true when the pointer lies
    // inside it, which makes it the hovered sprite.
    bool findSprite(const SceneItem &sprite, int n);
    // The page moved in: the action list shows again.
    void pageMovedIn();

    // What the launcher tells: action n ran, so it counts as the target until
    // the next frame looks again; its window was shown, so nothing counts as
    // under the pointer.
    void actionRun(int n);
    void forget();

    // Written here only.
    int x = 0;
    int y = 0;
    bool offView = false;
    // The action button 0-7 or page control (HoverTarget), and the sprite,
    // under the pointer; -1 for none.
    int target = kHoverNothing;
    int sprite = -1;
    // A sprite has been under the pointer since the page last moved in: the
    // action list stays hidden.
    bool spriteHovered = false;
};
