#include "platform/disc/isotreemerge.h"

#include <QHash>
#include <algorithm>

namespace {
// Joliet names are cut at 64 UCS-2 characters.
constexpr int kJolietNameLength = 64;

// What a node is whichever tree it was read from: a file by its sectors and
// size, a folder by the fingerprints of all it holds.
std::vector<quint64> fingerprints(const IsoTree &tree)
{
    std::vector<quint64> prints(tree.nodes.size());
    // Children always follow their folder, so the last node is done first.
    for (size_t i = tree.nodes.size(); i-- > 0;) {
        const IsoTreeNode &n = tree.nodes[i];
        if (!n.isDir) {
            const quint32 lba = n.extents.isEmpty() ? 0 : n.extents[0].lba;
            prints[i] = qHashMulti(1, lba, n.size);
            continue;
        }
        std::vector<quint64> held;
        for (int c : n.children)
            held.push_back(prints[size_t(c)]);
        std::sort(held.begin(), held.end());
        prints[i] = qHashRange(held.begin(), held.end(), 2);
    }
    return prints;
}

// Nodes that match one key, handed out from the front; those already paired
// under another key are passed over.
class Candidates {
public:
    void add(int node) { m_nodes.append(node); }
    int take(std::vector<bool> &taken)
    {
        while (m_next < m_nodes.size() && taken[size_t(m_nodes[m_next])])
            ++m_next;
        if (m_next == m_nodes.size()) return -1;
        const int node = m_nodes[m_next++];
        taken[size_t(node)] = true;
        return node;
    }

private:
    QList<int> m_nodes;
    qsizetype m_next = 0;
};

template <typename Key>
int takeFrom(QHash<Key, Candidates> &index, const Key &key, std::vector<bool> &taken)
{
    const auto it = index.find(key);
    return it == index.end() ? -1 : it->take(taken);
}

// The children of folder o of other that are the children of folder p of
// primary: by fingerprint and name (ignoring case), then what is left by
// fingerprint alone, then by name alone. Hashed, so that a folder of many
// entries whose names differ between the trees costs no more than one whose
// names agree. `taken` marks the nodes of other already paired.
std::vector<std::pair<int, int>> pairChildren(const IsoTree &primary, const IsoTree &other, int p,
                                              int o, const std::vector<quint64> &ours,
                                              const std::vector<quint64> &theirs,
                                              std::vector<bool> &taken)
{
    const auto nameOf = [](const IsoTree &tree, int node) {
        return tree.nodes[size_t(node)].name.toCaseFolded();
    };
    QHash<std::pair<quint64, QString>, Candidates> byBoth;
    QHash<quint64, Candidates> byPrint;
    QHash<QString, Candidates> byName;
    for (int c : other.nodes[size_t(o)].children) {
        const QString name = nameOf(other, c);
        byBoth[{theirs[size_t(c)], name}].add(c);
        byPrint[theirs[size_t(c)]].add(c);
        byName[name].add(c);
    }
    std::vector<std::pair<int, int>> pairs;
    QList<int> unpaired, nameless;
    for (int pc : primary.nodes[size_t(p)].children) {
        const int oc = takeFrom(byBoth, {ours[size_t(pc)], nameOf(primary, pc)}, taken);
        if (oc < 0)
            unpaired.append(pc);
        else
            pairs.emplace_back(pc, oc);
    }
    for (int pc : unpaired) {
        const int oc = takeFrom(byPrint, ours[size_t(pc)], taken);
        if (oc < 0)
            nameless.append(pc);
        else
            pairs.emplace_back(pc, oc);
    }
    for (int pc : nameless) {
        const int oc = takeFrom(byName, nameOf(primary, pc), taken);
        if (oc >= 0) pairs.emplace_back(pc, oc);
    }
    return pairs;
}

// Gives a node of the Joliet tree the name of the same node in another tree:
// the Rock Ridge name is shown in place of a Joliet name cut at Joliet's
// length, otherwise the other name is one more to look the node up by.
void addName(IsoTreeNode &node, const QString &name, bool rockRidge)
{
    if (name == node.name || node.aliases.contains(name)) return;
    if (rockRidge && node.name.size() >= kJolietNameLength && name.size() > node.name.size()) {
        node.aliases.prepend(node.name);
        node.name = name;
        return;
    }
    node.aliases.append(name);
}

} // namespace

void MergeIsoTree(IsoTree &primary, const IsoTree &other, bool rockRidge)
{
    const std::vector<quint64> ours = fingerprints(primary), theirs = fingerprints(other);
    std::vector<bool> taken(other.nodes.size(), false);
    std::vector<std::pair<int, int>> work{{0, 0}};
    while (!work.empty()) {
        const auto [p, o] = work.back();
        work.pop_back();
        for (const auto &[pc, oc] : pairChildren(primary, other, p, o, ours, theirs, taken)) {
            IsoTreeNode &node = primary.nodes[size_t(pc)];
            const IsoTreeNode &from = other.nodes[size_t(oc)];
            if (node.isDir != from.isDir) continue;
            addName(node, from.name, rockRidge);
            if (rockRidge)
                node.executable = from.executable;
            else
                node.plainName = from.name;
            if (node.isDir) work.emplace_back(pc, oc);
        }
    }
}
