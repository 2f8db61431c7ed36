#pragma once
// The section tab strip: five section headers that expand into their
// entries, a row map from strip rows to what is drawn there, and the choice
// of an entry.
#include "data/controllist.h"
#include "data/striplayout.h"

#include <QByteArray>
#include <QList>
#include <QTimer>
#include <array>

class TMainForm;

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
    // Writes the section's entries at their line tops.
    void drawSectionText(int section, const QList<int> &tops);

    TMainForm &m_form;
};
