// SPDX-License-Identifier: GPL-2.0-or-later
// The disc's nodes as the mount shows them, listed as they are looked into.
#include "platform/disc/fuse/disctree.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

// Turns a disc's file system into numbered nodes, made as folders are looked into. A node's number
// is its index in m_nodes plus one, and nodes are only appended, so a number stays valid for the
// tree's life. child(), children() and findFolder() fill a folder through list() first; node(),
// mountPath() and open() use what is already known. The deque keeps references to nodes valid
// while list() appends. The disc is held by reference and must outlive the tree.
DiscTree::DiscTree(const DiscFileSystem &disc, const QString &label, const QString &folderRoot)
    : m_disc(disc), m_label(label.toUtf8() + '\n')
{
    if (!folderRoot.isEmpty()) {
        m_folderRoot = QFileInfo(folderRoot).canonicalFilePath();
        // The closing slash makes the prefix test in leadsOut() end at a folder's border; without
        // it /a/disc would also match /a/disc2/x.
        if (!m_folderRoot.endsWith(QLatin1Char('/'))) m_folderRoot += QLatin1Char('/');
    }
    Node top;
    top.isDir = true;
    m_nodes.push_back(std::move(top));
}

const DiscTree::Node *DiscTree::node(quint64 ino) const
{
    // 0, which stands for "none" in the other methods, gives null here too.
    return ino >= kTop && ino <= m_nodes.size() ? &m_nodes[ino - 1] : nullptr;
}

quint64 DiscTree::child(quint64 folder, const QByteArray &name)
{
    if (!node(folder) || !node(folder)->isDir) return 0;
    list(folder);
    return m_nodes[folder - 1].byName.value(name, 0);
}

const std::vector<quint64> &DiscTree::children(quint64 folder)
{
    static const std::vector<quint64> none;
    if (!node(folder) || !node(folder)->isDir) return none;
    list(folder);
    return m_nodes[folder - 1].children;
}

quint64 DiscTree::findFolder(const QString &discName)
{
    quint64 at = kTop;
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    // Empty parts are dropped, so "", "/" and "." all give the top, and "\a//b/" reads as a, then
    // b.
    for (const QString &part : discName.split(separators, Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".")) continue;
        if (part == QLatin1String("..")) {
            if (at == kTop) return 0; // above the top: not on the disc
            at = m_nodes[at - 1].parent;
            continue;
        }
        quint64 found = child(at, QFile::encodeName(part));
        if (!found) {
            // Files count as matches too. With "Setup" and "SETUP" on the disc, "Setup" was found
            // above, while "setup" fits both here and gives 0.
            for (quint64 c : children(at))
                if (QString::fromUtf8(m_nodes[c - 1].name).compare(part, Qt::CaseInsensitive) ==
                    0) {
                    if (found) return 0; // two that differ in case only: neither is meant
                    found = c;
                }
        }
        if (!found || !m_nodes[found - 1].isDir) return 0;
        at = found;
    }
    return at;
}

QByteArray DiscTree::mountPath(quint64 ino) const
{
    QByteArray path;
    // The top has parent 0, which ends the walk before its empty name is added. For c in a/b the
    // path grows from "c" to "b/c" to "a/b/c".
    for (const Node *n = node(ino); n && n->parent; n = node(n->parent))
        path = path.isEmpty() ? n->name : n->name + '/' + path;
    return path;
}

std::unique_ptr<QIODevice> DiscTree::open(quint64 ino) const
{
    const Node *n = node(ino);
    if (!n || n->isDir) return nullptr;
    if (n->isLabel) {
        auto buffer = std::make_unique<QBuffer>();
        buffer->setData(m_label);
        buffer->open(QIODevice::ReadOnly);
        return buffer;
    }
    return m_disc.open(n->discName);
}

// Names that cannot stand in a folder of the mount, or that the disc would
// read as another name (its separators), are left out, as is a second entry
// of a name already shown.
void DiscTree::list(quint64 folder)
{
    if (m_nodes[folder - 1].listed) return;
    // Set before the disc is asked, so a folder that yields no entries is not listed again.
    m_nodes[folder - 1].listed = true;
    const QString discName = m_nodes[folder - 1].discName;
    const QList<DiscEntry> entries = m_disc.list(discName);
    for (const DiscEntry &entry : entries) {
        if (entry.name.isEmpty() || entry.name == QLatin1String(".") ||
            entry.name == QLatin1String("..") || entry.name.contains(QLatin1Char('/')) ||
            entry.name.contains(QLatin1Char('\\')))
            continue;
        const QByteArray name = QFile::encodeName(entry.name);
        if (name.contains('\0') || m_nodes[folder - 1].byName.contains(name)) continue;
        const QString childName =
            discName.isEmpty() ? entry.name : discName + QLatin1Char('/') + entry.name;
        if (leadsOut(childName)) continue;
        Node child;
        child.name = name;
        child.discName = childName;
        child.parent = folder;
        child.isDir = entry.isDir;
        child.executable = entry.executable;
        child.size = entry.isDir ? 0 : entry.size;
        // The number the node gets from the push_back() below: with 4 nodes stored it is 5, at
        // index 4.
        const quint64 ino = m_nodes.size() + 1;
        m_nodes.push_back(std::move(child));
        m_nodes[folder - 1].children.push_back(ino);
        m_nodes[folder - 1].byName.insert(name, ino);
    }
    if (folder == kTop && !m_nodes[0].byName.contains(kLabelFile)) {
        Node label;
        label.name = kLabelFile;
        label.parent = kTop;
        label.isLabel = true;
        label.size = m_label.size();
        const quint64 ino = m_nodes.size() + 1;
        m_nodes.push_back(std::move(label));
        m_nodes[0].children.push_back(ino);
        m_nodes[0].byName.insert(kLabelFile, ino);
    }
}

bool DiscTree::leadsOut(const QString &discName) const
{
    if (m_folderRoot.isEmpty()) return false;
    // canonicalFilePath() resolves links and is empty for a path that does not exist, so a
    // dangling link is left out as well. With the root /d/, a link to /etc is hidden and one to
    // /d/y is shown; one to /d itself resolves without the slash and is hidden.
    const QString real = QFileInfo(m_folderRoot + discName).canonicalFilePath();
    return !real.startsWith(m_folderRoot);
}
