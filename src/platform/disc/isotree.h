#pragma once
// The ISO 9660 file tree of a data track (isotreereader reads it through
// libisofs), kept as plain values, so that nothing of libisofs outlives the
// reading. Each node has its shown name (Joliet when the disc has Joliet, unless Joliet cut a
// longer Rock Ridge name; else Rock Ridge; else the ISO 9660 name) and the
// other names it may be looked up by (Rock Ridge or Joliet, then the 8.3
// name), all without ";1" and a trailing dot; the ISO 9660 name, which DOS
// reads, is also kept apart. Files keep the sectors they lie in; whether a
// file may be run comes from Rock Ridge.

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

struct IsoExtent {
    quint32 lba = 0;
    quint32 bytes = 0;
};

struct IsoTreeNode {
    QString name;
    QStringList aliases;
    QString plainName; // the ISO 9660 name, as DOS reads the disc; empty if unknown
    bool isDir = false;
    bool executable = false;
    qint64 size = 0;
    QList<IsoExtent> extents;
    QList<int> children; // indices into IsoTree::nodes
    int parent = 0;
};

struct IsoTree {
    std::vector<IsoTreeNode> nodes; // nodes[0] is the root folder
    QString volumeLabel;
    // Folder records left out because they name a folder already read
    // (ISO 9660 has no folder hard links): the second and later records that
    // name one folder's extent, in the tree kept.
    int repeatedFolders = 0;
};

// A name as looked up: without ";<digits>" versions and trailing dots (a name
// they would leave empty stays as it is).
QString CleanIsoName(const QString &name);
