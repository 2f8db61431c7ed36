#pragma once
// Clicks on controls: a left press and a left release over the same control
// make one click; a release outside it cancels the click.
#include <QLabel>
#include <QMouseEvent>
#include <QRect>

class ClickTracker {
public:
    void press(const QMouseEvent *event)
    {
        if (event->button() == Qt::LeftButton) m_down = true;
    }
    // True when this release completes a click inside `area`.
    bool release(const QMouseEvent *event, const QRect &area)
    {
        if (event->button() != Qt::LeftButton || !m_down) return false;
        m_down = false;
        return area.contains(event->position().toPoint());
    }

private:
    bool m_down = false;
};

// A label that reports clicks.
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override { m_click.press(event); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (m_click.release(event, rect())) emit clicked();
    }

private:
    ClickTracker m_click;
};
