#include "banners/opentarget.h"

#include "platform/shell.h"
#include "platform/text.h"

namespace {
bool isAddress(const QByteArray &text)
{
    if (text.size() < 7) return false;
    if (text[0] == 'h' && text.mid(4, 3) == "://") return true;
    return text.startsWith("ftp:/");
}
} // namespace

void OpenTarget(const QByteArray &text)
{
    if (text.isEmpty()) return;
    // The whole text goes on, however long: no fixed-size buffer here.
    if (isAddress(text))
        CurrentShell().openAddress(fromCp1252(text));
    else
        CurrentShell().runFile(QStringLiteral("Exes/") + fromCp1252(text));
}
