// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/draw/stepdrawer.h"

#include "platform/draw/surfacetext.h"

#include <algorithm>
#include <cstring>

namespace {

// Cuts `hole` out of each piece; what is left of a piece is at most four
// rectangles around the hole.
void cutOut(std::vector<QRect> &pieces, const QRect &hole)
{
    for (size_t i = 0; i < pieces.size();) {
        // A copy, since slot i is overwritten and the vector may reallocate while the leftovers
        // are worked out.
        const QRect p = pieces[i];
        const QRect h = p & hole;
        if (h.isEmpty()) {
            ++i;
            continue;
        }
        pieces[i] = pieces.back();
        pieces.pop_back();
        // The strips above and below take the full width, those at the sides only the hole's
        // height, so no two overlap. A 10x10 piece at 0,0 with a 4x5 hole at 2,3 leaves 10x3,
        // 10x2, 2x5 and 4x5: 80 of 100 pixels.
        if (h.top() > p.top()) pieces.emplace_back(p.left(), p.top(), p.width(), h.top() - p.top());
        if (h.bottom() < p.bottom())
            pieces.emplace_back(p.left(), h.bottom() + 1, p.width(), p.bottom() - h.bottom());
        if (h.left() > p.left())
            pieces.emplace_back(p.left(), h.top(), h.left() - p.left(), h.height());
        if (h.right() < p.right())
            pieces.emplace_back(h.right() + 1, h.top(), p.right() - h.right(), h.height());
        // The pieces put at the end lie outside the hole: no need to look
        // at them again, but the one moved into place i must be.
    }
}

} // namespace

// Only the last picture's answer is kept. Pixels are read as 32-bit values, so callers check or
// convert the format first. The top byte is ignored: 0xFF000000 counts as key.
bool StepDrawer::surfaceHasKey(const QImage &src)
{
    // Whether a surface holds key pixels at all is worked out once per
    // picture.
    if (src.cacheKey() != m_keyScanKey) {
        m_keyScanKey = src.cacheKey();
        m_keyScanHasKey = false;
        const int w = src.width(), h = src.height();
        for (int y = 0; y < h && !m_keyScanHasKey; ++y) {
            const auto *s = reinterpret_cast<const quint32 *>(src.constScanLine(y));
            for (int x = 0; x < w; ++x)
                if (!(s[x] & 0x00FFFFFFu)) {
                    m_keyScanHasKey = true;
                    break;
                }
        }
    }
    return m_keyScanHasKey;
}

QRect StepDrawer::solidPart(const DrawStep &op)
{
    switch (op.kind) {
    case DrawStep::Fill: return op.rect;
    case DrawStep::Copy:
        // The format test comes first, as the scan must not read pixels of another size. One key
        // pixel leaves the step with no solid part.
        return op.surface.format() == QImage::Format_RGB32 && !surfaceHasKey(op.surface) ? op.rect
                                                                                         : QRect();
    case DrawStep::Picture: return op.solid;
    case DrawStep::Text: return {};
    }
    return {};
}

// Finds the solid parts first, then takes the steps in order and draws only the pieces no later
// solid part covers. Where clip and step rectangles meet must lie inside the buffer: fills and
// copies do not check it.
void StepDrawer::draw(QImage &buffer, const std::vector<DrawStep> &ops,
                      const std::vector<QRect> &clip)
{
    m_opaqueSteps.clear();
    m_solids.resize(ops.size());
    for (size_t i = 0; i < ops.size(); ++i) {
        m_solids[i] = solidPart(ops[i]);
        if (!m_solids[i].isEmpty()) m_opaqueSteps.push_back(i);
    }
    for (size_t i = 0; i < ops.size(); ++i) {
        const DrawStep &op = ops[i];
        for (const QRect &r : clip) {
            const QRect part = r & op.rect;
            if (part.isEmpty()) continue;
            m_pieces.assign(1, part);
            // The indices were added in rising order, as the binary search needs. It starts after
            // step i, whose own solid part must not cut it: with solid steps 0, 2 and 5, step 2 is
            // cut by 5 only.
            for (auto j = std::upper_bound(m_opaqueSteps.begin(), m_opaqueSteps.end(), i);
                 j != m_opaqueSteps.end() && !m_pieces.empty(); ++j)
                if (m_solids[*j].intersects(part)) cutOut(m_pieces, m_solids[*j]);
            for (const QRect &piece : m_pieces) {
                switch (op.kind) {
                case DrawStep::Fill: drawFill(buffer, op.raw, piece); break;
                case DrawStep::Copy: drawCopy(buffer, op.surface, piece); break;
                case DrawStep::Picture:
                    drawPicture(buffer, op.surface, op.at, m_solids[i], piece);
                    break;
                case DrawStep::Text:
                    drawSurfaceText(buffer, op.at.x(), op.at.y(), op.text->text, op.text->font,
                                    op.text->colour, piece);
                    break;
                }
            }
        }
    }
}

