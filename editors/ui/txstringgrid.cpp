#include "editors/ui/txstringgrid.h"

#include "editors/ui/channeltablemodel.h"

#include <QHeaderView>

#include <algorithm>
#include <array>

namespace korvel::ui {

namespace {

constexpr std::array<int, ChannelTable::ColumnCount> ColumnWidths = {50, 90, 90, 85, 85, 80, 65, 70, 70, 70};

} // namespace

TXStringGrid::TXStringGrid(ChannelTable &table, QWidget *parent)
    : QTableView(parent), m_model(new ChannelTableModel(table, this))
{
    setModel(m_model);
    // Row 0 and column 0 are drawn as fixed cells by the model, so the view's
    // own headers stay hidden.
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(DefaultRowHeight);
    verticalHeader()->setDefaultSectionSize(DefaultRowHeight);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    for (int col = 0; col < ChannelTable::ColumnCount; ++col)
        setColumnWidth(col, ColumnWidths[col]);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setCurrentCell(ChannelTable::ColRx, 1);
}

int TXStringGrid::Col() const
{
    return currentIndex().isValid() ? currentIndex().column() : ChannelTable::ColRx;
}

int TXStringGrid::Row() const
{
    return currentIndex().isValid() ? currentIndex().row() : 1;
}

void TXStringGrid::setCurrentCell(int col, int row)
{
    setCurrentIndex(m_model->index(row, col));
}

void TXStringGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // The header row and the channel number column are fixed: the cursor
    // never rests there (a click or an arrow key into them stays on the
    // nearest channel cell).
    if (current.isValid() && ChannelTableModel::isFixed(current)) {
        setCurrentIndex(m_model->index(std::max(current.row(), 1), std::max(current.column(), 1)));
        return;
    }
    QTableView::currentChanged(current, previous);
}

void TXStringGrid::reload()
{
    m_model->reload();
    viewport()->update();
}

} // namespace korvel::ui
