#pragma once
// The sprites' motion: the row drifts at a speed the pointer steers, wraps
// round once it has left the view, and flies out downwards while a page is
// open and back home when it goes; the background sprites go with it.
#include <QTimer>

class PageChange;
class PointerTrack;
class Scene;
class Settings;

class SpriteMotion {
public:
    SpriteMotion(Scene &scene, const Settings &settings, const PageChange &change,
                 const PointerTrack &pointer);

    // A frame's first step: the drift speed follows the pointer over the
    // view; off the view the drift slowdown timer runs.
    void steer();
    // Sprite n's step: flying out or back, or drifting.
    void move(int n);
    // Sprite n shows its hover picture while the pointer is on it.
    void highlight(int n, bool hovered);

    // Every 100 ms while the pointer is off the view: the drift slows by one
    // toward 0, where the timer stops (also once the pointer is back).
    void slowDriftDown();
    const QTimer &driftSlowdownTimer() const { return m_driftSlowdownTimer; }

    // Written here only: pixels per frame, negative to the left.
    int driftSpeed = 0;

private:
    Scene &m_scene;
    const Settings &m_settings;
    const PageChange &m_change;
    const PointerTrack &m_pointer;
    QTimer m_driftSlowdownTimer;
};
