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

class TForm13 : public QDialog
{
    Q_OBJECT
public:
    /** A prompt checking against `state.StoredPassword`; `anchor` is the main window it is centred over. */
    TForm13(AppState &state, SettingsStore &store, QWidget *anchor = nullptr);

    QLabel *Image1 = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QPushButton *Button1 = nullptr; // "确定"
    QPushButton *Button2 = nullptr; // "退出"
    QPushButton *Button3 = nullptr; // "密码设置"

public slots:
    void Button1Click();
    void Button2Click();
    void Button3Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    AppState &m_state;
    SettingsStore &m_store;
    QWidget *m_anchor;
};

} // namespace korvel::ui
