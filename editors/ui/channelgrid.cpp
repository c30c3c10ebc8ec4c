#include "editors/ui/channelgrid.h"

#include "common/ui/messagebox.h"
#include "editors/channelcheck.h"
#include "editors/channelclipboard.h"
#include "editors/ui/channeldelegate.h"
#include "editors/ui/channeltablemodel.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleHints>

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
    // Several channels can be selected for the channel operations; typing
    // still goes to the cell under the cursor.
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // The view's own delayed edit on a click into the current cell would make
    // a key typed during the delay search the column instead of editing the
    // cell; the grid runs that delay itself (mouseReleaseEvent).
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    m_clickEdit.setSingleShot(true);
    connect(&m_clickEdit, &QTimer::timeout, this, [this] {
        if (m_clickedIndex.isValid() && m_clickedIndex == currentIndex() && state() != EditingState)
            QTableView::edit(m_clickedIndex, EditKeyPressed, nullptr);
    });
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

bool ChannelGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    if (trigger != NoEditTriggers && trigger != CurrentChanged)
        m_clickEdit.stop();
    m_freshText = trigger == AnyKeyPressed;
    const bool opened = QTableView::edit(index, trigger, event);
    m_freshText = false;
    return opened;
}

void ChannelGrid::keyboardSearch(const QString &)
{
    // Typed text belongs to the cell under the cursor: it never moves the cursor.
}

void ChannelGrid::keyPressEvent(QKeyEvent *event)
{
    m_clickEdit.stop();
    QTableView::keyPressEvent(event);
}

void ChannelGrid::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    m_pressOnCurrent = event->button() == Qt::LeftButton && index.isValid() && index == currentIndex() &&
                       event->modifiers() == Qt::NoModifier && state() != EditingState;
    m_clickEdit.stop();
    QTableView::mousePressEvent(event);
}

void ChannelGrid::mouseReleaseEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    QTableView::mouseReleaseEvent(event);
    if (m_pressOnCurrent && index == currentIndex() && !ChannelTableModel::isFixed(index)) {
        m_clickedIndex = index;
        m_clickEdit.start(QApplication::styleHints()->mouseDoubleClickInterval());
    }
    m_pressOnCurrent = false;
}

void ChannelGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    m_clickEdit.stop();
    QTableView::mouseDoubleClickEvent(event);
}

void ChannelGrid::commitOpenEditor()
{
    // The editor commits when it loses the focus to the grid.
    if (state() == EditingState)
        setFocus(Qt::OtherFocusReason);
}

QList<int> ChannelGrid::selectedChannelRows() const
{
    QList<int> rows;
    for (const QModelIndex &index : selectionModel()->selectedIndexes())
        if (index.row() >= 1 && !rows.contains(index.row()))
            rows << index.row();
    if (rows.isEmpty())
        rows << Row();
    std::sort(rows.begin(), rows.end());
    return rows;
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
    const bool hadChannel = !isBlank(table.cell(ChannelTable::ColRx, row));
    table.setCell(col, row, text);
    const Language language = m_language();
    const std::optional<QString> error = CheckChannelRow(table, col, row, language);
    m_model->reloadRow(row);
    emit cellCommitted(col, row,
                       error ? QString() : describeCommit(table, col, row, text, hadChannel, language));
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
