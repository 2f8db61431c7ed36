#pragma once
// Names for the folders this machine keeps for a disc (its copies, its DOS
// drive C:, its disc drive): safe as one folder name, and apart for two
// discs of one label.
#include <QString>

// A folder name made of a label: letters, digits and "_.+-" kept, anything
// else "_", and "disc" in front of an empty name or one that would be hidden.
QString SafeFolderName(const QString &label);

// The name of a folder disc, as an image's imageId() names an image: the
// folder's own name made safe, "-" and a hash of the path as given (12 hex
// digits), so that two folders of one name stay apart.
QString FolderDiscId(const QString &folder);
