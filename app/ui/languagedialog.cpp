/*
 * The language dialog: a fixed-size box with a pick-only list of languages, OK and Cancel. The
 * constructor builds the widgets once and calls prepare, which sets the captions, selects the list
 * entry and lays out the label-and-list row from the language in force. OK turns the list's text
 * into a language, converts the editors through applyLanguageChoice and emits languageChanged only
 * when something changed. The event filter on the list stops typed characters from searching it.
 */
#include "app/ui/languagedialog.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace korvel::ui {

namespace {
constexpr int RowMargin = 12;
constexpr int LabelWidth = 90;
} // namespace

LanguageDialog::LanguageDialog(AppState &state, QWidget *parent) : QDialog(parent), m_state(state)
{
    setObjectName("TForm3");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(244, 109);

    languageLabel = new QLabel(this);
    languageLabel->setObjectName("Label1");
    languageList = new QComboBox(this);
    languageList->setObjectName("C1");
    languageList->addItems(captions::languageEntries());
    // The dialog filters the list's own key presses; see eventFilter.
    languageList->installEventFilter(this);
    okButton = new QPushButton(this);
    okButton->setObjectName("Button1");
    okButton->setGeometry(40, 66, 75, 27);
    okButton->setDefault(true);
    cancelButton = new QPushButton(this);
    cancelButton->setObjectName("Button2");
    cancelButton->setGeometry(130, 66, 75, 27);
    setTabOrder(languageList, okButton);
    setTabOrder(okButton, cancelButton);

    connect(okButton, &QPushButton::clicked, this, &LanguageDialog::applyChoice);
    connect(cancelButton, &QPushButton::clicked, this, &LanguageDialog::cancel);
    prepare();
}

void LanguageDialog::prepare()
{
    const captions::LanguageDialogCaptions texts = captions::languageDialogCaptions(m_state.language());
    setWindowTitle(texts.caption);
    languageLabel->setText(texts.label1);
    // findText gives -1 when shownEntry matches no entry, which leaves the list showing nothing.
    languageList->setCurrentIndex(languageList->findText(texts.shownEntry));
    // The label takes the width its text needs ("Language Modal" is wider than
    // its design width in most fonts); the list fills the rest of the row.
    const int labelWidth = std::max(LabelWidth, languageLabel->sizeHint().width());
    languageLabel->setGeometry(RowMargin, 20, labelWidth, 22);
    // With the 90-pixel label the list starts at 12 + 90 + 6 = 108 and is 244 - 108 - 12 = 124
    // pixels wide.
    const int listLeft = RowMargin + labelWidth + 6;
    languageList->setGeometry(listLeft, 18, width() - listLeft - RowMargin, 24);
    okButton->setText(texts.button1);
    cancelButton->setText(texts.button2);
    languageList->setFocus();
}

void LanguageDialog::applyChoice()
{
    // Any text other than "English" counts as Chinese.
    const Language chosen =
        languageList->currentText() == QLatin1String("English") ? Language::English : Language::Chinese;
    const LanguageChoice choice = applyLanguageChoice(m_state.editors, m_state.EnglishMode, chosen);
    // The signal goes out before accept closes the dialog.
    if (choice.changed)
        emit languageChanged(choice);
    accept();
}

void LanguageDialog::cancel()
{
    reject();
}

bool LanguageDialog::eventFilter(QObject *watched, QEvent *event)
{
    // C1KeyPress: the list is pick-only. Enter moves on; a typed character
    // (which would search the list) is discarded. Arrow keys still pick.
    if (watched == languageList && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
        // Keys typing nothing printable, such as Backspace or Escape, still reach the list and the
        // dialog.
        if (!key->text().isEmpty() && key->text().at(0).isPrint())
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace korvel::ui
