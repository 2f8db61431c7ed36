#include "platform/desktop/errorreporter.h"

#include "platform/base/errors.h"

#include <QMessageBox>
#include <cstdio>

namespace {
class MessageBoxReporter : public ErrorReporter {
public:
    void show(const QString &text) override
    {
        // End-to-end tests read the text of each box here: a message box
        // under X gives no other way to its text.
        if (qEnvironmentVariableIsSet("QRAX_ECHO_ERRORS")) {
            std::fprintf(stderr, "error box: %s\n", text.toUtf8().constData());
            std::fflush(stderr);
        }
        QMessageBox box(QMessageBox::Critical, QString::fromLatin1(kApplicationTitle), text,
                        QMessageBox::Ok);
        // Above the splash, which stays on top while the disc loads.
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
        box.exec();
    }
};

MessageBoxReporter g_messageBox;
ErrorReporter *g_reporter = &g_messageBox;
} // namespace

QString errorBoxText(const QString &message)
{
    if (!message.isEmpty() && message.back() > QLatin1Char('.')) return message + QLatin1Char('.');
    return message;
}

void ReportError(const QString &message)
{
    g_reporter->show(errorBoxText(message));
}

ErrorReporter *SetErrorReporter(ErrorReporter *reporter)
{
    ErrorReporter *old = g_reporter;
    g_reporter = reporter ? reporter : &g_messageBox;
    return old;
}

bool RunGuarded(const std::function<void()> &handler)
{
    try {
        handler();
        return true;
    } catch (const QraxError &e) {
        ReportError(e.message());
    } catch (const std::exception &e) {
        ReportError(QString::fromLocal8Bit(e.what()));
    }
    return false;
}
