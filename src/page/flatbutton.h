#pragma once
// The launcher window's buttons.
#include <QAbstractButton>
#include <QImage>

// A flat button: no face of its own (the window shows through), a thin
// raised edge under the pointer and a sunken one while pressed; a glyph and a
// one-line caption, clipped to the button.
class FlatButton : public QAbstractButton {
    Q_OBJECT
public:
    // Where the glyph stands: left of the caption, `margin` px from the left
    // edge; or below the caption, both centred.
    enum Layout { GlyphLeft, GlyphBottom };

    FlatButton(const QImage &glyph, Layout layout, int margin, QWidget *parent);
    const QImage &glyph() const { return m_glyph; }
    int margin() const { return m_margin; }
    Layout glyphLayout() const { return m_layout; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QImage m_glyph;
    Layout m_layout;
    int m_margin;
    bool m_hot = false;
};
