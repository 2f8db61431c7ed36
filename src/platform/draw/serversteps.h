// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Frames drawn by the X server from their recorded steps.
#include "platform/draw/drawsteps.h"

#include <QRegion>

class Presenter;
class StepDrawer;

// Has `presenter` draw the `changed` part of a frame from its steps, on the
// server from the pictures it keeps; false when the frame cannot be drawn
// that way (nothing was drawn then). `bounds`: the buffer the steps draw
// into; `solid` tells each step's solid part; `here`: scratch; `covered`:
// the part the presenter left to Qt's painting.
bool drawStepsOnServer(const std::vector<DrawStep> &steps, const std::vector<QRect> &changed,
                       const QRect &bounds, StepDrawer &solid, Presenter &presenter,
                       std::vector<QRect> &here, QRegion &covered);
