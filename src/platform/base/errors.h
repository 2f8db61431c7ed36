#pragma once
// Errors raised by handlers. Every error is a QraxError carrying the text shown
// to the user; the caller's context reports it (see ErrorReporter).
#include <QByteArray>
#include <QString>
#include <stdexcept>

class QraxError : public std::runtime_error {
public:
    explicit QraxError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// "Cannot open file %s" with the path as the caller named it.
[[noreturn]] void raiseCannotOpen(const QString &path);
// "List index out of bounds (%d)".
[[noreturn]] void raiseListIndex(int index);
// "'%s' is not a valid integer value".
[[noreturn]] void raiseInvalidInteger(const QByteArray &text);
