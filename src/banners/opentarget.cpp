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

TargetKind OpenTargetKind(const QByteArray &text)
{
    if (text.isEmpty()) return TargetKind::Nothing;
    return isAddress(text) ? TargetKind::Address : TargetKind::DiscProgram;
}

void OpenTarget(const QByteArray &text)
{
    // The whole text goes on, however long: no fixed-size buffer here.
    switch (OpenTargetKind(text)) {
    case TargetKind::Nothing: return;
    case TargetKind::Address: CurrentShell().openAddress(fromCp1252(text)); return;
    case TargetKind::DiscProgram:
        CurrentShell().runFile(QStringLiteral("Exes/") + fromCp1252(text));
        return;
    }
}
