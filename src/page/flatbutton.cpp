/*
 * Draws a button by hand from three inputs: the hover flag, the pressed state and the layout. The
 * enter and leave handlers set the flag and schedule a repaint, and the paint handler turns it
 * into an edge, then places the glyph and caption. Clicks are left to the base class.
 */
#include "page/flatbutton.h"

#include "data/launchergeometry.h"

#include <QPainter>

using LauncherGeometry::kGlyphSpacing;

FlatButton::FlatButton(const QImage &glyph, Layout layout, int margin, QWidget *parent)
    : QAbstractButton(parent), m_glyph(glyph), m_layout(layout), m_margin(margin)
{
    // A click must not take the keyboard focus; the painting below draws no focus mark either.
    setFocusPolicy(Qt::NoFocus);
}

void FlatButton::enterEvent(QEnterEvent *event)
{
    m_hot = true;
    update();
    QAbstractButton::enterEvent(event);
}

void FlatButton::leaveEvent(QEvent *event)
{
    m_hot = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void FlatButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect r = rect();
    const bool down = isDown();
    if (down || m_hot) {
        // Light on the top and left reads as raised; swapping the two pens while pressed makes the
        // same four lines read as sunken.
        const QColor light(255, 255, 255), dark(64, 64, 64);
        p.setPen(down ? dark : light);
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(down ? light : dark);
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
    }
    // Pressed content moves one pixel down and right.
    const int shift = down ? 1 : 0;
    p.setFont(font());
    p.setPen(palette().color(QPalette::ButtonText));
    const int gw = m_glyph.width(), gh = m_glyph.height();
    if (m_layout == GlyphLeft) {
        const int gx = m_margin >= 0 ? m_margin : 0;
        p.drawImage(gx + shift, (height() - gh) / 2 + shift, m_glyph);
        const int tx = gx + gw + kGlyphSpacing;
        p.drawText(QRect(tx + shift, shift, width() - tx, height()),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
    } else {
        const int th = p.fontMetrics().height();
        // Caption, gap and glyph are centred as one block. If the block is taller than the button,
        // top goes negative and both ends are cut.
        const int top = (height() - (th + kGlyphSpacing + gh)) / 2;
        p.drawText(QRect(shift, top + shift, width(), th),
                   Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, text());
        // A 9 px glyph in a 17 px wide button starts at x = (17 - 9) / 2 = 4.
        p.drawImage((width() - gw) / 2 + shift, top + th + kGlyphSpacing + shift, m_glyph);
    }
}
