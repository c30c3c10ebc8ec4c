#include "editors/ui/channelgrid.h"

#include "common/ui/messagebox.h"
#include "editors/channelcheck.h"
#include "editors/ui/channeldelegate.h"
#include "editors/ui/channeltablemodel.h"

#include <QHeaderView>

#include <algorithm>
#include <array>

namespace korvel::ui {

namespace {

constexpr std::array<int, ChannelTable::ColumnCount> ColumnWidths = {50, 90, 90, 85, 85, 80, 65, 70, 70, 70};

} // namespace

ChannelGrid::ChannelGrid(ChannelTable &table, QWidget *parent)
    : QTableView(parent), m_model(new ChannelTableModel(table, this)),
      m_language([] { return Language::Chinese; })
{
    setModel(m_model);
    setItemDelegate(new ChannelDelegate(this, [this] { return m_language(); }));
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

int ChannelGrid::Col() const
{
    return currentIndex().isValid() ? currentIndex().column() : ChannelTable::ColRx;
}

int ChannelGrid::Row() const
{
    return currentIndex().isValid() ? currentIndex().row() : 1;
}

void ChannelGrid::setCurrentCell(int col, int row)
{
    setCurrentIndex(m_model->index(row, col));
}

void ChannelGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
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

void ChannelGrid::reload()
{
    m_model->reload();
    viewport()->update();
}

void ChannelGrid::setLanguageSource(std::function<Language()> language)
{
    m_language = std::move(language);
}

void ChannelGrid::commitCellText(int col, int row, const QString &text)
{
    ChannelTable &table = m_model->table();
    table.setCell(col, row, text);
    const Language language = m_language();
    const std::optional<QString> error = CheckChannelRow(table, col, row, language);
    m_model->reloadRow(row);
    if (!error)
        return;
    // Reported once the commit is over: a modal box inside it would pull the
    // focus from the editor that is being committed and commit it again.
    QMetaObject::invokeMethod(
        this,
        [this, language, message = *error] {
            if (language == Language::English)
                messageDialog(this, QMessageBox::Critical, message);
            else
                messageBox(this, QMessageBox::Critical, QStringLiteral("错误"), message);
        },
        Qt::QueuedConnection);
}

} // namespace korvel::ui
