/*
 * Swaps play and pause, placing the shown one from PagePanel's current X; later page moves don't
 * carry it.
 */
#include "scene/pagelayout.h"

#include "scene/scene.h"

void showPauseControl(Scene &scene)
{
    scene.PlayControl.X = kHiddenX;
    scene.PauseControl.X = scene.PagePanel.X + kPauseOffset;
}

void showPlayControl(Scene &scene)
{
    scene.PauseControl.X = kHiddenX;
    scene.PlayControl.X = scene.PagePanel.X + kPlayOffset;
}
