#pragma once
// A drawing view: an RGB32 back buffer of the view's exact size that a frame
// draws into and then presents. On screen the buffer fills the widget at
// every screen scale: whole factors repeat each pixel, fractional factors
// repeat each pixel up to the next whole factor and then scale down smoothly
// once ("sharp bilinear"). Pointer positions reach the handlers as the buffer
// pixel shown under the pointer.
#include "platform/draw/clicks.h"
#include <QImage>
#include <QRegion>

#include <QWidget>
#include <vector>

class DirectPresenter;
class PictureItem;

// How buffer pixels and device pixels correspond at a device pixel ratio: a
// device pixel shows the buffer pixel under its centre.
namespace SurfaceScale {
// The buffer pixel a device pixel shows.
int deviceToSurface(int device, qreal dpr);
// The first device pixel that shows a buffer pixel; buffer pixel s covers
// device pixels surfaceToDevice(s) .. surfaceToDevice(s + 1) - 1.
int surfaceToDevice(int surface, qreal dpr);
// The buffer pixel under a pointer position in widget (logical) coordinates.
QPoint fromWidget(QPointF position, qreal dpr);
// The whole factor the buffer is first repeated by.
int wholeFactor(qreal dpr);
} // namespace SurfaceScale

class DrawSurface : public QWidget {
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

    // Fills the back buffer with a raw pixel value (0x00RRGGBB).
    void fill(quint32 raw);
    // Copies a whole off-screen surface to 0,0; pixels whose raw value is 0
    // (black) are not copied.
    void copyKeyed(const QImage &surface);
    // Draws a prepared picture at x, y, clipped at every edge; keyed pictures
    // leave their key-coloured pixels out.
    void draw(const PictureItem *item, int x, int y);
    // Draws text with its top-left corner at x, y, without antialiasing and
    // without a background.
    void drawText(int x, int y, const QString &text, const QFont &font, QRgb colour);
    // Hands the finished frame to the screen: only the pixels that differ
    // from the frame presented before are repainted, and a frame that
    // changes nothing repaints nothing. The back buffer keeps its pixels for
    // the next frame.
    //
    // Fills, copies and pictures are recorded and drawn here: a frame that
    // draws the same things at the same places as the one before costs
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
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // One recorded drawing step.
    struct Op {
        enum Kind { Fill, Copy, Picture } kind = Fill;
        quint32 raw = 0; // Fill
        QImage surface;  // Copy, Picture: what is drawn (kept alive)
        const PictureItem *item = nullptr;
        quint64 generation = 0; // the picture's, or the surface's cache key
        QPoint at;
        QRect rect;  // what it covers in the buffer
        QRect solid; // Picture: the part it sets every pixel of
        bool sameAs(const Op &other) const;
    };
    // Draws the recorded steps into the back buffer inside `clip`; they
    // become the last frame's.
    void flush(const std::vector<QRect> &clip);
    void drawSteps(const std::vector<Op> &ops, const std::vector<QRect> &clip);
    // Has the X server draw the frame's changed part from its steps; false
    // when the frame cannot be drawn that way.
    bool drawOnServer();
    // Draws into the back buffer what the server drew and it has not.
    void syncBuffer();
    // Whether a surface holds pixels of raw value 0, which copies leave out.
    bool surfaceHasKey(const QImage &src);
    // The part of the buffer a step sets every pixel of (empty: none).
    QRect solidPart(const Op &op);
    void drawFill(quint32 raw, const QRect &part);
    void drawCopy(const QImage &surface, const QRect &part);
    // `solid`: the step's solid part, in buffer coordinates.
    void drawPicture(const QImage &img, QPoint at, const QRect &solid, const QRect &part);
    // Before the back buffer is written directly: keeps the presented frame
    // and draws the recorded steps.
    void beginDirect();
    // Sets m_changed to the part of the back buffer that differs from the
    // presented frame kept by beginDirect(), row by row.
    void compareRows();
    QPoint surfacePoint(const QMouseEvent *event) const;

    std::vector<Op> m_ops, m_lastOps;
    // The back buffer was written outside the recorded steps this frame.
    bool m_direct = true;
    bool m_lastDirect = false;

    QImage m_buffer;
    // The presented frame while the back buffer is written directly.
    QImage m_front;
    DirectPresenter *m_presenter;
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
    // Scratch of flush(): the steps' solid parts, the indices of the steps
    // with one, the pieces of a step left to draw.
    std::vector<QRect> m_solids;
    std::vector<size_t> m_opaqueSteps;
    std::vector<QRect> m_pieces;
    // The front buffer repeated by the next whole factor, for fractional scales;
    // rebuilt when a new frame is presented.
    QImage m_upscaled;
    bool m_upscaledStale = true;
    ClickTracker m_click;
    quint64 m_presents = 0;
    qint64 m_keyScanKey = 0;
    bool m_keyScanHasKey = true;
};
