#pragma once
// Disc file names: relative to the working directory, any letter case, "\" or
// "/" between folders. resolve() finds the real file: an exact match first,
// otherwise a case-insensitive match per component (folder listings cached).
#include <QString>

namespace DiscPath {
// The real path of a disc name; for a missing file, the best partial match
// with the rest appended as written (so it does not exist either).
QString resolve(const QString &name);
// True when the name resolves to an existing regular file.
bool fileExists(const QString &name);
// True when a real path is a regular file, following links. Every reader of
// disc files asks this before opening: a FIFO, folder, device, socket or
// dangling link counts as missing, so that no read can block.
bool isRegularFile(const QString &realPath);
// The real path of a disc name when it is a regular file, else empty.
QString openable(const QString &name);
// Forget every cached folder listing (tests that rebuild a fixture disc).
void clearCache();
} // namespace DiscPath
