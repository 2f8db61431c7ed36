#pragma once
// The one way the front-end opens a web address or starts a disc program.
#include <QByteArray>

// Empty: nothing. Shorter than 7 characters: runs "Exes/" + text. A web
// address beginning "h" with "://" as characters 5-7 (http://...), or one
// beginning "ftp:/", is opened as given. Anything else runs "Exes/" + text.
// All comparisons are exact, letter case included. Nothing is reported.
void OpenTarget(const QByteArray &text);

// What OpenTarget does with a text: nothing, open it as a web address, or run
// "Exes/" + text.
enum class TargetKind { Nothing, Address, DiscProgram };
TargetKind OpenTargetKind(const QByteArray &text);
