#pragma once
// The channel table grid: 17 rows by 10 columns over the core's
// ChannelTable, with a fixed header row and channel number column. Cell
// editors are attached per column by the channel table editor.

#include "editors/editorstate.h"

#include <QTableView>
#include <QTimer>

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

    /** True while an editor opens for a typed character: it starts with an empty text, as in a spreadsheet.
     */
    bool startsFreshText() const { return m_freshText; }
    /** Commits an open cell editor (the table check runs) and keeps the focus on the grid. */
    void commitOpenEditor();
    /** Channel rows (1-16) of the selection and the cursor, in order. */
    QList<int> selectedChannelRows() const;

signals:
    /** A cell edit was committed and checked; `note` says what the check changed (empty when nothing). */
    void cellCommitted(int col, int row, const QString &note);

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void keyboardSearch(const QString &search) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    ChannelTableModel *m_model;
    std::function<Language()> m_language;
    bool m_freshText = false;
    // A click on the cell that already has the cursor opens its editor after
    // the double-click interval; a typed key or a double click ends the wait.
    QTimer m_clickEdit;
    QPersistentModelIndex m_clickedIndex;
    bool m_pressOnCurrent = false;
};

} // namespace korvel::ui
