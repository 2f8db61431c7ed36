#pragma once
// The trees of one disc (Rock Ridge, Joliet, plain ISO 9660) name the same
// files and folders differently; each node is found in the other tree by
// what it is (a file by its sectors and size, a folder by all it holds) and
// by its name.
#include "platform/disc/isotree.h"

// Gives the nodes of primary the names (and, from Rock Ridge, the run bits)
// of the same nodes in other, another tree of the same disc: from Rock Ridge
// (rockRidge), a name shown in place of a Joliet name cut at Joliet's length
// or one more to look the node up by, and the run bits; from the plain tree,
// the ISO 9660 name DOS reads.
void MergeIsoTree(IsoTree &primary, const IsoTree &other, bool rockRidge);
