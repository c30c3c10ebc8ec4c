// The main window's Edit menu additions: undo and redo over the editors'
// history, the channel operations of the grid (copy, cut, paste, clear,
// move), the question about unsaved changes, the modified mark of the window
// title and the status bar note that says what the table check changed.

#include "app/ui/mainwindow.h"
#include "common/ui/messagebox.h"
#include "editors/channelclipboard.h"
#include "editors/languagetables.h"
#include "editors/ui/channelgrid.h"
#include "editors/ui/settingsdialog.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QTimer>
#include <QWindow>

namespace korvel::ui {

namespace {

// The single-shot note timer clears the status bar note 5000 ms after it was shown, and each new
// note restarts that count.
constexpr int NoteMilliseconds = 5000;

// One row of the caption table. It holds a pointer to a QAction* member of MainWindow and the two
// texts in UTF-8. applyEditingCaptions dereferences the member pointer on the live window, so the
// table holds no actions itself.
struct EditingCaption
{
    QAction *MainWindow::*action;
    const char *chinese;
    const char *english;
};

// Each of the eight Edit menu additions that createEditingActions makes has one row here. An
// action without a row would keep the empty text it was created with.
const EditingCaption kEditingCaptions[] = {
    {&MainWindow::undoAction, "撤销（&U）", "&Undo"},
    {&MainWindow::redoAction, "重做（&R）", "&Redo"},
    {&MainWindow::cutChannelsAction, "剪切信道（&T）", "Cu&t Channels"},
    {&MainWindow::copyChannelsAction, "复制信道（&C）", "&Copy Channels"},
    {&MainWindow::pasteChannelsAction, "粘贴信道（&P）", "&Paste Channels"},
    {&MainWindow::clearChannelsAction, "清除信道（&L）", "C&lear Channels"},
    {&MainWindow::moveUpAction, "信道上移（&K）", "Move Channel &Up"},
    {&MainWindow::moveDownAction, "信道下移（&J）", "Move Channel Do&wn"},
};

} // namespace

// Uses editMenu and m_grid, so both must already exist when this runs. It ends by starting the
// history from the editors as they stand, so the window begins with nothing to undo and nothing to
// save.
void MainWindow::createEditingActions()
{
    editMenu->addSeparator();
    // The actions start with empty text; applyEditingCaptions fills them at the end of this method
    // and again each time the views reload.
    undoAction = editMenu->addAction(QString());
    undoAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    redoAction = editMenu->addAction(QString());
    redoAction->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    editMenu->addSeparator();
    cutChannelsAction = editMenu->addAction(QString());
    copyChannelsAction = editMenu->addAction(QString());
    pasteChannelsAction = editMenu->addAction(QString());
    clearChannelsAction = editMenu->addAction(QString());
    editMenu->addSeparator();
    moveUpAction = editMenu->addAction(QString());
    moveDownAction = editMenu->addAction(QString());

    // Ctrl+X stays the Exit shortcut; cutting channels takes Shift+Delete.
    cutChannelsAction->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Delete));
    copyChannelsAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    pasteChannelsAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    clearChannelsAction->setShortcut(QKeySequence(Qt::Key_Delete));
    moveUpAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Up));
    moveDownAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Down));
    // The channel keys act on the grid only: in a cell editor, Ctrl+C,
    // Ctrl+V and Delete keep working on the text.
    const QList<QAction *> channelActions = {cutChannelsAction,   copyChannelsAction, pasteChannelsAction,
                                             clearChannelsAction, moveUpAction,       moveDownAction};
    // With WidgetShortcut, a shortcut fires only while the widget holding the action has focus.
    // These actions are added to m_grid below, so their keys work only while the grid itself is
    // focused.
    for (QAction *action : channelActions)
        action->setShortcutContext(Qt::WidgetShortcut);

    // Separators are QActions here because the grid's context menu is built from its action list,
    // not from a QMenu.
    auto *separator1 = new QAction(this), *separator2 = new QAction(this);
    separator1->setSeparator(true);
    separator2->setSeparator(true);
    // The context menu reads undo, redo, separator, cut, copy, paste, clear, separator, move up,
    // move down. Adding the actions to the grid is also what makes their widget-context shortcuts
    // live there.
    m_grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_grid->addActions({undoAction, redoAction, separator1});
    m_grid->addActions(channelActions.mid(0, 4));
    m_grid->addAction(separator2);
    m_grid->addActions(channelActions.mid(4));

    connect(undoAction, &QAction::triggered, this, &MainWindow::undoEdit);
    connect(redoAction, &QAction::triggered, this, &MainWindow::redoEdit);
    connect(cutChannelsAction, &QAction::triggered, this, &MainWindow::cutChannels);
    connect(copyChannelsAction, &QAction::triggered, this, &MainWindow::copyChannels);
    connect(pasteChannelsAction, &QAction::triggered, this, &MainWindow::pasteChannels);
    connect(clearChannelsAction, &QAction::triggered, this, &MainWindow::clearChannels);
    connect(moveUpAction, &QAction::triggered, this, &MainWindow::moveChannelUp);
    connect(moveDownAction, &QAction::triggered, this, &MainWindow::moveChannelDown);

    // Each committed cell becomes an undo step, and its note shows when it is not empty.
    connect(m_grid, &ChannelGrid::cellCommitted, &m_editingContext, [this](int, int, const QString &note) {
        recordEdit();
        showEditNote(note);
    });
    // The captions follow the language whenever the views reload.
    connect(this, &MainWindow::editorsChanged, &m_editingContext, [this] { applyEditingCaptions(); });

    // A label of its own next to the three panels: a temporary status bar
    // message would hide them.
    m_noteLabel = new QLabel(statusBar());
    m_noteLabel->setObjectName(QStringLiteral("EditNote"));
    statusBar()->addWidget(m_noteLabel, 1);
    m_noteTimer = new QTimer(this);
    m_noteTimer->setSingleShot(true);
    connect(m_noteTimer, &QTimer::timeout, m_noteLabel, &QLabel::clear);

    // updateEditingState needs undoAction to be set, which is true from here on.
    m_history.reset(snapshot());
    applyEditingCaptions();
    updateEditingState();
}

