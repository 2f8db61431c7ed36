// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Draws recorded steps into an RGB32 buffer in software.
#include "platform/draw/drawsteps.h"

class StepDrawer {
public:
    // Draws `steps` into `buffer` inside `clip`. A step's pixels under the
    // solid part of a step drawn later would only be overwritten: they are
    // left out.
    void draw(QImage &buffer, const std::vector<DrawStep> &steps, const std::vector<QRect> &clip);
    // The part of the buffer a step sets every pixel of (empty: none).
    QRect solidPart(const DrawStep &op);

private:
    // Whether a surface holds pixels of raw value 0, which copies leave out.
    bool surfaceHasKey(const QImage &src);
    void drawFill(QImage &buffer, quint32 raw, const QRect &part);
    void drawCopy(QImage &buffer, const QImage &surface, const QRect &part);
    // `solid`: the step's solid part, in buffer coordinates.
    void drawPicture(QImage &buffer, const QImage &img, QPoint at, const QRect &solid,
                     const QRect &part);

    // Scratch: the steps' solid parts, the indices of the steps with one,
    // the pieces of a step left to draw.
    std::vector<QRect> m_solids;
    std::vector<size_t> m_opaqueSteps;
    std::vector<QRect> m_pieces;
    qint64 m_keyScanKey = 0;
    bool m_keyScanHasKey = true;
};
