#pragma once
// A copy out of a disc image made on a thread of its own, so that the
// windows go on drawing meanwhile. When it takes longer than a moment, a
// small window over the active one shows the file and how far the copy has
// come, with "Cancel".
#include "platform/disc/copyprogress.h"
#include "platform/disc/imagecopyplan.h"

#include <functional>

// How long a copy runs before its window shows.
constexpr int kCopyWindowDelayMs = 500;

// Runs work on a thread of its own and waits for it in an event loop: input
// waits until the window shows; the window is modal. Cancel asks the work
// to stop through its progress.
LocalCopy CopyWithWindow(const std::function<LocalCopy(CopyProgress &)> &work);
