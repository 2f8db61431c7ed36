/*
 * Collects findings through report(), which error(), warning() and note() call with their own
 * severity, and turns findings and disc text into printable form.
 */
#include "findings.h"

#include "platform/base/text.h"
#include "platform/disc/discpath.h"

#include <algorithm>

QString Finding::text() const
{
    // Indexed by the severity's value, so the order must match the enum: Note is 0, Warning 1,
    // Error 2.
    static const char *const names[] = {"note", "warning", "error"};
    QString where = file;
    if (line > 0) where += QLatin1Char(':') + QString::number(line);
    return where + QStringLiteral(": ") + QLatin1String(names[severity]) + QStringLiteral(": ") +
           message;
}

void Findings::report(Finding::Severity severity, const QString &file, int line,
                      const QString &message)
{
    Finding finding{file, line, severity, message};
    // A stop that is already set is kept, whether it came from an earlier error or from
    // stopStartup().
    if (severity == Finding::Error && m_inStartup && !m_startupStop) m_startupStop = finding;
    m_findings << finding;
}

void Findings::error(const QString &file, int line, const QString &message)
{
    report(Finding::Error, file, line, message);
}

void Findings::warning(const QString &file, int line, const QString &message)
{
    report(Finding::Warning, file, line, message);
}

void Findings::note(const QString &file, int line, const QString &message)
{
    report(Finding::Note, file, line, message);
}

int Findings::count(Finding::Severity severity) const
{
    return static_cast<int>(
        std::count_if(m_findings.begin(), m_findings.end(),
                      [&](const Finding &f) { return f.severity == severity; }));
}

QString shown(const QString &name)
{
    return DiscPath::shownName(name);
}

QString q(const QByteArray &text)
{
    QString shownText = fromCp1252(text);
    // A text of 61 characters becomes 57 plus three dots, 60 in all; the quotes come on top.
    if (shownText.size() > 60) shownText = shownText.left(57) + QStringLiteral("...");
    return QLatin1Char('"') + shownText + QLatin1Char('"');
}
