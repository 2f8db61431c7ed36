#pragma once
// Files of a disc image copied out to this machine, for what can only take a
// path: a program to start, a document for the desktop's opener. Copies go
// below $XDG_CACHE_HOME/qrax/<image id>/ at their path from the disc's top
// (the id names the image's contents), and are reused while they are whole.
#include "platform/disc/discfilesystem.h"

#include <QString>

struct LocalCopy {
    QString path;    // the copied file; empty when it is not on the disc or on failure
    QString discTop; // the folder that stands for the disc's top
    QString error;   // one sentence naming the folder, when the copy failed
};

// A folder name made of a label: letters, digits and "_.+-" kept, anything
// else "_", and "disc" in front of an empty name or one that would be hidden.
QString SafeFolderName(const QString &label);

// $XDG_CACHE_HOME/qrax, or ~/.cache/qrax.
QString ImageCacheRoot();

// The copy of the disc file `name` below cacheRoot/<image id>/. A file in a
// folder under "Exes/" brings that whole folder (the one directly below
// "Exes/"), since a program needs what lies beside it; any other file comes
// alone. Files with a run bit on the image get one on the copy. A copy is
// made in a scratch folder beside its place and moved there whole, then a
// manifest of it (each file's size and SHA-256) is written beside it. A copy
// is reused only while its manifest holds: one cut short, changed or partly
// removed since is made again. Before a copy is made, the scratch folders of
// copies whose process has ended (killed while copying) are removed.
LocalCopy CopyOutOfImage(const DiscFileSystem &disc, const QString &name, const QString &cacheRoot);
