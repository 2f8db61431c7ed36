#pragma once
// The desktop shell with nothing started: each program it would start (with
// its arguments and working directory) and each opener argument is recorded,
// and a runner is installed when the test names it. The test decides when
// and how each opener ends.
#include "platform/desktop/shell.h"

#include <QHash>
#include <QStringList>
#include <functional>

class DesktopShellRecorder : public DesktopShell {
public:
    struct Start {
        QString program;
        QStringList arguments;
        QString workingDirectory;
    };
    QList<Start> started;
    QStringList opened;
    QList<std::function<void(bool)>> pending;
    QHash<QString, QString> runners; // name -> path; a name not here is not installed
    QStringList questions;           // "image: file" for each askToRun
    bool answer = true;              // what askToRun answers

protected:
    void startOpener(const QString &argument, std::function<void(bool)> ended) override
    {
        opened << argument;
        pending << std::move(ended);
    }
    bool startProgram(const QString &program, const QStringList &arguments,
                      const QString &workingDirectory) override
    {
        started.append({program, arguments, workingDirectory});
        return true;
    }
    QString findRunner(const QString &name) const override { return runners.value(name); }
    bool askToRun(const QString &imageName, const QString &fileName) override
    {
        questions << imageName + QStringLiteral(": ") + fileName;
        return answer;
    }
};
