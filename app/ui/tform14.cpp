/*
 * Handles password changes with a fixed-size dialog of three masked edits (old, new and repeat)
 * and also provides two helpers that TForm13 uses. OK checks the old password against AppState's
 * StoredPassword and then checks that the two new entries agree. On success it replaces
 * StoredPassword with the scrambled new entry and writes it through SettingsStore. Enter in any
 * edit moves focus on instead of pressing OK, and Exit rejects without changes. Because AppState
 * is shared, a successful change is in force for TForm13 at once.
 */
#include "app/ui/tform14.h"

#include "app/password.h"
#include "app/ui/messagebox.h"
#include "app/ui/tform13.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace korvel::ui {

// The echo mode hides the text, and the style sheet sets the mask character by its code point. The
// style sheet replaces any sheet already set on the edit.
void maskPasswordEdit(QLineEdit *edit)
{
    edit->setEchoMode(QLineEdit::Password);
    edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
}

bool isEnterKey(const QEvent *event)
{
    // Only key presses qualify, and the cast to QKeyEvent happens after the type check. Both
    // Return on the main keyboard and Enter on the keypad count.
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// A parent is given so the dialog stays over TForm13. Unlike the prompt, this dialog has a title
// bar and a close button.
TForm14::TForm14(AppState &state, SettingsStore &store, QWidget *anchor, QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      m_state(state), m_store(store), m_anchor(anchor)
{
    setWindowTitle(QStringLiteral("密码设置"));
    setObjectName(QStringLiteral("TForm14"));

    Edit1 = new QLineEdit(this);
    Edit2 = new QLineEdit(this);
    Edit3 = new QLineEdit(this);
    auto *grid = new QGridLayout(this);
    // The labels and edits arrays are indexed together, so they must stay the same length as the
    // loop's count of 3.
    const QString labels[] = {QStringLiteral("请输入原密码"), QStringLiteral("请输入新密码"),
                              QStringLiteral("请再次输入新密码")};
    QLineEdit *edits[] = {Edit1, Edit2, Edit3};
    for (int i = 0; i < 3; ++i) {
        maskPasswordEdit(edits[i]);
        edits[i]->installEventFilter(this);
        auto *label = new QLabel(labels[i], this);
        label->setBuddy(edits[i]);
        grid->addWidget(label, i, 0);
        grid->addWidget(edits[i], i, 1);
    }
    Button1 = new QPushButton(QStringLiteral("确定"), this);
    Button2 = new QPushButton(QStringLiteral("退出"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    // Row 3 holds the buttons and spans both columns. The stretch pushes the buttons to the right.
    grid->addLayout(buttons, 3, 0, 1, 2);

    setTabOrder(Edit1, Edit2);
    setTabOrder(Edit2, Edit3);
    setTabOrder(Edit3, Button1);
    setTabOrder(Button1, Button2);
    Edit1->setFocus();

    connect(Button1, &QPushButton::clicked, this, &TForm14::Button1Click);
    // Exit goes straight to reject, so nothing is checked or stored.
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    adjustSize();
    setFixedSize(size());
}

void TForm14::Button1Click()
{
    const QString error = QStringLiteral("错误");
    // The old password is checked first. Each failed check shows its message and returns, leaving
    // the dialog open and AppState unchanged.
    if (!PasswordMatches(m_state.StoredPassword, Edit1->text())) {
        messageBox(this, QMessageBox::Critical, error, QStringLiteral("原密码输入错误！"));
        return;
    }
    // Both entries are trimmed with trimControlAndBlank before comparison, so entries differing
    // only in stripped characters count as equal.
    if (trimControlAndBlank(Edit3->text()) != trimControlAndBlank(Edit2->text())) {
        messageBox(this, QMessageBox::Critical, error, QStringLiteral("两次密码输入不一致！"));
        return;
    }
    // The state is updated before the write, so the new password is in force even if saving fails.
    m_state.StoredPassword = ScramblePassword(Edit2->text());
    // A non-empty SettingsResult signals a failed write. Its message, in Chinese, is passed as the
    // detail of the warning.
    if (const SettingsResult problem =
            m_store.writeString(SettingsStore::PasswordValue, m_state.StoredPassword)) {
        // The change holds for this run; say plainly that it was not saved.
        messageBox(this, QMessageBox::Warning, error,
                   QStringLiteral("新密码仅在本次运行中有效：无法保存到设置文件。"), QMessageBox::Ok,
                   problem->message(Language::Chinese));
    } else {
        messageBox(this, QMessageBox::Information, QStringLiteral("提示"), QStringLiteral("密码修改成功！"));
    }
    // The dialog is accepted both when the save succeeds and when it fails.
    accept();
}

bool TForm14::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in an edit box moves on to the next control; it does not press OK.
    if (isEnterKey(event) && (watched == Edit1 || watched == Edit2 || watched == Edit3)) {
        // Focus follows the tab order Edit1, Edit2, Edit3, OK. Enter in Edit3 therefore lands on
        // OK without pressing it.
        focusNextChild();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TForm14::showEvent(QShowEvent *event)
{
    centreOver(this, m_anchor);
    QDialog::showEvent(event);
}

} // namespace korvel::ui
