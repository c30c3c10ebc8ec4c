#pragma once
// The password change dialog opened from the password prompt.

#include "app/appstate.h"
#include "app/settingsstore.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace korvel::ui {

class PasswordChangeDialog : public QDialog
{
    Q_OBJECT
public:
    /** A dialog changing `state.StoredPassword` and "temp4" in `store`; centred over `anchor`. */
    PasswordChangeDialog(AppState &state, SettingsStore &store, QWidget *anchor = nullptr,
                         QWidget *parent = nullptr);

    QLineEdit *oldPasswordEdit = nullptr;    // old password
    QLineEdit *newPasswordEdit = nullptr;    // new password
    QLineEdit *repeatPasswordEdit = nullptr; // new password repeated
    QPushButton *okButton = nullptr;         // "确定"
    QPushButton *exitButton = nullptr;       // "退出"

public slots:
    void changePassword();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    AppState &m_state;
    SettingsStore &m_store;
    QWidget *m_anchor;
};

/** Shows a password as "*" characters. */
void maskPasswordEdit(QLineEdit *edit);
/** True for Enter typed into a widget. */
bool isEnterKey(const QEvent *event);

} // namespace korvel::ui
