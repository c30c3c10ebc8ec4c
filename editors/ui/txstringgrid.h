#pragma once
// The channel table grid sg1: 17 rows by 10 columns over the core's
// ChannelTable, with a fixed header row and channel number column. Cell
// editors are attached per column by the channel table editor.

#include "editors/editorstate.h"

#include <QTableView>

namespace korvel::ui {

class ChannelTableModel;

class TXStringGrid : public QTableView
{
    Q_OBJECT
public:
    static constexpr int DefaultRowHeight = 21;

    /** A grid showing `table`, which must outlive it. */
    explicit TXStringGrid(ChannelTable &table, QWidget *parent = nullptr);

    ChannelTableModel *tableModel() const { return m_model; }

    /** Column of the cursor (0 = channel number column). */
    int Col() const;
    /** Row of the cursor (0 = header row). */
    int Row() const;
    /** Moves the cursor to cell (col, row). */
    void setCurrentCell(int col, int row);

    /** Repaints every cell from the table after a bulk change. */
    void reload();

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    ChannelTableModel *m_model;
};

} // namespace korvel::ui
