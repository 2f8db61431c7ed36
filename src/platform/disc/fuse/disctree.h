#pragma once
// The disc as the mount shows it: a node for each file and folder, numbered
// from 1 (the top) as the FUSE inodes are, each folder listed from the disc
// the first time it is looked into and kept (a disc never changes). Names
// are the disc's shown names, in the system's bytes. The top also holds
// .windows-label, the label as Wine reads a drive's, unless the disc has a
// file of that name itself.
#include "platform/disc/discfilesystem.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <deque>
#include <memory>
#include <vector>

class DiscTree {
public:
    struct Node {
        QByteArray name;  // empty for the top
        QString discName; // its disc name from the top, "/" between folders
        quint64 parent = 0;
        bool isDir = false;
        bool executable = false;
        bool isLabel = false; // .windows-label, which is not on the disc
        qint64 size = 0;
        bool listed = false;           // its children are known
        std::vector<quint64> children; // in the disc's order
        QHash<QByteArray, quint64> byName;
    };

    static constexpr quint64 kTop = 1;
    static constexpr const char *kLabelFile = ".windows-label";

    // folderRoot: on a folder disc, its folder, so that no name whose real
    // path leads out of it (a link to elsewhere) is shown; empty on an image.
    DiscTree(const DiscFileSystem &disc, const QString &label, const QString &folderRoot);

    // Null for a number no node has.
    const Node *node(quint64 ino) const;
    // The child of a folder by its exact name; 0 when there is none.
    quint64 child(quint64 folder, const QByteArray &name);
    // A folder's children, listed from the disc on the first call.
    const std::vector<quint64> &children(quint64 folder);
    // The folder a disc name names: each part the exact name, else the
    // only one ignoring case; 0 when it is no folder of the disc.
    quint64 findFolder(const QString &discName);
    // The node's path below the mount's folder ("" for the top).
    QByteArray mountPath(quint64 ino) const;
    // The file's bytes, for reading at random; null for a folder or when the
    // disc cannot open it.
    std::unique_ptr<QIODevice> open(quint64 ino) const;
    // How many nodes are known so far.
    quint64 count() const { return m_nodes.size(); }

private:
    void list(quint64 folder);
    bool leadsOut(const QString &discName) const;

    const DiscFileSystem &m_disc;
    QByteArray m_label;
    QString m_folderRoot; // canonical, "/" at its end; empty on an image
    std::deque<Node> m_nodes;
};
