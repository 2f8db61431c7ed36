/*
 * Puts a filter in front of Qt's current message handler and forwards the rest to it; installed
 * twice, it would forward to itself.
 */
#include "platform/base/qtmessages.h"

#include <QString>
#include <QtGlobal>

namespace {
QtMessageHandler g_qtHandler = nullptr;

void quietRuntimeDir(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR"))) return;
    g_qtHandler(type, context, message);
}
} // namespace

void QuietRuntimeFolderMessage()
{
    g_qtHandler = qInstallMessageHandler(quietRuntimeDir);
}
