#pragma once
// The section tab strip: five section headers that expand into their
// entries, a row map from strip rows to what is drawn there, and the choice
// of an entry.
#include "data/controllist.h"
#include "data/striplayout.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <array>

class Catalogue;
class DrawSurface;
class PageChange;
class Scene;

// Every choice is told to the page change; an entry of a feature opens the
// feature's page through it.
class TabStrip {
public:
    TabStrip(Scene &scene, const Catalogue &catalogue, PageChange &change);
    // Draws on the strip's view and wires its presses and clicks.
    void connectControls(DrawSurface *stripView);

    void RedrawTabStrip();
    // Fills the row map with "*" rows; the strip is then due to be drawn.
    void ResetRowMap();
    // Once a frame: draws the strip when it is due; whether it drew.
    bool drawIfDue();
    // A press on the strip's view notes its row; the click that ends it
    // chooses the entry the row map holds there.
    void stripPressed(Qt::MouseButton button, int x, int y);
    void stripClicked();
    void SelectRow(const QByteArray &name);

    // What each strip row shows: an entry's caption, a section header's, or
    // "*" for nothing.
    ControlList rowMap{ControlList::Strict};
    QByteArray SectionOpen = "00000";
    int pressY = 0;
    // Written here only: the frame loop draws the strip at its next frame.
    bool redrawDue = false;

private:
    // Writes the section's entries at their line tops.
    void drawSectionText(int section, const QList<int> &tops);

    Scene &m_scene;
    const Catalogue &m_catalogue;
    // The strip's view (connectControls).
    DrawSurface *m_view = nullptr;
    PageChange &m_change;
    // The context of the view's connections.
    QObject m_connections;
};
