/*
 * Exposes the core's ChannelTable to Qt views as a flat table of RowCount by ColumnCount text
 * cells, reading and writing the table itself rather than a copy. Row 0 and column 0 are fixed
 * cells: they get the palette's button brush, are enabled but neither selectable nor editable, and
 * setData refuses them, so only the inner cells can change through a view.
 */
#include "editors/ui/channeltablemodel.h"

#include <QApplication>
#include <QPalette>

namespace korvel::ui {

ChannelTableModel::ChannelTableModel(ChannelTable &table, QObject *parent)
    : QAbstractTableModel(parent), m_table(table)
{
}

void ChannelTableModel::reload()
{
    // dataChanged rather than a reset: a reset would lose the grid's cursor.
    emit dataChanged(index(0, 0), index(ChannelTable::RowCount - 1, ChannelTable::ColumnCount - 1));
}

void ChannelTableModel::reloadRow(int row)
{
    emit dataChanged(index(row, 0), index(row, ChannelTable::ColumnCount - 1));
}

int ChannelTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ChannelTable::RowCount;
}

int ChannelTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ChannelTable::ColumnCount;
}

// Display and edit text come from the same table cell; note that cell() takes (column, row), the
// reverse of Qt's (row, column) index order.
QVariant ChannelTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return m_table.cell(index.column(), index.row());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    case Qt::BackgroundRole:
        if (isFixed(index))
            return QApplication::palette().button();
        return {};
    default:
        return {};
    }
}

bool ChannelTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Only the EditRole of an editable cell is written, so no view can overwrite the header row or
    // the number column.
    if (!index.isValid() || role != Qt::EditRole || isFixed(index))
        return false;
    m_table.setCell(index.column(), index.row(), value.toString());
    // Only this one cell is announced; refreshing the whole row after the table check is left to
    // reloadRow.
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

Qt::ItemFlags ChannelTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (isFixed(index))
        return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

} // namespace korvel::ui
