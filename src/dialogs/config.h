/*
 * Declares a dialog widget that keeps the WindowSet pointer it is given.
 */
#pragma once
// The settings dialog.
#include <QWidget>

class WindowSet;

class Tconfig : public QWidget {
    Q_OBJECT
public:
    explicit Tconfig(WindowSet *windows);

private:
    WindowSet *m_windows;
};
