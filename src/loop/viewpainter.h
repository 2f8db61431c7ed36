#pragma once
// Draws the main view back to front: the background (the grid picture or a
// plain fill) and its sprites, the page's action buttons, the sprites, then
// the page with its banner, control bar and video controls.
class DrawSurface;
class PageText;
class PointerTrack;
class Scene;
class Settings;

class ViewPainter {
public:
    ViewPainter(Scene &scene, const Settings &settings, const PageText &page,
                const PointerTrack &pointer);
    void setView(DrawSurface *mainView) { m_view = mainView; }

    // Everything below the page. Drawing the action list places its
    // buttons, captions and markers.
    void drawBelowPage();
    void drawPage();

private:
    void drawActionButtons();

    Scene &m_scene;
    const Settings &m_settings;
    const PageText &m_page;
    const PointerTrack &m_pointer;
    DrawSurface *m_view = nullptr;
};
