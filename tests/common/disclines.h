#pragma once
// The lines of a disc's control files as the tests write them.
#include <QByteArray>
#include <QList>
#include <QMap>

using Lines = QList<QByteArray>;

// The lines joined by CR LF, with a final CR LF, as the disc's files are.
inline QByteArray crlfText(const Lines &lines)
{
    QByteArray text;
    for (const QByteArray &line : lines)
        text += line + "\r\n";
    return text;
}

// A feature file with all eleven valued keys ("*NONE" unless given), then
// the extra lines (flags and text blocks).
inline Lines featureFile(const QByteArray &title, const QMap<QByteArray, QByteArray> &values = {},
                         const Lines &extra = {})
{
    static const char *const keys[] = {
        "*FeatureImage", "*FeatureMovie", "*FeatureURL",         "*Demo Path",   "*Patches Path",
        "*Tools Path",   "*MapsGif",      "*InterviewMoviePath", "*StrategyGif", "*AVMoviePath"};
    Lines lines{"*FeatureTitle", title};
    for (const char *key : keys)
        lines << key << values.value(key, "*NONE");
    return lines + extra;
}

// Entry n of a banner file: its key, picture and target lines.
inline Lines bannerEntry(int n)
{
    const QByteArray num = QByteArray::number(n);
    return {"*" + num, "pic" + num + ".gif", "target" + num};
}
