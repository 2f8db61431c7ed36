// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A view's frame as a list of recorded drawing steps, kept beside the last
// frame's: where the two lists differ tells which part of the view changed.
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>
#include <memory>
#include <vector>

class PictureItem;

// A text step's text and how it is drawn.
struct StepText {
    QString text;
    QFont font;
    QRgb colour = 0;
    bool operator==(const StepText &other) const
    {
        return colour == other.colour && text == other.text && font == other.font;
    }
};

// One recorded drawing step.
struct DrawStep {
    enum Kind { Fill, Copy, Picture, Text } kind = Fill;
    quint32 raw = 0; // Fill
    QImage surface;  // Copy, Picture: what is drawn (kept alive)
    const PictureItem *item = nullptr;
    quint64 generation = 0; // the picture's, or the surface's cache key
    QPoint at;
    QRect rect;                     // what it covers in the buffer
    QRect solid;                    // Picture: the part it sets every pixel of
    const StepText *text = nullptr; // Text: kept by the step list
    bool sameAs(const DrawStep &other) const;
};

class StepList {
public:
    // `bounds`: the buffer the steps draw into.
    explicit StepList(const QRect &bounds) : m_bounds(bounds) {}

    // Fills the buffer with a raw pixel value (0x00RRGGBB).
    void fill(quint32 raw);
    // Copies a whole surface to 0,0, leaving out pixels of raw value 0.
    void copyKeyed(const QImage &surface);
    // Draws a prepared picture at x, y.
    void draw(const PictureItem *item, int x, int y);
    // Draws text without antialiasing with the top-left corner of its cell
    // at x, y, measured on `device`, the buffer the text is drawn into.
    void text(int x, int y, const QString &text, const QFont &font, QRgb colour,
              const QImage &device);

    // This frame's steps so far, and the last frame's.
    const std::vector<DrawStep> &current() const { return m_ops; }
    const std::vector<DrawStep> &last() const { return m_lastOps; }
    // Adds to `changed` what differs between this frame's steps and the
    // last frame's: a step that differs from the last frame's step at the
    // same place in the order changes its old and its new rectangle.
    void changes(std::vector<QRect> &changed) const;
    // This frame's steps, drawn, join the last frame's.
    void keep();
    // This frame's steps become the last frame's.
    void replaceLast();
    // The last frame's steps no longer tell what is in the buffer.
    void forgetLast();
    // This frame's steps change nothing: they are let go.
    void dropCurrent();

private:
    // The pixels text drawn at x, y may set.
    static QRect measure(int x, int y, const QString &text, const QFont &font,
                         const QImage &device);

    QRect m_bounds;
    std::vector<DrawStep> m_ops, m_lastOps;
    // The text steps' texts, this frame's and the last frame's.
    std::vector<std::unique_ptr<StepText>> m_texts, m_lastTexts;
};

// Adds a changed rectangle, joined with each one it overlaps whose joint box
// costs no more pixels than the two apart: a moving picture's old and new
// place become one rectangle, and a frame a few rectangles, not the many
// slivers an exact region would cut them into. Rectangles may still
// overlap: drawing a frame's steps twice over a pixel gives the same pixel.
void addChange(std::vector<QRect> &rects, QRect r);
