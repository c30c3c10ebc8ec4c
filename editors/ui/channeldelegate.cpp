#include "editors/ui/channeldelegate.h"

#include "editors/ui/channelgrid.h"
#include "editors/ui/picklist.h"
#include "editors/vocabulary.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace korvel::ui {

using T = ChannelTable;

namespace {

// What the editors accept, typed or pasted: the characters the keyboard
// filter lets through (a blank for cells loaded as one blank), and the None
// words in the tone lists. A pasted "146,52" is refused instead of emptying
// the channel.
const QRegularExpression kFrequencyText(QStringLiteral("[0-9. ]*"));
const QRegularExpression kToneText(QStringLiteral("[0-9.DIN ]*|None|无"));

} // namespace

ChannelDelegate::ChannelDelegate(ChannelGrid *grid, std::function<Language()> language)
    : QStyledItemDelegate(grid), m_grid(grid), m_language(std::move(language))
{
}

QString ChannelDelegate::editorName(int column, Language language)
{
    if (column == T::ColRx || column == T::ColTx)
        return QStringLiteral("EditCellEditor1");
    const int chinese = column == T::ColDecode || column == T::ColEncode ? 1 : column - 3;
    const int number = language == Language::English ? chinese + 6 : chinese;
    return QStringLiteral("ComboCellEditor%1").arg(number);
}

QWidget *ChannelDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                       const QModelIndex &index) const
{
    const int column = index.column();
    const Language language = m_language();
    QWidget *editor = nullptr;
    if (column == T::ColRx || column == T::ColTx) {
        auto *edit = new QLineEdit(parent);
        edit->setAlignment(Qt::AlignCenter);
        edit->setFrame(false);
        edit->setValidator(new QRegularExpressionValidator(kFrequencyText, edit));
        editor = edit;
    } else if (column == T::ColDecode || column == T::ColEncode) {
        auto *combo = new QComboBox(parent);
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setCompleter(nullptr); // a typed 6 must stay 6, not complete to 67.0
        combo->setMaxVisibleItems(16);
        combo->addItems(vocab::toneList(language));
        combo->setValidator(new QRegularExpressionValidator(kToneText, combo));
        combo->lineEdit()->setAlignment(Qt::AlignCenter);
        editor = combo;
    } else if (column >= T::ColPower && column <= T::ColPttId) {
        auto *list = new PickList(parent);
        list->setEntries(vocab::channelEntries(column, language));
        editor = list;
    }
    if (editor)
        editor->setObjectName(editorName(column, language));
    return editor;
}

void ChannelDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // An editor opened by a typed character starts empty: the character
    // replaces the cell's text, as in a spreadsheet (F2 and a double click
    // keep the text for editing).
    const QString stored = index.data(Qt::EditRole).toString();
    const QString text = m_grid->startsFreshText() ? QString() : stored;
    if (auto *list = qobject_cast<PickList *>(editor)) {
        list->setShownText(stored);
    } else if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
        combo->setEditText(text);
        combo->lineEdit()->selectAll();
    } else if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
        edit->setText(text);
    }
}

void ChannelDelegate::setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const
{
    QString text;
    if (auto *list = qobject_cast<PickList *>(editor))
        text = list->shownText();
    else if (auto *combo = qobject_cast<QComboBox *>(editor))
        text = combo->currentText();
    else if (auto *edit = qobject_cast<QLineEdit *>(editor))
        text = edit->text();
    else
        return;
    m_grid->commitCellText(index.column(), index.row(), text);
}

} // namespace korvel::ui