// Picks the English or the Chinese text from the language in force and applies it through each
// row's member pointer.
void MainWindow::applyEditingCaptions()
{
    const bool english = m_state.language() == Language::English;
    for (const EditingCaption &caption : kEditingCaptions)
        (this->*caption.action)->setText(QString::fromUtf8(english ? caption.english : caption.chinese));
}

// The language is part of the snapshot, so an undo or redo can also switch the language back;
// restoreSnapshot handles that case.
EditorSnapshot MainWindow::snapshot() const
{
    return {m_state.editors, m_state.language()};
}

// Compares the current editors and language against the history, so switching the language alone
// also counts as a change.
bool MainWindow::hasUnsavedChanges() const
{
    return m_history.isModified(snapshot());
}

// Does nothing while a command groups its changes (depth above zero). It also does nothing while
// restoreSnapshot writes a snapshot back, so the reload that restore triggers is not recorded as a
// new step.
void MainWindow::recordEdit()
{
    if (m_editActionDepth > 0 || m_restoringSnapshot)
        return;
    m_history.record(snapshot());
    updateEditingState();
}

// The depth never goes below zero. Only the outermost end records. Example: two begins give depth
// 2; the first end leaves 1 and recordEdit returns early; the second end leaves 0 and the whole
// command is recorded as one step.
void MainWindow::endEditAction()
{
    if (m_editActionDepth > 0)
        --m_editActionDepth;
    recordEdit();
}

// Unlike markEditorsSaved, this records nothing first: the history restarts from the present
// state.
void MainWindow::startEditHistory()
{
    m_history.reset(snapshot());
    updateEditingState();
}

