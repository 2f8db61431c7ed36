#pragma once
// The record behind every drawable of both views. Items are hidden by moving
// them out of the view; width and height are those of the current picture.
#include "platform/draw/pictures.h"

struct SceneItem {
    int X = 0;
    int Y = 0;
    PictureItem *Picture = nullptr;

    int width() const { return Picture ? Picture->width() : 0; }
    int height() const { return Picture ? Picture->height() : 0; }
};
