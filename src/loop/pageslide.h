#pragma once
// The page's motion: it slides in once the sprites have flown out, loads its
// text on arrival and, once at rest, has its text box and video controls;
// it slides out, its controls hidden and its video panel parked, until it
// has left the view.
class PageChange;
class PageText;
class PointerTrack;
class Scene;
class Video;

class PageSlide {
public:
    PageSlide(Scene &scene, PageChange &change, PageText &page, Video &video,
              PointerTrack &pointer);

    // One step of the slide, in or out (the frame makes one per sprite).
    void step();
    // Between the frame's sprites and its page: the page has come far enough
    // to load its text (once), unless a video is shown.
    void loadArrivedText();
    // After the frame's drawing: the page at rest (in a shown view) asks for
    // its text box and places its video controls when both play and pause
    // are hidden.
    void settle(bool viewShown);
    // Puts play, rew and ffw under the page window and parks pause.
    void placeVideoControls();

private:
    Scene &m_scene;
    PageChange &m_change;
    PageText &m_page;
    Video &m_video;
    PointerTrack &m_pointer;
};