// Recording first makes the state being marked saved an undo step of its own before it becomes the
// saved reference.
void MainWindow::markEditorsSaved()
{
    recordEdit();
    m_history.markSaved(snapshot());
    updateEditingState();
}

void MainWindow::updateEditingState()
{
    // Returns early while called before createEditingActions has made the actions.
    if (undoAction == nullptr)
        return;
    undoAction->setEnabled(m_history.canUndo());
    redoAction->setEnabled(m_history.canRedo());
    const bool modified = hasUnsavedChanges();
    // The modified flag is kept as the dynamic property "editorsModified". ModifiedChange is sent
    // only when the flag flips, and the event() override then reapplies the title mark.
    if (property("editorsModified").toBool() != modified) {
        setProperty("editorsModified", modified);
        QEvent changed(QEvent::ModifiedChange);
        // Delivered straight to this window's event() override, not through the application's
        // event queue.
        event(&changed);
    }
}

// The base handler runs first, so the new title is already in place. Show and WinIdChange cover a
// native window that is created or recreated after the title was set.
bool MainWindow::event(QEvent *e)
{
    const bool handled = QMainWindow::event(e);
    switch (e->type()) {
    case QEvent::WindowTitleChange:
    case QEvent::ModifiedChange:
    case QEvent::Show:
    case QEvent::WinIdChange:
        // The title as the window system shows it carries a mark while there
        // are unsaved changes; windowTitle() itself stays as set.
        if (QWindow *window = windowHandle()) {
            const QString title = windowTitle();
            // Example: the title "Foo" with unsaved changes is shown as "Foo *". A title holding
            // Qt's "[*]" placeholder is left untouched.
            if (!title.contains(QLatin1String("[*]")))
                window->setTitle(property("editorsModified").toBool() ? title + QStringLiteral(" *") : title);
        }
        break;
    default:
        break;
    }
    return handled;
}

// When the language differs, EnglishMode becomes -1 for English and 0 otherwise, and the store
// gets 1 or 0. applyConversion then reloads the views, so each branch reloads exactly once.
void MainWindow::restoreSnapshot(const EditorSnapshot &target)
{
    m_restoringSnapshot = true;
    m_state.editors = target.editors;
    if (target.language != m_state.language()) {
        m_state.EnglishMode = target.language == Language::English ? -1 : 0;
        reportSettingsResult(m_settings.writeInteger(SettingsStore::LanguageValue,
                                                     target.language == Language::English ? 1 : 0));
        applyConversion({target.language, captions::convertedTitles(
                                              target.language, captions::ConversionVariant::LanguageDialog)});
    } else {
        notifyEditorsChanged();
    }
    // Cleared before updateEditingState, so later edits record again and the undo and redo enable
    // states match the restored step.
    m_restoringSnapshot = false;
    updateEditingState();
}

void MainWindow::undoEdit()
{
    // A pending edit is a change of its own: it is committed and undone first.
    commitPendingEdits();
    // Records the just-committed edit, so the undo below removes that edit first.
    recordEdit();
    if (const std::optional<EditorSnapshot> before = m_history.undo())
        restoreSnapshot(*before);
    // The focus returns to the grid because commitPendingEdits moved it on.
    m_grid->setFocus();
}

void MainWindow::redoEdit()
{
    commitPendingEdits();
    recordEdit();
    // An empty optional, meaning nothing to redo, leaves the editors as they are.
    if (const std::optional<EditorSnapshot> after = m_history.redo())
        restoreSnapshot(*after);
    m_grid->setFocus();
}

void MainWindow::showEditNote(const QString &note)
{
    if (note.isEmpty())
        return;
    // The leading space pads the label; editNote trims it off again.
    m_noteLabel->setText(QLatin1Char(' ') + note);
    m_noteTimer->start(NoteMilliseconds);
}

QString MainWindow::editNote() const
{
    // Returns an empty string before createEditingActions has made the label.
    return m_noteLabel ? m_noteLabel->text().trimmed() : QString();
}

