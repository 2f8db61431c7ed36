#pragma once
// An animated GIF picture control: the picture is stretched to the control and
// animated by QMovie. A control whose painting is off, or that holds no
// picture, shows what lies behind it and still reports clicks.
#include "platform/draw/clicks.h"
#include "platform/present/paintpresenter.h"

#include <QHash>
#include <QImage>
#include <QWidget>

class QMovie;
class DirectPresenter;

class GifBanner : public QWidget {
    Q_OBJECT
public:
    explicit GifBanner(QWidget *parent = nullptr);

    // Loads and starts a GIF (a disc name). A missing or undecodable file
    // leaves the control empty.
    void load(const QString &name);
    void clear();
    bool hasPicture() const { return m_movie != nullptr; }
    // The animation, or nullptr when empty.
    QMovie *movie() const { return m_movie; }

    // Off: the file's own repeat count decides (once without one, endlessly
    // when it says 0). On: starts again whenever those repeats are over.
    void setEndless(bool on) { m_endless = on; }
    bool endless() const { return m_endless; }

    void setPainting(bool on);
    bool painting() const { return m_painting; }

    // Holds the animation on its frame (the program is not in front) or
    // lets it go on.
    void setHeld(bool held);
    bool held() const { return m_held; }

signals:
    // A left press and release on the control.
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void onFinished();
    struct Frame {
        // RGB32 when opaque, premultiplied ARGB32 otherwise.
        QImage image;
        // Every pixel is opaque: nothing behind the control shows through.
        bool opaque = false;
    };
    const Frame &stretchedFrame();
    // A frame that covers the control whole is painted alone, without what
    // lies behind it.
    void updateOpaque();
    // Shows the movie's new frame.
    void onFrameChanged();

    // Shows opaque frames without a paint event where it can.
    DirectPresenter *m_serverPresenter;
    PaintPresenter m_painted;
    QMovie *m_movie = nullptr;
    // Frames stretched to the control, by frame number, at m_framesSize.
    QHash<int, Frame> m_frames;
    QSize m_framesSize;
    bool m_endless = false;
    bool m_painting = true;
    bool m_held = false;
    ClickTracker m_click;
    int m_framesThisRun = 0;
};
