/*
 * Paints the main view in two passes, drawBelowPage and then drawPage, so that the page covers
 * what it overlaps. Both dereference the view, so setView must come first. Drawing the action list
 * also writes the buttons' positions into the scene, where PointerTrack::findTarget reads them for
 * its hit tests.
 */
#include "loop/viewpainter.h"

#include "data/settings.h"
#include "loop/pointertrack.h"
#include "page/pagetext.h"
#include "platform/draw/drawsurface.h"
#include "platform/draw/viewlayers.h"
#include "scene/pagelayout.h"
#include "scene/scene.h"

ViewPainter::ViewPainter(Scene &scene, const Settings &settings, const PageText &page,
                         const PointerTrack &pointer)
    : m_scene(scene), m_settings(settings), m_page(page), m_pointer(pointer)
{
}

void ViewPainter::drawBelowPage()
{
    const Scene &s = m_scene;
    DrawSurface &view = *m_view;
    // A grid switched on in a run that started without it may have no
    // picture: the background is then the plain fill.
    DrawViewBackground(view, m_settings.useGrid(), s.GridSurface, s.BgSprites);
    // When the list is skipped, the buttons keep the Y its last drawing gave them.
    if (s.PageBanner.X > 0 && !m_pointer.spriteHovered) drawActionButtons();
    DrawItems(view, std::span(s.Sprites).first(static_cast<size_t>(m_settings.FeatureCount)));
}

void ViewPainter::drawActionButtons()
{
    // The offered actions stack down; the hovered one shows its caption left
    // of it; markers stand above the first and below the last.
    Scene &s = m_scene;
    DrawSurface &view = *m_view;
    const QByteArray &flags = m_page.ActionFlags;
    // Flags 0110 give first 1 and last 2: button 1 sits at kActionListTop, button 2 lower by
    // button 1's height, and buttons 4 to 7 count as not offered because the string ends.
    int y = kActionListTop, first = -1, last = 0;
    for (int i = 0; i < 8; ++i) {
        SceneItem &button = s.ActionButtons[i];
        SceneItem &caption = s.ActionCaptions[i];
        if (i < flags.size() && flags.at(i) == '1') {
            button.Y = y;
            if (i > last) last = i;
            if (first == -1) first = i;
            view.draw(button.Picture, button.X, y);
            // The caption's right edge lies kCaptionGap left of caption.X, and its top is measured
            // from the button's middle.
            if (i == m_pointer.target)
                view.draw(caption.Picture, caption.X - kCaptionGap - caption.width(),
                          y - kCaptionAboveMiddle + button.height() / 2);
            y += button.height();
        } else {
            button.Y = kHiddenX;
            caption.Y = kHiddenX;
        }
    }
    // With no button offered there is nothing to mark.
    if (first == -1) return;
    // Only after the loop do both end buttons have this frame's Y.
    const SceneItem &top = s.ActionButtons[first];
    const SceneItem &bottom = s.ActionButtons[last];
    s.ListTopMarker.X = top.X + kListMarkerDX;
    s.ListTopMarker.Y = top.Y - kTopMarkerAbove;
    s.ListBottomMarker.X = bottom.X + kListMarkerDX;
    s.ListBottomMarker.Y = bottom.Y + bottom.height() - kBottomMarkerInto;
    view.draw(s.ListTopMarker.Picture, s.ListTopMarker.X, s.ListTopMarker.Y);
    view.draw(s.ListBottomMarker.Picture, s.ListBottomMarker.X, s.ListBottomMarker.Y);
}

void ViewPainter::drawPage()
{
    const Scene &s = m_scene;
    DrawSurface &view = *m_view;
    view.draw(s.PagePanel.Picture, s.PagePanel.X, s.PagePanel.Y);
    view.draw(s.FeaturePicture.Picture, s.FeaturePicture.X + kFeaturePictureDX,
              s.FeaturePicture.Y + kFeaturePictureDY);
    // A panel 600 wide still gets its banner at X -599 but not at -600, where it is wholly left of
    // the view.
    if (s.PagePanel.X > -s.PagePanel.width())
        view.draw(s.PageBanner.Picture, s.PageBanner.X, s.PageBanner.Y);
    view.draw(s.ControlBar.Picture, s.ControlBar.X, s.ControlBar.Y);
    if (!m_page.videoControlsOn) return;
    for (const SceneItem *control : {&s.PauseControl, &s.PlayControl, &s.RewControl, &s.FfwControl})
        view.draw(control->Picture, control->X, control->Y);
}
