#pragma once
// Running a page's actions, and the launcher window laid over the feature
// picture of the page.
#include "data/controllist.h"

#include <QLabel>
#include <QWidget>

class TMainForm;
class WindowSet;

class Launcher {
public:
    explicit Launcher(TMainForm &form);

    void RunAction(int n);

    ControlList commafy{ControlList::Strict};
    bool LauncherShown = false;
    int LaunchScroll = 0;

private:
    TMainForm &m_form;
};

class Tmaps : public QWidget {
    Q_OBJECT
public:
    explicit Tmaps(WindowSet *windows);
    void FormCreate();

    QLabel *Image1 = nullptr; // background picture
    ControlList ListBox1{ControlList::Strict};
    ControlList ListBox2{ControlList::Strict};

private:
    WindowSet *m_windows;
};
