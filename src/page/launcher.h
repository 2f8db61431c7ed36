#pragma once
// The launcher window laid over the feature picture of the page.
#include "data/controllist.h"

#include <QLabel>
#include <QWidget>

class WindowSet;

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
