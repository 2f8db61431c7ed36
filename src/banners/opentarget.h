#pragma once
// The one way the front-end opens a web address or starts a disc program.
#include <QByteArray>

// Empty: nothing. Shorter than 7 characters: runs "Exes/" + text. A web
// address beginning "h" with "://" as characters 5-7 (http://...), or one
// beginning "ftp:/", is opened as given. Anything else runs "Exes/" + text.
// All comparisons are exact, letter case included. Nothing is reported.
void OpenTarget(const QByteArray &text);
