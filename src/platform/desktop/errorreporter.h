#pragma once
// Shows an error to the user: one message box per error, the application
// title as caption and an error icon. Tests install a recording reporter.
#include <QString>
#include <functional>

inline constexpr const char *kApplicationTitle = "QRAX: The Disc 2.99";

class ErrorReporter {
public:
    virtual ~ErrorReporter() = default;
    virtual void show(const QString &text) = 0;
};

// The text as shown: a full stop is appended when the last character sorts
// after ".".
QString errorBoxText(const QString &message);

// Reports through the installed reporter (the message box by default).
void ReportError(const QString &message);
// Installs a reporter; nullptr restores the message box. Returns the old one.
ErrorReporter *SetErrorReporter(ErrorReporter *reporter);

// Runs a handler; a QraxError (or any std::exception) it raises is reported
// and the caller goes on. Returns false when the handler raised.
bool RunGuarded(const std::function<void()> &handler);
