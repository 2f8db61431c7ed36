#pragma once
// Reading a data track's ISO 9660 file tree through libisofs.
#include "platform/disc/isotree.h"
#include "platform/disc/sectorsource.h"

#include <QString>
#include <optional>

// Reads the tree; none, with libisofs's reason in *error, when the track
// holds no file system libisofs can read.
std::optional<IsoTree> ReadIsoTree(const SectorSource &source, QString *error);
