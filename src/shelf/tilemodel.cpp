/*
 * Holds the shelf's tiles sorted by their discs' order, so they may be added in any sequence and
 * still land in place. A disc of another kind leaves only a count, announced by signal. The filter
 * reads label and name back through the model's own roles and decides row by row what stays in
 * sight.
 */
#include "shelf/tilemodel.h"

#include <algorithm>

void TileModel::clear()
{
    beginResetModel();
    m_rows.clear();
    m_notDiscs = 0;
    endResetModel();
    emit notDiscsChanged(0);
}

void TileModel::add(int order, const ShelfTile &tile)
{
    if (tile.kind == ShelfTile::Kind::NotADisc) {
        emit notDiscsChanged(++m_notDiscs);
        return;
    }
    // Finds the first row whose order is not smaller: with orders 0, 2 and 5 held, a tile of order
    // 3 goes in at row 2.
    const auto at = std::lower_bound(m_rows.begin(), m_rows.end(), order,
                                     [](const Row &row, int o) { return row.order < o; });
    const int row = int(at - m_rows.begin());
    beginInsertRows({}, row, row);
    m_rows.insert(at, Row{order, tile});
    endInsertRows();
}

int TileModel::rowOf(const QString &path) const
{
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].tile.disc.path == path) return int(i);
    return -1;
}

int TileModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: only the invisible root has rows, a tile has none.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant TileModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_rows.size())) return {};
    const ShelfTile &tile = m_rows[size_t(index.row())].tile;
    switch (role) {
    case Qt::DisplayRole:
    case LabelRole: return tile.label;
    case NameRole: return tile.disc.name;
    case PathRole: return tile.disc.path;
    case PictureRole: return tile.picture;
    case Qt::ToolTipRole: return tile.disc.path;
    default: return {};
    }
}

void TileFilter::setText(const QString &text)
{
    m_text = text;
    // Has the rows judged again, so the new text must already be in place.
    invalidateRowsFilter();
}

bool TileFilter::filterAcceptsRow(int row, const QModelIndex &parent) const
{
    if (m_text.isEmpty()) return true;
    const QModelIndex index = sourceModel()->index(row, 0, parent);
    for (const int role : {TileModel::LabelRole, TileModel::NameRole})
        if (index.data(role).toString().contains(m_text, Qt::CaseInsensitive)) return true;
    return false;
}

QString NotDiscsLine(int count)
{
    if (count == 0) return {};
    if (count == 1) return QStringLiteral("1 image here is not a disc of this kind");
    return QStringLiteral("%1 images here are not discs of this kind").arg(count);
}
