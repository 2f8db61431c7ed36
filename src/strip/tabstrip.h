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
class PageText;
class PageTimers;
class Scene;

// Choosing an entry loads its feature file into the page and hands the page
// change to the page timers, telling them of every change of the selection.
class TabStrip {
public:
    TabStrip(Scene &scene, const Catalogue &catalogue, PageText &page, PageTimers &timers);
    // Draws on the strip's view and wires its presses and clicks.
    void connectControls(DrawSurface *stripView);

    void RedrawTabStrip();
    void ResetRowMap();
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
    QByteArray SelectedEntry;
    int SelectedFeature = 0;

private:
    // Writes the section's entries at their line tops.
    void drawSectionText(int section, const QList<int> &tops);

    Scene &m_scene;
    const Catalogue &m_catalogue;
    // The strip's view (connectControls).
    DrawSurface *m_view = nullptr;
    PageText &m_page;
    PageTimers &m_timers;
    // The context of the view's connections.
    QObject m_connections;
};
