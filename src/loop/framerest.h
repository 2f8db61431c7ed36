#pragma once
// Rest detection: a frame that draws what the last one drew, with nothing in
// motion, puts the frame timer to sleep, since the next frame would be the
// same again. What can change that wakes it: pointer moves and any other
// input anywhere in the program, the timers' ticks that change what a frame
// is drawn from, a video starting or stopping, activation and enabling.
#include <QByteArray>
#include <QObject>
#include <memory>

class DrawSurface;
class FrameTimer;
class PageChange;
class PageText;
class PointerTrack;
class Scene;
class Settings;
class SpriteMotion;
class TabStrip;
class Video;

class FrameRest {
public:
    // What a frame is drawn from.
    struct Sources {
        const Scene &scene;
        const Settings &settings;
        const PageText &page;
        const PageChange &change;
        const Video &video;
        const TabStrip &strip;
        const PointerTrack &pointer;
        const SpriteMotion &motion;
    };

    explicit FrameRest(const Sources &sources);
    ~FrameRest();
    // The timer it puts to sleep and wakes, and the view whose frames it
    // compares. Watches the whole program's input and the ticks of the
    // timers that change what a frame is drawn from.
    void connectControls(FrameTimer *frameTimer, DrawSurface *mainView);

    // Around a frame's steps: before them, and after them, with whether the
    // frame drew the tab strip.
    void frameBegins();
    void frameEnds(bool stripDrawn);

    void wake();
    void wakeIfChanged();

private:
    // Everything a frame is drawn from, written into key (its memory kept
    // from frame to frame): two equal keys give equal frames.
    void stateKey(QByteArray &key) const;
    // A timer that will change what the frames show.
    bool timersMove() const;

    Sources m_from;
    FrameTimer *m_frameTimer = nullptr;
    DrawSurface *m_view = nullptr;
    QByteArray m_sleptOn;
    QByteArray m_after;
    // The frame may rest: the one before it changed nothing on the screen
    // (only after such a frame can the next be a fixed point worth
    // comparing keys for).
    bool m_mayRest = false;
    bool m_lastFrameStill = false;
    // The application-wide input filter; it goes with the frame loop, before
    // the frame timer it wakes (a window closing still sends events).
    std::unique_ptr<QObject> m_inputWatch;
};
