/*
 * Classifies a target by its exact leading characters, and builds a disc program's path by
 * decoding the text from code page 1252.
 */
#include "data/targets.h"

#include "platform/base/text.h"

TargetKind OpenTargetKind(const QByteArray &text)
{
    if (text.isEmpty()) return TargetKind::Nothing;
    const bool address = text.size() >= 7 &&
                         ((text[0] == 'h' && text.mid(4, 3) == "://") || text.startsWith("ftp:/"));
    return address ? TargetKind::Address : TargetKind::DiscProgram;
}

QString DiscProgramFile(const QByteArray &text)
{
    return QStringLiteral("Exes/") + fromCp1252(text);
}
