#pragma once
// Message boxes in the program's two styles: in Chinese mode a box with its
// own caption, in English mode a message dialog that shows only its icon,
// text and buttons. Every window reports through here, so tests can answer
// the boxes without a user.

#include <QMessageBox>
#include <QString>

#include <functional>

namespace korvel::ui {

/** What a window asks the user. */
struct MessageRequest
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString caption; // empty for the English message dialog
    QString text;
    QString informativeText;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
};

/** Chinese-mode box: caption, text, icon and buttons. */
QMessageBox::StandardButton messageBox(QWidget *parent, QMessageBox::Icon icon, const QString &caption,
                                       const QString &text,
                                       QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                       const QString &informativeText = {});
/** English-mode message dialog: icon, text and buttons, no caption of its own. */
QMessageBox::StandardButton messageDialog(QWidget *parent, QMessageBox::Icon icon, const QString &text,
                                          QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                          const QString &informativeText = {});

using MessageHandler = std::function<QMessageBox::StandardButton(const MessageRequest &)>;
/** Replaces the interactive boxes (tests); an empty handler restores them. Returns the previous one. */
MessageHandler setMessageHandler(MessageHandler handler);

} // namespace korvel::ui
