#pragma once
// A drawing view: an RGB32 back buffer of the view's exact size that a frame
// draws into and then presents. On screen the buffer fills the widget at
// every screen scale: whole factors repeat each pixel, fractional factors
// repeat each pixel up to the next whole factor and then scale down smoothly
// once ("sharp bilinear"). Pointer positions reach the handlers as the buffer
// pixel shown under the pointer.
#include "platform/draw/clicks.h"
#include "platform/draw/drawsteps.h"
#include "platform/draw/drawtarget.h"
#include "platform/draw/stepdrawer.h"
#include "platform/present/surfacescale.h"
#include "platform/present/widgetpresenters.h"

#include <QImage>
#include <QRegion>
#include <QWidget>
#include <vector>

class PictureItem;

class DrawSurface : public QWidget, public DrawTarget {
    Q_OBJECT
public:
    DrawSurface(int width, int height, QWidget *parent = nullptr);

    // False until the widget is shown with a valid buffer.
    bool canDraw() const;
    // The back buffer with everything drawn so far. Writing into it directly
    // makes the next present compare the whole frame.
    QImage &backBuffer();
    // What the screen shows: the back buffer as last presented.
    const QImage &frontBuffer();

    // Drawing (DrawTarget's) goes into the back buffer.
    // Hands the finished frame to the screen: only the pixels that differ
    // from the frame presented before are repainted, and a frame that
    // changes nothing repaints nothing. The back buffer keeps its pixels for
    // the next frame.
    //
    // Fills, copies, pictures and text are recorded and drawn here: a frame
    // that draws the same things at the same places as the one before costs
    // nothing more, and a frame that moves a few changes only their old and
    // new rectangles on screen.
    void present();
    // Number of frames presented so far.
    quint64 presentCount() const { return m_presents; }
    // The area the last present handed to the screen (empty: none).
    QRegion lastChange() const;
    // Whether the last present handed anything to the screen.
    bool lastChanged() const { return !m_changed.empty(); }

signals:
    void mouseMoved(int x, int y);
    void mousePressed(Qt::MouseButton button, int x, int y);
    // A left press and release on the view.
    void clicked();

protected:
    StepList &steps() override { return m_steps; }
    const QImage &buffer() const override { return m_buffer; }
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // Draws this frame's steps into the back buffer inside `clip`; they
    // join the last frame's.
    void flush(const std::vector<QRect> &clip);
    // Has the X server draw the frame's changed part from its steps; false
    // when the frame cannot be drawn that way.
    bool drawOnServer();
    // Draws into the back buffer what the server drew and it has not.
    void syncBuffer();
    // Hands the changed part of the back buffer to the presenter.
    void show();
    // Before the back buffer is written directly: keeps the presented frame
    // and draws the recorded steps.
    void beginDirect();
    // Sets m_changed to the part of the back buffer that differs from the
    // presented frame kept by beginDirect(), row by row.
    void compareRows();
    QPoint surfacePoint(const QMouseEvent *event) const;

    StepList m_steps;
    StepDrawer m_drawer;
    // The back buffer was written outside the recorded steps this frame.
    bool m_direct = true;
    bool m_lastDirect = false;

    QImage m_buffer;
    // The presented frame while the back buffer is written directly.
    QImage m_front;
    WidgetPresenters m_presenters;
    // The back buffer lives in memory the X server reads from.
    bool m_sharedBuffer = false;
    // What the last present changed, as rectangles that may overlap.
    std::vector<QRect> m_changed;
    // Parts of the back buffer behind the frame shown (the server drew
    // them), and drawOnServer()'s scratch.
    std::vector<QRect> m_stale;
    std::vector<QRect> m_serverRects;
    QRegion m_serverCovered;
    std::vector<QRect> m_whole;
    ClickTracker m_click;
    quint64 m_presents = 0;
};
