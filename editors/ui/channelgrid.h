#pragma once
// The channel table grid: 17 rows by 10 columns over the core's
// ChannelTable, with a fixed header row and channel number column. Cell
// editors are attached per column by the channel table editor.

#include "editors/editorstate.h"

#include <QTableView>

#include <functional>

namespace korvel::ui {

class ChannelTableModel;

class ChannelGrid : public QTableView
{
    Q_OBJECT
public:
    static constexpr int DefaultRowHeight = 21;

    /** A grid showing `table`, which must outlive it. */
    explicit ChannelGrid(ChannelTable &table, QWidget *parent = nullptr);

    ChannelTableModel *tableModel() const { return m_model; }

    /** Column of the cursor (0 = channel number column). */
    int Col() const;
    /** Row of the cursor (0 = header row). */
    int Row() const;
    /** Moves the cursor to cell (col, row). */
    void setCurrentCell(int col, int row);

    /** Repaints every cell from the table after a bulk change. */
    void reload();

    /** Where the cell editors and the table check read the current language (EnglishMode). */
    void setLanguageSource(std::function<Language()> language);
    /** A cell editor hands its text back: the cell takes it, then CheckChannelRow runs, changed or not. */
    void commitCellText(int col, int row, const QString &text);

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    ChannelTableModel *m_model;
    std::function<Language()> m_language;
};

} // namespace korvel::ui