void MainWindow::reportChannelError(const QString &message)
{
    // English uses a caption-less dialog, while Chinese passes its own caption.
    if (m_state.language() == Language::English)
        messageDialog(this, QMessageBox::Warning, message);
    else
        messageBox(this, QMessageBox::Warning, QStringLiteral("提示"), message);
}

void MainWindow::copyChannels()
{
    // Committing first puts the text being typed into the copy. Copying changes no data, so no
    // undo step is recorded.
    m_grid->commitOpenEditor();
    QGuiApplication::clipboard()->setText(
        channelsToText(m_state.editors.channels, m_grid->selectedChannelRows()));
}

void MainWindow::cutChannels()
{
    // clearChannels commits and records the undo step itself.
    copyChannels();
    clearChannels();
}

void MainWindow::pasteChannels()
{
    m_grid->commitOpenEditor();
    // The editors as they stand before the paste are recorded first.
    recordEdit();
    const int firstRow = m_grid->Row();
    const PasteResult result = korvel::pasteChannels(
        m_state.editors.channels, firstRow, QGuiApplication::clipboard()->text(), m_state.language());
    // On failure the error is shown and the selection is left as it was.
    if (!result.ok) {
        reportChannelError(result.error);
        return;
    }
    notifyEditorsChanged();
    // The pasted channels end up selected.
    m_grid->selectionModel()->clearSelection();
    // The selection covers the rows from the first to the last pasted row, across the columns from
    // ColRx to ColPttId.
    const QModelIndex first = m_grid->model()->index(result.rows.first(), ChannelTable::ColRx);
    const QModelIndex last = m_grid->model()->index(result.rows.last(), ChannelTable::ColPttId);
    m_grid->selectionModel()->select(QItemSelection(first, last), QItemSelectionModel::Select);
}

void MainWindow::clearChannels()
{
    m_grid->commitOpenEditor();
    recordEdit();
    clearChannelRows(m_state.editors.channels, m_grid->selectedChannelRows());
    notifyEditorsChanged();
}

// When korvel::moveChannel refuses the move, nothing reloads and the cursor stays. Otherwise the
// cursor follows the channel. Example: row 5, delta -1 moves the cursor to row 4 in the same
// column. Note that setCurrentCell takes the column first.
void MainWindow::moveChannel(int delta)
{
    m_grid->commitOpenEditor();
    recordEdit();
    const int row = m_grid->Row();
    const int column = m_grid->Col();
    if (!korvel::moveChannel(m_state.editors.channels, row, delta))
        return;
    notifyEditorsChanged();
    m_grid->setCurrentCell(column, row + delta);
}

void MainWindow::moveChannelUp()
{
    moveChannel(-1);
}

void MainWindow::moveChannelDown()
{
    moveChannel(1);
}

// Returns true at once when there is nothing to save after the pending edits are committed and
// recorded.
bool MainWindow::confirmUnsavedChanges()
{
    commitPendingEdits();
    recordEdit();
    if (!hasUnsavedChanges())
        return true;
    const QMessageBox::StandardButtons buttons =
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel;
    const QMessageBox::StandardButton answer =
        m_state.language() == Language::English
            ? messageDialog(this, QMessageBox::Warning,
                            QStringLiteral("The data has been changed. Save the changes?"), buttons)
            : messageBox(this, QMessageBox::Warning, QStringLiteral("提示"),
                         QStringLiteral("数据已修改，是否保存？"), buttons);
    switch (answer) {
    case QMessageBox::Save:
        // saveFile calls markEditorsSaved only on success. A cancelled dialog or a failed write
        // therefore leaves unsaved changes, and this returns false.
        saveFile();
        return !hasUnsavedChanges(); // a cancelled or failed save keeps the program where it was
    case QMessageBox::Discard:
        return true;
    // Cancel, or closing the box without an answer, stops the calling command.
    default:
        return false;
    }
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Ignoring the event keeps the window open with the editors untouched.
    if (!confirmUnsavedChanges()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

} // namespace korvel::ui
