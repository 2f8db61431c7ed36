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
        QStringList environment;
    };
    QList<Start> started;
    // Each step of making the Wine prefix, as "runner arguments..."; each
    // ends at once with wineStepsSucceed and, when it fails, wineOutput.
    QStringList wineSteps;
    bool wineStepsSucceed = true;
    QByteArray wineOutput;
    // A disc served as a folder: what was asked to run on it, and what the
    // serving says ("" when it can serve here, a sentence when it cannot).
    struct Served {
        QString image, folder, label, program;
        QStringList arguments;
        QString workingFolder;
        QStringList wait;
    };
    QList<Served> served;
    QString servingRefusal = QStringLiteral("no FUSE in unit tests");
    QString servedError; // what a served run ends with; empty: it started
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
                      const QString &workingDirectory, const QStringList &environment) override
    {
        started.append({program, arguments, workingDirectory, environment});
        return true;
    }
    void startWineStep(const QString &, const WineStep &step,
                       std::function<void(bool, const QByteArray &)> ended) override
    {
        wineSteps << (QStringList{step.runner} + step.arguments).join(QLatin1Char(' '));
        ended(wineStepsSucceed, wineStepsSucceed ? QByteArray() : wineOutput);
    }
    void runOnServedDisc(const QString &image, const QString &folder, const QString &,
                         const QString &label, const QString &program, const QStringList &arguments,
                         const QString &workingFolder, const QStringList &, const QStringList &wait,
                         std::function<void(const ServedRun &)> ended) override
    {
        served.append({image, folder, label, program, arguments, workingFolder, wait});
        ended({QStringLiteral("/served"), servedError});
    }
    QString servingUnavailable() const override { return servingRefusal; }
    QString findRunner(const QString &name) const override { return runners.value(name); }
    bool askToRun(const QString &imageName, const QString &fileName) override
    {
        questions << imageName + QStringLiteral(": ") + fileName;
        return answer;
    }
};
