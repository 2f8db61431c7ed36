#pragma once
// What the checker finds: one record per problem, printed the way compilers
// print theirs, and the sink the passes report into.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <optional>

struct Finding {
    enum Severity { Note, Warning, Error };
    QString file; // as found on the disc (or as named when missing)
    int line = 0; // 1-based; 0 when the finding is about the whole file
    Severity severity = Error;
    QString message;

    // "file:line: severity: message", the form compilers use.
    QString text() const;
};

// The findings of one run, in the order they were made. While the checks
// follow the front-end's start-up, the first error is also kept as the place
// where start-up stops.
class Findings {
public:
    void report(Finding::Severity severity, const QString &file, int line, const QString &message);
    void error(const QString &file, int line, const QString &message);
    void warning(const QString &file, int line, const QString &message);
    void note(const QString &file, int line, const QString &message);

    // Whether the checks being made are those of start-up.
    void setInStartup(bool inStartup) { m_inStartup = inStartup; }
    // Start-up stops at `finding` (which is not listed as a finding).
    void stopStartup(const Finding &finding) { m_startupStop = finding; }
    const std::optional<Finding> &startupStop() const { return m_startupStop; }

    const QList<Finding> &all() const { return m_findings; }
    int count(Finding::Severity severity) const;

    // A disc program a target runs (its name as found on the disc) and what
    // kind of program it is ("DOS program", ...), for the listing.
    void program(const QString &name, const QString &kind) { m_programs.insert(name, kind); }
    const QMap<QString, QString> &programs() const { return m_programs; }

private:
    QList<Finding> m_findings;
    QMap<QString, QString> m_programs;
    std::optional<Finding> m_startupStop;
    bool m_inStartup = true;
};

// A disc name as it is found on the disc (folders and file in their real
// letter case), or as named where nothing is found.
QString shown(const QString &name);
// Disc text in quotes for a message, shortened when long.
QString q(const QByteArray &text);
