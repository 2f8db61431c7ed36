#pragma once
// The disc every reader reads, and disc file names. A disc name is relative to
// the disc's top, in any letter case, with "\" or "/" between folders; a name
// that begins with "/" is a file of this machine (a settings file outside the
// disc). The disc is the working directory until another is set: a folder
// that stays where it is, or a disc image read in place.
//
// The machine-path helpers at the end find real files on this machine: an
// exact match first, otherwise a case-insensitive match per component (folder
// listings cached).
#include "platform/disc/discfilesystem.h"

#include <QString>
#include <memory>

namespace DiscPath {
// Sets the disc; null makes the working directory the disc again.
void setDisc(std::shared_ptr<const DiscFileSystem> disc);
// The disc a command line names: a folder becomes the working directory (and
// the disc), a regular file is opened as a disc image. Returns an empty
// string, or one line saying why it cannot be used (without the program's
// name): the system's reason for a folder that cannot be entered, the
// image reader's refusal for a file.
QString useDisc(const QString &path);
const DiscFileSystem &disc();
// While one lives, the readers on its thread read `disc` instead of the
// program's disc (a disc's cover drawn on a worker thread); the program's
// disc and other threads are left as they are.
class ThreadDisc {
public:
    explicit ThreadDisc(std::shared_ptr<const DiscFileSystem> disc);
    ~ThreadDisc();
    ThreadDisc(const ThreadDisc &) = delete;
    ThreadDisc &operator=(const ThreadDisc &) = delete;

private:
    std::shared_ptr<const DiscFileSystem> m_before;
};
// True when the disc is an image, not a folder.
bool onImage();

// A file or folder of the disc; none when missing.
std::optional<DiscEntry> stat(const QString &name);
// True when the name is a regular file of the disc: a FIFO, folder, device,
// socket or dangling link counts as missing, so that no read can block.
bool fileExists(const QString &name);
bool folderExists(const QString &name);
// The file opened for reading (random access); null when it is not a file.
std::unique_ptr<QIODevice> open(const QString &name);
// The name as the disc spells it (its real letter case), as far as it is
// found; the rest as written.
QString shownName(const QString &name);
// The file's own path on this machine (a folder disc's file); empty on an
// image or when it is not a regular file. Safe on any thread while the disc
// in use stays the same.
QString localFile(const QString &name);

// True when a relative name leads above the disc's top ("Exes/../../x"):
// such a name is no file of the disc. A ".." that stays inside counts as
// inside.
bool stepsOut(const QString &name);

// The real path of a machine name; for a missing file, the best partial
// match with the rest appended as written (so it does not exist either).
QString resolve(const QString &name);
// True when a real path is a regular file, following links.
bool isRegularFile(const QString &realPath);
// Forget every cached folder listing (tests that rebuild a fixture disc).
void clearCache();
} // namespace DiscPath
