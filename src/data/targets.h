#pragma once
// What a target of a banner, a launch list or a feature's web page names: a
// web address, or a program on the disc under "Exes/".
#include <QByteArray>
#include <QString>

// Empty: nothing. A text of 7 characters or more that begins "h" with "://"
// as characters 5-7 (http://...), or begins "ftp:/", is a web address, opened
// as given. Anything else runs "Exes/" + text. All comparisons are exact,
// letter case included.
enum class TargetKind { Nothing, Address, DiscProgram };
TargetKind OpenTargetKind(const QByteArray &text);

// The disc file a DiscProgram target runs: "Exes/" + text.
QString DiscProgramFile(const QByteArray &text);
