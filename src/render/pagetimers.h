#pragma once
// The interval timers that sequence a page change, slow the drift down when
// the pointer leaves the view, and show the page's text box.
#include <QTimer>

class TMainForm;

class PageTimers {
public:
    explicit PageTimers(TMainForm &form);

    // Slides an open page out, or arms bouncer2 to slide the next one in
    // once no page is on screen.
    void BeginPageChange();
    // The page goes (an entry chosen in the tab strip, or a dismissal): its
    // video closes, the page change begins and its text counts as not loaded.
    void closePage();
    // A press beside the page or on its video: closePage, the page's text is
    // hidden and cleared, and the sprites fly back.
    void dismissPage();
    void bouncerTimer();
    void bouncer2Timer();
    void decelleratorTimer();
    void texterTimer();

    // bouncer: opens the page of a tab strip entry once the old page is gone;
    // bouncer2: the same for a sprite's page; decellerator: slows the drift
    // while the pointer is off the view; texter: shows the page's text box.
    QTimer bouncer, bouncer2, decellerator, texter;

private:
    TMainForm &m_form;
};
