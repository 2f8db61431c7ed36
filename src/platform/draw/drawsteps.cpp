// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/draw/drawsteps.h"

#include "platform/draw/pictures.h"

#include <QFontMetrics>
#include <algorithm>

// The kinds are compared first, so both texts exist when they are dereferenced. They are compared
// by content, as each step has a StepText of its own. The same item with another generation counts
// as a different step.
bool DrawStep::sameAs(const DrawStep &other) const
{
    return kind == other.kind && raw == other.raw && item == other.item &&
           generation == other.generation && at == other.at && rect == other.rect &&
           (kind != Text || *text == *other.text);
}

void StepList::fill(quint32 raw)
{
    DrawStep op;
    op.kind = DrawStep::Fill;
    op.raw = raw;
    op.rect = m_bounds;
    m_ops.push_back(std::move(op));
}

void StepList::copyKeyed(const QImage &surface)
{
    if (surface.isNull()) return;
    DrawStep op;
    op.kind = DrawStep::Copy;
    op.surface = surface;
    // Stands for the pixels in sameAs(): Qt gives an image a new key once it is written to. The
    // step shares the surface's pixels, so painting on the surface later detaches it and leaves
    // the step as recorded.
    op.generation = static_cast<quint64>(surface.cacheKey());
    op.rect = surface.rect() & m_bounds;
    m_ops.push_back(std::move(op));
}

void StepList::draw(const PictureItem *item, int x, int y)
{
    if (!item || item->drawable().isNull()) return;
    const QRect rect = QRect(QPoint(x, y), item->drawable().size()) & m_bounds;
    // A picture wholly outside takes no place in the list, so the steps after it move up one and
    // meet other partners in changes().
    if (rect.isEmpty()) return;
    DrawStep op;
    op.kind = DrawStep::Picture;
    op.item = item;
    // The picture as drawn now, should the item be prepared anew before the
    // step is drawn again.
    op.surface = item->drawable();
    op.solid = item->solidRect().translated(x, y) & rect;
    op.generation = item->generation();
    op.at = QPoint(x, y);
    op.rect = rect;
    m_ops.push_back(std::move(op));
}

void StepList::text(int x, int y, const QString &text, const QFont &given, QRgb colour,
                    const QImage &device)
{
    // A cell starting right of or below the buffer leaves no pixel on it.
    if (text.isEmpty() || x > m_bounds.right() || y > m_bounds.bottom()) return;
    QFont font = given;
    font.setStyleStrategy(QFont::NoAntialias);
    // On the heap, so that op.text stays valid while the lists of texts grow or are moved.
    auto kept = std::make_unique<StepText>(StepText{text, font, colour});
    DrawStep op;
    op.kind = DrawStep::Text;
    op.at = QPoint(x, y);
    op.text = kept.get();
    // The same text at the same place as the last frame's step here covers
    // the same pixels: measured once.
    const size_t i = m_ops.size();
    if (i < m_lastOps.size() && m_lastOps[i].kind == DrawStep::Text && m_lastOps[i].at == op.at &&
        *m_lastOps[i].text == *kept) {
        op.rect = m_lastOps[i].rect;
    } else {
        op.rect = measure(x, y, text, font, device) & m_bounds;
        if (op.rect.isEmpty()) return;
    }
    m_texts.push_back(std::move(kept));
    m_ops.push_back(std::move(op));
}

QRect StepList::measure(int x, int y, const QString &text, const QFont &font, const QImage &device)
{
    const QFontMetrics metrics(font, &device);
    // The glyphs' box, and the cell; hinted glyphs may reach a pixel past
    // their metrics.
    const QRect cell(x, y, metrics.horizontalAdvance(text), metrics.height());
    // boundingRect() is relative to the baseline, hence the ascent. With x 10, y 20, an advance of
    // 50, a height of 14 and glyphs inside the cell, the result is 54x18 at 8,18.
    const QRect glyphs = metrics.boundingRect(text).translated(x, y + metrics.ascent());
    return (cell | glyphs).adjusted(-2, -2, 2, 2);
}

// Steps are paired by index alone: one inserted at the front shifts all later pairs, which may
// redraw more than needed but misses nothing. A step without a partner adds just its own
// rectangle.
void StepList::changes(std::vector<QRect> &changed) const
{
    const size_t n = std::max(m_ops.size(), m_lastOps.size());
    for (size_t i = 0; i < n; ++i) {
        const DrawStep *now = i < m_ops.size() ? &m_ops[i] : nullptr;
        const DrawStep *before = i < m_lastOps.size() ? &m_lastOps[i] : nullptr;
        if (now && before && now->sameAs(*before)) continue;
        if (now) addChange(changed, now->rect);
        if (before) addChange(changed, before->rect);
    }
}

void StepList::keep()
{
    // Their pictures stay alive with the items that own them.
    m_lastOps.insert(m_lastOps.end(), std::make_move_iterator(m_ops.begin()),
                     std::make_move_iterator(m_ops.end()));
    m_ops.clear();
    m_lastTexts.insert(m_lastTexts.end(), std::make_move_iterator(m_texts.begin()),
                       std::make_move_iterator(m_texts.end()));
    m_texts.clear();
}

void StepList::replaceLast()
{
    m_lastOps = std::move(m_ops);
    m_ops.clear();
    m_lastTexts = std::move(m_texts);
    m_texts.clear();
}

void StepList::forgetLast()
{
    m_lastOps.clear();
    m_lastTexts.clear();
}

void StepList::dropCurrent()
{
    m_ops.clear();
    m_texts.clear();
}

namespace {

qint64 area(const QRect &r)
{
    return qint64(r.width()) * r.height();
}

} // namespace

void addChange(std::vector<QRect> &rects, QRect r)
{
    if (r.isEmpty()) return;
    for (size_t i = 0; i < rects.size();) {
        const QRect joint = rects[i] | r;
        // Two 10x10 squares shifted by 2 sideways join: 12x10 is 120 pixels, against 200 apart.
        // Shifted by 8 both ways, their joint box is 18x18, or 324, and they stay separate.
        if (rects[i].intersects(r) && area(joint) <= area(rects[i]) + area(r)) {
            r = joint;
            rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(i));
            // The grown rectangle may now overlap ones already passed over, so the search starts
            // again. It ends because each join removes an entry.
            i = 0;
        } else {
            ++i;
        }
    }
    rects.push_back(r);
}
