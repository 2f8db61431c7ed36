/*
 * Builds folder names for discs: FolderDiscId puts the folder's last name through SafeFolderName,
 * then adds the start of a SHA-256 of the path.
 */
#include "platform/disc/discid.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

QString SafeFolderName(const QString &label)
{
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9_.+-]"));
    QString name = label;
    name.replace(unsafe, QStringLiteral("_"));
    if (name.isEmpty() || name.startsWith(QLatin1Char('.'))) name.prepend(QStringLiteral("disc"));
    return name;
}

QString FolderDiscId(const QString &folder)
{
    // The path is hashed as given, so two spellings of one folder get different names.
    const QByteArray hash =
        QCryptographicHash::hash(QFile::encodeName(folder), QCryptographicHash::Sha256);
    return SafeFolderName(QFileInfo(folder).fileName()) + QLatin1Char('-') +
           QString::fromLatin1(hash.toHex().left(12));
}
