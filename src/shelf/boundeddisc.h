#pragma once
// A stranger's disc read within bounds: what its files may cost a reader
// that only needs a few of them (a disc's cover). Each file opened through
// it may be at most kMaxFileBytes long (a longer one is taken for missing),
// all reads together at most the budget's bytes, and none once the budget's
// time is up: a read past either fails, as a damaged image's does.
#include "platform/disc/discfilesystem.h"

#include <QDeadlineTimer>
#include <memory>

// Far above any file a cover reads (a 640x480 bitmap is 1.2 MB).
inline constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;

struct ReadBudget {
    qint64 bytesLeft = 64 * 1024 * 1024;
    QDeadlineTimer deadline{QDeadlineTimer::Forever};
    // Set once a read was refused for the budget.
    bool spent = false;
};

// `disc` read within `budget`, which must outlive what is opened through it
// (one thread reads it).
std::shared_ptr<const DiscFileSystem> BoundedDisc(std::shared_ptr<const DiscFileSystem> disc,
                                                  ReadBudget &budget);