void StepDrawer::drawFill(QImage &buffer, quint32 raw, const QRect &part)
{
    // The top byte is made opaque: 0x00808080 is stored as 0xFF808080.
    const quint32 value = raw | 0xFF000000u;
    const qsizetype stride = buffer.bytesPerLine();
    uchar *bits = buffer.bits();
    for (int y = part.top(); y <= part.bottom(); ++y) {
        auto *d = reinterpret_cast<quint32 *>(bits + y * stride);
        std::fill(d + part.left(), d + part.right() + 1, value);
    }
}

void StepDrawer::drawCopy(QImage &buffer, const QImage &surface, const QRect &part)
{
    // An RGB32 surface is shared and keeps its cache key, so an earlier scan can still answer for
    // it.
    const QImage src = surface.format() == QImage::Format_RGB32
                           ? surface
                           : surface.convertToFormat(QImage::Format_RGB32);
    // Without key pixels, rows are copied whole.
    const bool keyed = surfaceHasKey(src);
    // Surface and buffer use the same coordinates, so one x and y index both; the cut keeps reads
    // inside the surface.
    const QRect r = part & src.rect();
    const qsizetype stride = buffer.bytesPerLine();
    uchar *bits = buffer.bits();
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const auto *s = reinterpret_cast<const quint32 *>(src.constScanLine(y));
        auto *d = reinterpret_cast<quint32 *>(bits + y * stride);
        if (!keyed) {
            std::memcpy(d + r.left(), s + r.left(), static_cast<size_t>(r.width()) * 4);
            continue;
        }
        for (int x = r.left(); x <= r.right(); ++x)
            d[x] = (s[x] & 0x00FFFFFFu) ? s[x] : d[x];
    }
}

void StepDrawer::drawPicture(QImage &buffer, const QImage &img, QPoint at, const QRect &solid,
                             const QRect &part)
{
    // The part of the picture inside `part`, in picture coordinates.
    const QRect r = part.translated(-at) & img.rect();
    if (r.isEmpty()) return;
    // The part without key pixels is copied row by row.
    const QRect copied = solid.translated(-at) & r;
    const qsizetype stride = buffer.bytesPerLine();
    uchar *bits = buffer.bits();
    for (int row = r.top(); row <= r.bottom(); ++row) {
        const auto *s = reinterpret_cast<const quint32 *>(img.constScanLine(row));
        // Shifted by at.x() so that one column number serves both rows. With at.x() at -5 it
        // points before the row, but `part` lets through only columns from 5 on.
        auto *d = reinterpret_cast<quint32 *>(bits + (at.y() + row) * stride) + at.x();
        // Key pixels were made fully transparent (0) when prepared.
        const auto keyed = [&](int from, int to) {
            // All 32 bits are tested here, unlike in drawCopy: 0xFF000000 is drawn as black.
            for (int col = from; col <= to; ++col)
                d[col] = s[col] ? s[col] : d[col];
        };
        if (copied.isEmpty() || row < copied.top() || row > copied.bottom()) {
            keyed(r.left(), r.right());
            continue;
        }
        // With columns 0 to 9 wanted and 3 to 6 solid, 0 to 2 are tested, four pixels are copied
        // at once, and 7 to 9 are tested. A side with nothing left is an empty range.
        keyed(r.left(), copied.left() - 1);
        std::memcpy(d + copied.left(), s + copied.left(), static_cast<size_t>(copied.width()) * 4);
        keyed(copied.right() + 1, r.right());
    }
}
