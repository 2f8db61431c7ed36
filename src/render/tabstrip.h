#pragma once
// The section tab strip: five section headers that expand into their
// entries, a row map from strip rows to what is drawn there, and the choice
// of an entry.
#include "data/controllist.h"

#include <QByteArray>
#include <QList>
#include <QTimer>
#include <array>

class Catalogue;
class TMainForm;

// The row map on a list: ResetRowMap fills it with "*" rows, MapRows names
// the rows top div 4 .. bottom div 4 (nothing when the range leaves the strip).
void ResetRowMap(ControlList &screenlist);
void MapRows(ControlList &screenlist, int top, int bottom, const QByteArray &name);

// What RedrawTabStrip lays out for a SectionOpen: the top of each section
// header, the top of each listed line of the open sections (also those below
// the strip), and the row map that results. Only lines with a mapped row can
// be clicked.
struct StripLayout {
    std::array<int, 5> headerY{};
    std::array<QList<int>, 5> lineTops;
    ControlList rows{ControlList::Strict};
};
StripLayout LayOutTabStrip(const QByteArray &SectionOpen, const Catalogue &catalogue);

class TabStrip {
public:
    explicit TabStrip(TMainForm &form);
    // Wires the strip's presses and clicks and the tabber timer.
    void connectControls();

    void RedrawTabStrip();
    void ResetRowMap();
    void DXDraw1MouseDown(Qt::MouseButton button, int x, int y);
    void DXDraw1Click();
    void SelectRow(const QByteArray &name);
    void tabberTimer();

    ControlList screenlist{ControlList::Strict};
    QByteArray SectionOpen = "00000";
    int TabPressY = 0;
    QByteArray SelectedEntry;
    int SelectedFeature = 0;
    int PendingLauncher = -1;
    QTimer tabber;

private:
    void drawSectionText(int section, int x, int y);

    TMainForm &m_form;
};
