/*
 * Builds the dialog for changing the stored password, then checks and saves the new one. The
 * constructor lays out three masked edits with labels, wires OK to changePassword and exit to
 * reject, and fixes the size. changePassword checks the old password against AppState and compares
 * the two new entries. It then stores the scrambled new password in AppState and writes it through
 * SettingsStore. The event filter makes Enter in an edit move to the next control, and showEvent
 * centres the window each time it appears.
 */
#include "app/ui/passwordchangedialog.h"

#include "app/password.h"
#include "app/ui/passwordprompt.h"
#include "common/ui/messagebox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace korvel::ui {

void maskPasswordEdit(QLineEdit *edit)
{
    edit->setEchoMode(QLineEdit::Password);
    // The style sheet property replaces the platform's default mask glyph with one fixed
    // character.
    edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
}

bool isEnterKey(const QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    // The cast is valid only because the event type was checked above to be KeyPress.
    const int key = static_cast<const QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

PasswordChangeDialog::PasswordChangeDialog(AppState &state, SettingsStore &store, QWidget *anchor,
                                           QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      m_state(state), m_store(store), m_anchor(anchor)
{
    setWindowTitle(QStringLiteral("密码设置"));
    setObjectName(QStringLiteral("TForm14"));

    oldPasswordEdit = new QLineEdit(this);
    newPasswordEdit = new QLineEdit(this);
    repeatPasswordEdit = new QLineEdit(this);
    auto *grid = new QGridLayout(this);
    const QString labels[] = {QStringLiteral("请输入原密码"), QStringLiteral("请输入新密码"),
                              QStringLiteral("请再次输入新密码")};
    QLineEdit *edits[] = {oldPasswordEdit, newPasswordEdit, repeatPasswordEdit};
    for (int i = 0; i < 3; ++i) {
        maskPasswordEdit(edits[i]);
        // Filtering each edit lets eventFilter catch Enter before the edit or the dialog's default
        // button handles it.
        edits[i]->installEventFilter(this);
        auto *label = new QLabel(labels[i], this);
        label->setBuddy(edits[i]);
        grid->addWidget(label, i, 0);
        grid->addWidget(edits[i], i, 1);
    }
    okButton = new QPushButton(QStringLiteral("确定"), this);
    exitButton = new QPushButton(QStringLiteral("退出"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(exitButton);
    // Row 3 spans both columns, so the buttons sit under the labels and edits, pushed to the right
    // by the stretch.
    grid->addLayout(buttons, 3, 0, 1, 2);

    setTabOrder(oldPasswordEdit, newPasswordEdit);
    setTabOrder(newPasswordEdit, repeatPasswordEdit);
    setTabOrder(repeatPasswordEdit, okButton);
    setTabOrder(okButton, exitButton);
    oldPasswordEdit->setFocus();

    connect(okButton, &QPushButton::clicked, this, &PasswordChangeDialog::changePassword);
    connect(exitButton, &QPushButton::clicked, this, &QDialog::reject);
    adjustSize();
    // Fixing the size at the laid-out size stops the user from resizing the dialog.
    setFixedSize(size());
}

void PasswordChangeDialog::changePassword()
{
    const QString error = QStringLiteral("错误");
    if (!PasswordMatches(m_state.StoredPassword, oldPasswordEdit->text())) {
        messageBox(this, QMessageBox::Critical, error, QStringLiteral("原密码输入错误！"));
        return;
    }
    // Both entries pass through the same trimControlAndBlank call before they are compared.
    if (trimControlAndBlank(repeatPasswordEdit->text()) != trimControlAndBlank(newPasswordEdit->text())) {
        messageBox(this, QMessageBox::Critical, error, QStringLiteral("两次密码输入不一致！"));
        return;
    }
    // AppState is updated before the write, so the new password applies for the rest of the run
    // even when saving fails, as the warning branch reports.
    m_state.StoredPassword = ScramblePassword(newPasswordEdit->text());
    // A SettingsResult that tests true signals a failure; its Chinese message becomes the box's
    // informative text.
    if (const SettingsResult problem =
            m_store.writeString(SettingsStore::PasswordValue, m_state.StoredPassword)) {
        // The change holds for this run; say plainly that it was not saved.
        messageBox(this, QMessageBox::Warning, error,
                   QStringLiteral("新密码仅在本次运行中有效：无法保存到设置文件。"), QMessageBox::Ok,
                   problem->message(Language::Chinese));
    } else {
        messageBox(this, QMessageBox::Information, QStringLiteral("提示"), QStringLiteral("密码修改成功！"));
    }
    // The dialog is accepted in both branches, including after a failed save.
    accept();
}

bool PasswordChangeDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in an edit box moves on to the next control; it does not press OK.
    if (isEnterKey(event) &&
        (watched == oldPasswordEdit || watched == newPasswordEdit || watched == repeatPasswordEdit)) {
        focusNextChild();
        // Returning true consumes the key, so the edit and the dialog never see it.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void PasswordChangeDialog::showEvent(QShowEvent *event)
{
    centreOver(this, m_anchor);
    QDialog::showEvent(event);
}

} // namespace korvel::ui
