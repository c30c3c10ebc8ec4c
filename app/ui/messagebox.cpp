/*
 * Shows Qt message boxes through one entry point that an installed handler can intercept.
 * messageBox and messageDialog pack their arguments into a MessageRequest and pass it to show.
 * show gives the request to the handler when one is set, and otherwise runs a modal, always-on-top
 * QMessageBox. setMessageHandler swaps the handler and returns the previous one, so a caller can
 * put it back afterwards.
 */
#include "app/ui/messagebox.h"

#include <QApplication>

namespace korvel::ui {

namespace {

MessageHandler &handler()
{
    // A function-local static, built on first use and shared by every call; it stays empty until
    // setMessageHandler stores one.
    static MessageHandler current;
    return current;
}

QMessageBox::StandardButton show(QWidget *parent, const MessageRequest &request)
{
    if (handler())
        return handler()(request);
    // An empty caption falls back to the application's display name, which is what messageDialog
    // relies on.
    QMessageBox box(request.icon, request.caption.isEmpty() ? QApplication::applicationDisplayName() : request.caption,
                    request.text, request.buttons, parent);
    if (!request.informativeText.isEmpty())
        box.setInformativeText(request.informativeText);
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

} // namespace

QMessageBox::StandardButton messageBox(QWidget *parent, QMessageBox::Icon icon, const QString &caption,
                                       const QString &text, QMessageBox::StandardButtons buttons,
                                       const QString &informativeText)
{
    return show(parent, {icon, caption, text, informativeText, buttons});
}

QMessageBox::StandardButton messageDialog(QWidget *parent, QMessageBox::Icon icon, const QString &text,
                                          QMessageBox::StandardButtons buttons, const QString &informativeText)
{
    return show(parent, {icon, QString(), text, informativeText, buttons});
}

MessageHandler setMessageHandler(MessageHandler next)
{
    MessageHandler previous = std::move(handler());
    handler() = std::move(next);
    return previous;
}

} // namespace korvel::ui
