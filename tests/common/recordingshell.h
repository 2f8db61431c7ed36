#pragma once
// A shell that records what it is asked to open or run, installed while it
// lives.
#include "platform/desktop/shell.h"

#include <QStringList>

class RecordingShell : public Shell {
public:
    RecordingShell() : m_old(SetShell(this)) {}
    ~RecordingShell() override { SetShell(m_old); }
    void openAddress(const QString &address) override { calls << "open " + address; }
    void runFile(const QString &discName) override { calls << "run " + discName; }
    QStringList calls;

private:
    Shell *m_old;
};
