#pragma once
// The password prompt shown before the main window: a banner, a masked entry
// and three buttons. It sets PasswordAccepted when the right password is
// entered and closes after every OK.

#include "app/appstate.h"
#include "app/settingsstore.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace korvel::ui {

/** Moves `window` so that it is centred over `anchor`'s position (or the screen without an anchor). */
void centreOver(QWidget *window, const QWidget *anchor);

/** The banner picture, decoded from the program's resources with libjpeg. */
QPixmap bannerPixmap();

class PasswordPrompt : public QDialog
{
    Q_OBJECT
public:
    /** A prompt checking against `state.StoredPassword`; `anchor` is the main window it is centred over. */
    PasswordPrompt(AppState &state, SettingsStore &store, QWidget *anchor = nullptr);

    QLabel *bannerLabel = nullptr;
    QLabel *promptLabel = nullptr;
    QLineEdit *passwordEdit = nullptr;
    QPushButton *okButton = nullptr;     // "确定"
    QPushButton *exitButton = nullptr;   // "退出"
    QPushButton *changeButton = nullptr; // "密码设置"

public slots:
    void checkPassword();
    void quit();
    void changePassword();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    AppState &m_state;
    SettingsStore &m_store;
    QWidget *m_anchor;
};

} // namespace korvel::ui
