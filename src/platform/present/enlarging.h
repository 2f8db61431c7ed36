// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// At a whole device pixel ratio above 1 the X server enlarges: pixels go to
// a picture kept on the server, and RENDER draws it into the window with
// every pixel repeated (nearest filter).
#include <QRect>

// Makes `picture` draw enlarged by `factor`.
void setEnlarging(quint32 picture, int factor);
// Draws the part `source` (picture coordinates) of `picture`, made to draw
// enlarged by `factor`, into `target` at `to` (device pixels).
void drawEnlarged(quint8 op, quint32 picture, quint32 target, const QRect &source, QPoint to,
                  int factor);

// The picture of a widget's size that its presented pixels go to before
// they are drawn enlarged into the window.
class EnlargeStage {
public:
    EnlargeStage() = default;
    ~EnlargeStage();
    EnlargeStage(const EnlargeStage &) = delete;
    EnlargeStage &operator=(const EnlargeStage &) = delete;

    // Makes the stage for pictures of `size`, for `window` in its RENDER
    // `format`, when first needed or when the size changes; false when the
    // enlarged picture would be too large for the server.
    bool prepare(QSize size, quint32 window, quint32 format, int factor);
    quint32 pixmap() const { return m_pixmap; }
    quint32 picture() const { return m_picture; }
    void release();

private:
    quint32 m_pixmap = 0;
    quint32 m_picture = 0;
    QSize m_size;
};
