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
// Forget every cached folder listing (tests that rebuild a fixture disc).
void clearCache();
} // namespace DiscPath
