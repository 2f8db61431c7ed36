#pragma once
// The credits window and the music credits window.
#include <QLabel>
#include <QWidget>

class WindowSet;

class Tcredits : public QWidget {
    Q_OBJECT
public:
    explicit Tcredits(WindowSet *windows);
    void FormCreate();

    QLabel *Image3 = nullptr; // secret credits picture, hidden at start
    QLabel *cimage = nullptr; // the credits picture

private:
    WindowSet *m_windows;
};

class Ttom : public QWidget {
    Q_OBJECT
public:
    explicit Ttom(WindowSet *windows);

    QLabel *Image1 = nullptr;

private:
    WindowSet *m_windows;
};
