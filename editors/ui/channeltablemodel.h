#pragma once
// Item model over the channel table texts: the channel grid shows and edits the
// core's ChannelTable directly, so every edit lands in the working copy.

#include "editors/editorstate.h"

#include <QAbstractTableModel>

namespace korvel::ui {

class ChannelTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    /** A model over `table`, which must outlive it. */
    explicit ChannelTableModel(ChannelTable &table, QObject *parent = nullptr);

    /** True for the fixed cells: the header row 0 and the channel number column 0. */
    static bool isFixed(const QModelIndex &index) { return index.row() == 0 || index.column() == 0; }

    ChannelTable &table() { return m_table; }

    /** Tells the views that every cell may have changed (after decode, load, language switch, New). */
    void reload();
    /** Tells the views that the cells of channel row `row` may have changed (after the table check). */
    void reloadRow(int row);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    ChannelTable &m_table;
};

} // namespace korvel::ui
