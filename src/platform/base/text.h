#pragma once
// Disc text is Windows-1252 bytes; it becomes Unicode only where it is shown.
#include <QByteArray>
#include <QString>

QString fromCp1252(const QByteArray &bytes);
QByteArray toCp1252(const QString &text);
// Lower-cases ASCII and the Latin letters of Windows-1252, byte for byte.
char foldCp1252(char c);
// Whole-text comparison ignoring letter case.
bool equalsIgnoreCase(const QByteArray &a, const QByteArray &b);
