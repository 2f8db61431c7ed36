#pragma once
// An error reporter that records the boxes it is asked to show, installed
// while it lives.
#include "platform/desktop/errorreporter.h"

#include <QStringList>

class RecordingReporter : public ErrorReporter {
public:
    RecordingReporter() : m_old(SetErrorReporter(this)) {}
    ~RecordingReporter() override { SetErrorReporter(m_old); }
    void show(const QString &text) override { messages << text; }
    QStringList messages;

private:
    ErrorReporter *m_old;
};
