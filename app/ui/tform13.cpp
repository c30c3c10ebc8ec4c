/*
 * Builds a frameless, always-on-top password dialog with a banner, a masked entry and three
 * buttons, and checks the entry against the password held in the shared AppState. OK, or Enter in
 * the entry through the event filter, sets PasswordAccepted on a match and closes the dialog
 * either way. The dialog is accepted or rejected according to that flag. The settings button runs
 * TForm14 on the same AppState, so a password changed there is the one the next OK checks. Each
 * time the dialog is shown it is centred over the anchor, or over the screen when there is none.
 */
#include "app/ui/tform13.h"

#include "app/password.h"
#include "app/ui/jpegimage.h"
#include "app/ui/messagebox.h"
#include "app/ui/tform14.h"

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
    // If there is no anchor and no screen, the function returns without moving the window.
    QPoint centre;
    if (anchor)
        centre = anchor->geometry().center();
    else if (QScreen *screen = window->screen())
        centre = screen->availableGeometry().center();
    else
        return;
    // The rectangle starts at the origin with the outer frame's size, so moveCenter yields the
    // top-left to move to. For example, a 301x201 frame centred on (500,400) gives (350,300).
    QRect frame(QPoint(), window->frameGeometry().size());
    frame.moveCenter(centre);
    window->move(frame.topLeft());
}

QPixmap bannerPixmap()
{
    // The resource is registered before its path is opened.
    initBannerResource();
    QFile file(QStringLiteral(":/app/banner.jpg"));
    // A missing resource or a failed decode gives a null pixmap, which leaves Image1 blank.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const JpegResult decoded = decodeJpeg(file.readAll());
    return decoded.ok() ? QPixmap::fromImage(decoded.image) : QPixmap();
}

TForm13::TForm13(AppState &state, SettingsStore &store, QWidget *anchor)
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

    Image1 = new QLabel(frame);
    // The fixed size keeps the banner's space in the layout even when the pixmap is null.
    Image1->setFixedSize(257, 65);
    Image1->setPixmap(bannerPixmap());

    Label1 = new QLabel(QStringLiteral("请输入密码"), frame);
    Edit1 = new QLineEdit(frame);
    maskPasswordEdit(Edit1);
    Label1->setBuddy(Edit1);

    Button3 = new QPushButton(QStringLiteral("密码设置"), frame);
    Button1 = new QPushButton(QStringLiteral("确定"), frame);
    Button2 = new QPushButton(QStringLiteral("退出"), frame);

    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(1, 1, 1, 8);
    layout->setSpacing(8);
    layout->addWidget(Image1, 0, Qt::AlignHCenter);
    auto *entry = new QHBoxLayout;
    entry->setContentsMargins(10, 0, 10, 0);
    entry->addWidget(Label1);
    entry->addWidget(Edit1, 1);
    layout->addLayout(entry);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(10, 0, 10, 0);
    buttons->addWidget(Button3);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    layout->addLayout(buttons);

    // The tab order runs entry, OK, Exit, settings, which differs from the left-to-right order of
    // the buttons.
    setTabOrder(Edit1, Button1);
    setTabOrder(Button1, Button2);
    setTabOrder(Button2, Button3);
    Edit1->setFocus();
    // The filter lets Enter in the entry run Button1Click.
    Edit1->installEventFilter(this);

    connect(Button1, &QPushButton::clicked, this, &TForm13::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm13::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm13::Button3Click);
    adjustSize();
    // The size is frozen at the layout's preferred size, so the window cannot be resized.
    setFixedSize(size());
}

void TForm13::Button1Click()
{
    if (PasswordMatches(m_state.StoredPassword, Edit1->text()))
        m_state.PasswordAccepted = 1;
    else
        messageBox(this, QMessageBox::Critical, QStringLiteral("错误"), QStringLiteral("密码错误！"));
    // One attempt per start: a wrong password ends the program.
    done(m_state.PasswordAccepted == 1 ? QDialog::Accepted : QDialog::Rejected);
}

void TForm13::Button2Click()
{
    reject();
}

void TForm13::Button3Click()
{
    // The change dialog is modal and parented to this prompt, and it shares m_state. When it
    // closes, focus returns to the entry for the next attempt.
    TForm14 change(m_state, m_store, m_anchor, this);
    change.exec();
    Edit1->setFocus();
}

bool TForm13::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true consumes the key, so the edit never sees the Enter that triggered OK.
    if (watched == Edit1 && isEnterKey(event)) {
        Button1Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TForm13::showEvent(QShowEvent *event)
{
    // Centring happens on every show, before the base handling, using the anchor's position at
    // that moment.
    centreOver(this, m_anchor);
    QDialog::showEvent(event);
}

} // namespace korvel::ui
