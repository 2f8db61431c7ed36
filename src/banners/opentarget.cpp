#include "banners/opentarget.h"

#include "platform/base/text.h"
#include "platform/desktop/shell.h"

void OpenTarget(const QByteArray &text)
{
    // The whole text goes on, however long it is.
    switch (OpenTargetKind(text)) {
    case TargetKind::Nothing: return;
    case TargetKind::Address: CurrentShell().openAddress(fromCp1252(text)); return;
    case TargetKind::DiscProgram: CurrentShell().runFile(DiscProgramFile(text)); return;
    }
}
