/*
 * Each function formats its text and throws it as a QraxError; invalid integer text is decoded
 * from Windows-1252 first.
 */
#include "platform/base/errors.h"

#include "platform/base/text.h"

void raiseCannotOpen(const QString &path)
{
    throw QraxError(QStringLiteral("Cannot open file %1").arg(path));
}

void raiseListIndex(int index)
{
    throw QraxError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

void raiseInvalidInteger(const QByteArray &text)
{
    throw QraxError(QStringLiteral("'%1' is not a valid integer value").arg(fromCp1252(text)));
}
