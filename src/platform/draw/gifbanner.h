#pragma once
// An animated GIF picture control: the picture is stretched to the control and
// animated by QMovie, whose frames the animation clock it is given steps (the
// movie itself never runs a timer). A control whose painting is off, or that
// holds no picture, shows what lies behind it and still reports clicks.
#include "platform/draw/animationclock.h"
#include "platform/draw/clicks.h"
#include "platform/present/widgetpresenters.h"

#include <QHash>
#include <QImage>
#include <QPointer>
#include <QWidget>

class QMovie;
class FramePlayer;

class GifBanner : public QWidget, private AnimationClock::Client {
    Q_OBJECT
public:
    // The frames keep to `clock`; `player` (made for the same clock, or
    // nullptr) plays the loop while the program is quiet.
    GifBanner(AnimationClock *clock, FramePlayer *player, QWidget *parent = nullptr);
    ~GifBanner() override;

    // Loads and starts a GIF (a disc name). A missing or undecodable file
    // leaves the control empty.
    void load(const QString &name);
    void clear();
    bool hasPicture() const { return m_movie != nullptr; }
    // The animation, or nullptr when empty. It stays NotRunning: its frames
    // are stepped by the clock, and it reports finished() at the end of the
    // file's plays.
    QMovie *movie() const { return m_movie; }
    // A next frame is waiting on the clock (not when empty, held, or over).
    bool animating() const;

    // Off: the file's own repeat count decides (once without one, endlessly
    // when it says 0). On: starts again whenever those repeats are over.
    void setEndless(bool on);
    bool endless() const { return m_endless; }

    void setPainting(bool on);
    bool painting() const { return m_painting; }

    // Holds the animation on its frame (the program is not in front) or
    // lets it go on.
    void setHeld(bool held);
    bool held() const { return m_held; }

    // Its loop is played by the frame player: the movie's frame is then
    // the one shown when the loop was handed over, until it comes back.
    bool playedElsewhere() const { return m_loop >= 0; }

signals:
    // A left press and release on the control.
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // Shows the next frame, or the first again when the file's plays are
    // over and the control is endless.
    void frameDue(qint64 due, qint64 now) override;
    // Waits for the next frame `from` the time the current one was due.
    void scheduleNext(qint64 from);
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
    // Hands the loop to the frame player when it can play it: every frame
    // of an endless animation decoded, opaque, kept on the X server and not
    // covered, and the program otherwise quiet.
    void offerLoop();
    // Takes the loop back from the frame player, if it has it.
    void reclaim();
    // The loop is back at `frame`, the next one due at `due`.
    void loopBack(int frame, qint64 due);

    // Shows opaque frames without a paint event where it can.
    WidgetPresenters m_presenters;
    QMovie *m_movie = nullptr;
    // Frames stretched to the control, by frame number, at m_framesSize.
    QHash<int, Frame> m_frames;
    // How long each frame stays (ms), by frame number, as far as known.
    QHash<int, qint64> m_delays;
    // The frame player's number for the loop while it plays it, else -1.
    int m_loop = -1;
    QSize m_framesSize;
    bool m_endless = false;
    bool m_painting = true;
    bool m_held = false;
    // Held with a next frame to come: the time that frame still had.
    qint64 m_heldLeft = -1;
    QPointer<AnimationClock> m_clock;
    QPointer<FramePlayer> m_player;
    ClickTracker m_click;
    int m_framesThisRun = 0;
};
