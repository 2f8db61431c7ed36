#pragma once
// Presses on the main view: opening the page of the sprite under the pointer,
// running the page's action buttons and video controls, dismissing the page
// on a press anywhere else, and closing the launcher window. A press acts on
// what the last frame found under the pointer, never on its own position.
#include <Qt>

class DrawSurface;
class Launcher;
class PageActions;
class PageChange;
class PointerTrack;
class Scene;
class Video;

class PointerInput {
public:
    PointerInput(const Scene &scene, const PointerTrack &pointer, PageChange &change, Video &video,
                 PageActions &actions, Launcher &launcher);
    // Wires the main view's presses to viewPressed.
    void connectControls(DrawSurface *mainView);

    // Any button, any position: three steps in order, each on its own
    // condition: the sprite under the pointer opens its page, the action
    // button or page control under the pointer does its work (or the page
    // is dismissed), and a shown launcher window closes. An error ends the
    // press where it is raised.
    void viewPressed(Qt::MouseButton button, int x, int y);

private:
    void targetPress(int target);
    // True when a press with this target dismisses the page.
    bool dismisses(int target) const;

    const Scene &m_scene;
    const PointerTrack &m_pointer;
    PageChange &m_change;
    Video &m_video;
    PageActions &m_actions;
    Launcher &m_launcher;
};
