/*
 * Shows a fixed-size language dialog that is laid out with absolute geometry. The constructor
 * calls prepare once, and callers call it again before each exec. prepare rewrites the captions
 * for the language in force, selects the matching list entry and sizes the label and list to fit.
 * OK turns the list text into a Language, applies it through applyLanguageChoice, emits
 * languageChanged only if something changed, and accepts. The event filter lets the list be
 * changed only with arrow keys.
 */
#include "app/ui/tform3.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace korvel::ui {

namespace {
// RowMargin is the row's left and right margin, and LabelWidth is the label's minimum width.
constexpr int RowMargin = 12;
constexpr int LabelWidth = 90;
} // namespace

TForm3::TForm3(AppState &state, QWidget *parent) : QDialog(parent), m_state(state)
{
    setObjectName("TForm3");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // The size is fixed, so the buttons' absolute positions below stay inside it.
    setFixedSize(244, 109);

    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    C1 = new QComboBox(this);
    C1->setObjectName("C1");
    C1->addItems(captions::languageEntries());
    C1->installEventFilter(this);
    Button1 = new QPushButton(this);
    Button1->setObjectName("Button1");
    Button1->setGeometry(40, 66, 75, 27);
    Button1->setDefault(true);
    Button2 = new QPushButton(this);
    Button2->setObjectName("Button2");
    Button2->setGeometry(130, 66, 75, 27);
    setTabOrder(C1, Button1);
    setTabOrder(Button1, Button2);

    connect(Button1, &QPushButton::clicked, this, &TForm3::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm3::Button2Click);
    prepare();
}

void TForm3::prepare()
{
    const captions::LanguageDialogCaptions texts = captions::languageDialogCaptions(m_state.language());
    setWindowTitle(texts.caption);
    Label1->setText(texts.label1);
    // findText returns -1 when the entry is absent, which leaves the list with no current item.
    C1->setCurrentIndex(C1->findText(texts.shownEntry));
    // The label takes the width its text needs ("Language Modal" is wider than
    // its design width in most fonts); the list fills the rest of the row.
    const int labelWidth = std::max(LabelWidth, Label1->sizeHint().width());
    Label1->setGeometry(RowMargin, 20, labelWidth, 22);
    const int listLeft = RowMargin + labelWidth + 6;
    C1->setGeometry(listLeft, 18, width() - listLeft - RowMargin, 24);
    Button1->setText(texts.button1);
    Button2->setText(texts.button2);
    C1->setFocus();
}

void TForm3::Button1Click()
{
    // Only the exact text "English" selects English. Any other entry, including an empty
    // selection, counts as Chinese.
    const Language chosen =
        C1->currentText() == QLatin1String("English") ? Language::English : Language::Chinese;
    const LanguageChoice choice = applyLanguageChoice(m_state, chosen);
    // Without a change, nothing is emitted, but the dialog still closes as accepted.
    if (choice.changed)
        emit languageChanged(choice);
    accept();
}

void TForm3::Button2Click()
{
    reject();
}

bool TForm3::eventFilter(QObject *watched, QEvent *event)
{
    // C1KeyPress: the list is pick-only. Enter moves on; a typed character
    // (which would search the list) is discarded. Arrow keys still pick.
    if (watched == C1 && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
        // Keys whose first character is printable are swallowed. Keys with empty text, such as the
        // arrows, pass through.
        if (!key->text().isEmpty() && key->text().at(0).isPrint())
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace korvel::ui
