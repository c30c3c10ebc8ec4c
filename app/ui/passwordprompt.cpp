/*
 * Shows the password prompt that comes before the main window, along with helpers it shares with
 * the change dialog. The prompt has no frame, so it draws a raised box and stacks a banner decoded
 * from a bundled JPEG, a masked entry and three buttons. OK, or Enter in the entry, calls
 * checkPassword, which sets PasswordAccepted in AppState on a match and closes the dialog either
 * way. The change button opens PasswordChangeDialog modally with the same AppState and
 * SettingsStore, so a new password counts on the next attempt.
 */
#include "app/ui/passwordprompt.h"

#include "app/password.h"
#include "app/ui/jpegimage.h"
#include "app/ui/passwordchangedialog.h"
#include "common/ui/messagebox.h"

#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

// The resource file lives in a static library: its initialiser must be
// called explicitly, from the global namespace.
static void initBannerResource()
{
    Q_INIT_RESOURCE(banner);
}

namespace korvel::ui {

void centreOver(QWidget *window, const QWidget *anchor)
{
    QPoint centre;
    // The anchor wins, then the window's screen; with neither, the window is not moved.
    if (anchor)
        centre = anchor->geometry().center();
    else if (QScreen *screen = window->screen())
        centre = screen->availableGeometry().center();
    else
        return;
    // The frame size includes border and title bar; for example, a 300x200 frame centred at
    // (640,400) gets top-left (490,300).
    QRect frame(QPoint(), window->frameGeometry().size());
    frame.moveCenter(centre);
    window->move(frame.topLeft());
}

QPixmap bannerPixmap()
{
    initBannerResource();
    QFile file(QStringLiteral(":/app/banner.jpg"));
    // A missing resource or a failed decode yields a null pixmap, which leaves the banner label
    // blank at its fixed size.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const JpegResult decoded = decodeJpeg(file.readAll());
    return decoded.ok() ? QPixmap::fromImage(decoded.image) : QPixmap();
}

PasswordPrompt::PasswordPrompt(AppState &state, SettingsStore &store, QWidget *anchor)
    : QDialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_state(state),
      m_store(store), m_anchor(anchor)
{
    setWindowTitle(QStringLiteral("密码输入..."));
    setObjectName(QStringLiteral("TForm13"));

    // Without a title bar the window draws its own border.
    auto *frame = new QFrame(this);
    frame->setFrameStyle(QFrame::Box | QFrame::Raised);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);

    bannerLabel = new QLabel(frame);
    bannerLabel->setFixedSize(257, 65);
    bannerLabel->setPixmap(bannerPixmap());

    promptLabel = new QLabel(QStringLiteral("请输入密码"), frame);
    passwordEdit = new QLineEdit(frame);
    maskPasswordEdit(passwordEdit);
    promptLabel->setBuddy(passwordEdit);

    changeButton = new QPushButton(QStringLiteral("密码设置"), frame);
    okButton = new QPushButton(QStringLiteral("确定"), frame);
    exitButton = new QPushButton(QStringLiteral("退出"), frame);

    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(1, 1, 1, 8);
    layout->setSpacing(8);
    layout->addWidget(bannerLabel, 0, Qt::AlignHCenter);
    auto *entry = new QHBoxLayout;
    entry->setContentsMargins(10, 0, 10, 0);
    entry->addWidget(promptLabel);
    entry->addWidget(passwordEdit, 1);
    layout->addLayout(entry);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(10, 0, 10, 0);
    buttons->addWidget(changeButton);
    buttons->addWidget(okButton);
    buttons->addWidget(exitButton);
    layout->addLayout(buttons);

    setTabOrder(passwordEdit, okButton);
    setTabOrder(okButton, exitButton);
    setTabOrder(exitButton, changeButton);
    passwordEdit->setFocus();
    // The filter on the entry lets Enter check the password directly instead of just moving focus.
    passwordEdit->installEventFilter(this);

    connect(okButton, &QPushButton::clicked, this, &PasswordPrompt::checkPassword);
    connect(exitButton, &QPushButton::clicked, this, &PasswordPrompt::quit);
    connect(changeButton, &QPushButton::clicked, this, &PasswordPrompt::changePassword);
    adjustSize();
    setFixedSize(size());
}

void PasswordPrompt::checkPassword()
{
    // Only a match sets the flag; the result passed to done below is read from it.
    if (PasswordMatches(m_state.StoredPassword, passwordEdit->text()))
        m_state.PasswordAccepted = 1;
    else
        messageBox(this, QMessageBox::Critical, QStringLiteral("错误"), QStringLiteral("密码错误！"));
    // One attempt per start: a wrong password ends the program.
    done(m_state.PasswordAccepted == 1 ? QDialog::Accepted : QDialog::Rejected);
}

void PasswordPrompt::quit()
{
    // Exit ends the prompt with the same Rejected result as a wrong password.
    reject();
}

void PasswordPrompt::changePassword()
{
    // The change dialog shares this AppState, so a changed password is what checkPassword compares
    // against next; exec blocks until it closes.
    PasswordChangeDialog change(m_state, m_store, m_anchor, this);
    change.exec();
    passwordEdit->setFocus();
}

bool PasswordPrompt::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == passwordEdit && isEnterKey(event)) {
        // checkPassword always closes the prompt, so the Enter key is consumed here and never
        // reaches the edit.
        checkPassword();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void PasswordPrompt::showEvent(QShowEvent *event)
{
    // Centring happens on every show, so the prompt follows the anchor's current geometry.
    centreOver(this, m_anchor);
    QDialog::showEvent(event);
}

} // namespace korvel::ui
