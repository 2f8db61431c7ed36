/*
 * Strips version and dot endings from a name until it stops shrinking.
 */
#include "platform/disc/isotree.h"

#include <QRegularExpression>

QString CleanIsoName(const QString &name)
{
    static const QRegularExpression version(QStringLiteral(";[0-9]*$"));
    QString clean = name;
    // One ending can hide another: "A;1." becomes "A;1", then "A".
    for (qsizetype before = -1; before != clean.size();) {
        before = clean.size();
        clean.remove(version);
        if (clean.endsWith(QLatin1Char('.'))) clean.chop(1);
    }
    return clean.isEmpty() ? name : clean;
}
