#pragma once
// The shelf's tiles as a list for its view: a tile joins the list once it is
// ready, at the place of its disc in the order found; what is no disc of
// this kind is only counted. A filter keeps the tiles whose label or file
// name holds a text, ignoring letter case.
#include "shelf/tile.h"

#include <QAbstractListModel>
#include <QSortFilterProxyModel>
#include <vector>

class TileModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        LabelRole = Qt::UserRole + 1,
        NameRole,
        PathRole,
        // The picture (QImage; null for a plain tile).
        PictureRole,
    };

    // Empties the shelf for a new set of discs.
    void clear();
    // A disc's tile is ready; `order` is its place among the discs found.
    void add(int order, const ShelfTile &tile);
    // How many of the discs found are no discs of this kind.
    int notDiscs() const { return m_notDiscs; }
    // The row of a disc (-1 when it has no tile).
    int rowOf(const QString &path) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

signals:
    void notDiscsChanged(int count);

private:
    struct Row {
        int order;
        ShelfTile tile;
    };
    std::vector<Row> m_rows;
    int m_notDiscs = 0;
};

class TileFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    void setText(const QString &text);
    const QString &text() const { return m_text; }

protected:
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override;

private:
    QString m_text;
};

// The line under the tiles: how many images of the folder are no discs of
// this kind (empty when none is).
QString NotDiscsLine(int count);
