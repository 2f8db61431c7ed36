#pragma once
// The interval timers that sequence a page change, slow the drift down when
// the pointer leaves the view, and show the page's text box.
#include <QTimer>

class TMainForm;

class PageTimers {
public:
    explicit PageTimers(TMainForm &form);

    void BeginPageChange();
    void bouncerTimer();
    void bouncer2Timer();
    void decelleratorTimer();
    void texterTimer();

    QTimer bouncer, bouncer2, decellerator, texter;

private:
    TMainForm &m_form;
};
