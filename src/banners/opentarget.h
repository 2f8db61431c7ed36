#pragma once
// The one way the front-end opens a web address or starts a disc program.
#include "data/targets.h"

#include <QByteArray>

// Does what OpenTargetKind says of the text: nothing, open the web address
// through the desktop, or run the disc program. Nothing is reported.
void OpenTarget(const QByteArray &text);
