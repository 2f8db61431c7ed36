#pragma once
// The flags several parts of the program read and write: the pointer over
// the main view, what it hovers, and where the sprites and the page are in
// their motion. A shared board kept by the main window; state that belongs
// to one subsystem lives in that subsystem's object instead.
struct FrameFlags {
    int PointerX = 0;
    int PointerY = 0;
    bool PointerOffView = false;
    int DriftSpeed = 0;
    int HoverTarget = -1;
    int HoverSprite = -1;
    bool SpriteHovered = false;
    int LeaderHomeY = -1;
    bool SpritesAway = false;
    bool PageOpen = false;
    bool PageClosing = false;
    bool PageTextLoaded = false;
    bool OpenedFromSprite = true;
    bool VideoControlsOn = false;
    bool TabStripDirty = false;
};
