// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The presenters of one widget, made here and nowhere else: straight into
// its X window, and through Qt's painting; now() applies
// presentsDirectly() to pick one.
#include "platform/present/paintpresenter.h"

class DirectPresenter;

class WidgetPresenters {
public:
    explicit WidgetPresenters(QWidget *widget);
    WidgetPresenters(const WidgetPresenters &) = delete;
    WidgetPresenters &operator=(const WidgetPresenters &) = delete;

    // Where the widget's pixels go now.
    Presenter &now();
    // Qt's painting, which the widget's paint event draws with.
    PaintPresenter &painted() { return m_painted; }
    // Returns once the X server has read the last present from shared
    // memory, whichever presenter applies now.
    void waitUntilRead();

private:
    QWidget *m_widget;
    // A child of the widget.
    DirectPresenter *m_direct;
    PaintPresenter m_painted;
};
