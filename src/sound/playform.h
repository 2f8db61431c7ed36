#pragma once
// The never-shown host of the music's sound device and its single stream slot.
#include <QObject>

class WindowSet;

class Tplayform : public QObject {
    Q_OBJECT
public:
    explicit Tplayform(WindowSet *windows);

private:
    WindowSet *m_windows;
};
