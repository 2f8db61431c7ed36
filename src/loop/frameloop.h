#pragma once
// The frame loop of the main view: steering, hover, sprite and page motion,
// drawing back to front, and the pointer handlers that feed it.
#include <QByteArray>
#include <QObject>
#include <memory>

class DrawSurface;
class FrameTimer;
class PageText;
class PageTimers;
class QLabel;
class QWidget;
class Scene;
class Settings;
class TabStrip;
class Video;
struct FrameFlags;

class FrameLoop {
public:
    // The window's controls the frame loop draws on and listens to.
    struct Controls {
        // The window and its two bars: pointer moves over them are moves off
        // the main view.
        QWidget *window = nullptr;
        QLabel *leftBar = nullptr;
        QLabel *bottomBar = nullptr;
        // The main view and the tab strip's view.
        DrawSurface *mainView = nullptr;
        DrawSurface *stripView = nullptr;
        FrameTimer *frameTimer = nullptr;
    };

    FrameLoop(Scene &scene, FrameFlags &frame, const Settings &settings, PageText &page,
              PageTimers &timers, Video &video, TabStrip &strip);
    ~FrameLoop();
    // Wires the views' pointer moves, the frame timer, the page timers' ticks
    // and the video's events to the handlers.
    void connectControls(const Controls &controls);

    void onFrame();
    void pointerMoved(int X, int Y);
    // The pointer moved off the main view: over the form, a bar or the tab
    // strip (their own move handlers all come here).
    void pointerLeftView();
    // Puts play, rew and ffw under the page window and parks pause.
    void PlaceVideoControls();

    // A frame that draws what the last one drew, with nothing in motion, puts
    // the frame timer to sleep: the next frame would be the same again. What
    // can change that wakes it: pointer moves and any other input anywhere in
    // the program, the page timers' ticks that change what a frame is drawn
    // from, a video starting or stopping, activation and enabling.
    void wake();
    void wakeIfChanged();

private:
    // Everything a frame is drawn from, written into key (its memory kept
    // from frame to frame): two equal keys give equal frames.
    void stateKey(QByteArray &key) const;
    // A page timer that will change what the frames show.
    bool timersMove() const;
    // The steps of a frame, in their order.
    void steer();
    void findHover();
    void moveSprite(int n);
    void highlightSprite(int n);
    void slidePage();
    void drawView();
    void drawActionButtons();
    void loadArrivedPageText();
    void drawPage();
    void settlePage();
    void drawStrip();

    Scene &m_scene;
    FrameFlags &m_frame;
    const Settings &m_settings;
    PageText &m_page;
    PageTimers &m_timers;
    Video &m_video;
    Controls m_controls;
    TabStrip &m_strip;
    QByteArray m_sleptOn;
    QByteArray m_after;
    // The last frame changed nothing on the screen: only after such a frame
    // can the next be a fixed point worth comparing keys for.
    bool m_lastFrameStill = false;
    // The application-wide input filter; it goes with the frame loop, before
    // the frame timer it wakes (a window closing still sends events).
    std::unique_ptr<QObject> m_inputWatch;
};
