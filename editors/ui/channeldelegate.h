#pragma once
// The cell editors of the channel table, one kind per column and language:
// a line edit for the frequencies, editable tone lists for the tones and
// pick-only lists for the other settings. Every commit hands the text back
// to the grid, which runs the table check on it.

#include "editors/editorstate.h"

#include <QStyledItemDelegate>

#include <functional>

namespace korvel::ui {

class ChannelGrid;

class ChannelDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    /** Editors for `grid`, in the language `language` returns when an editor opens. */
    ChannelDelegate(ChannelGrid *grid, std::function<Language()> language);

    /** Name of the editor of `column` in `language`: EditCellEditor1, ComboCellEditor1 to ComboCellEditor12.
     */
    static QString editorName(int column, Language language);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    ChannelGrid *m_grid;
    std::function<Language()> m_language;
};

} // namespace korvel::ui
