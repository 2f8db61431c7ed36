// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/draw/serversteps.h"

#include "platform/draw/stepdrawer.h"
#include "platform/present/presenter.h"

namespace {

// Whether the server can draw the frame: its first step covers the whole
// buffer with solid pixels, so it does not depend on what was there before,
// and the server can draw every step. Keyed copies and text are left to the
// buffer, and so are pictures of a size no design calls for: the server
// might refuse to keep them.
bool serverCanDraw(const std::vector<DrawStep> &steps, const QRect &bounds, StepDrawer &solid)
{
    if (steps.empty() || solid.solidPart(steps.front()) != bounds) return false;
    constexpr int kLargest = 2048;
    const auto tooLarge = [](const QImage &image) {
        return image.width() > kLargest || image.height() > kLargest;
    };
    for (const DrawStep &op : steps) {
        if (op.kind == DrawStep::Copy && (solid.solidPart(op).isEmpty() || tooLarge(op.surface)))
            return false;
        if (op.kind == DrawStep::Picture && tooLarge(op.surface)) return false;
        if (op.kind == DrawStep::Text) return false;
    }
    return true;
}

} // namespace

bool drawStepsOnServer(const std::vector<DrawStep> &steps, const std::vector<QRect> &changed,
                       const QRect &bounds, StepDrawer &solid, Presenter &presenter,
                       std::vector<QRect> &here, QRegion &covered)
{
    if (!serverCanDraw(steps, bounds, solid)) return false;
    if (!presenter.beginServerDrawing(changed, here, covered)) return false;
    for (const QRect &r : here) {
        for (const DrawStep &op : steps) {
            const QRect part = r & op.rect;
            if (part.isEmpty()) continue;
            switch (op.kind) {
            case DrawStep::Fill: presenter.serverFill(part, op.raw); break;
            case DrawStep::Copy: presenter.serverImage(op.surface, part, part.topLeft()); break;
            case DrawStep::Picture:
                presenter.serverImage(op.surface, part.translated(-op.at), part.topLeft());
                break;
            case DrawStep::Text: break;
            }
        }
    }
    presenter.endServerDrawing();
    return true;
}
