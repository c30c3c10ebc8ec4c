/*
 * Sends both kinds of message, the boxes with their own caption and the caption-less dialogs,
 * through one function. That function either passes the request to a replaceable handler or builds
 * and runs a modal QMessageBox. The handler is a function-local static, so setMessageHandler and
 * show share it without a global object. While a handler is set, no window is created and its
 * return value stands in for the clicked button.
 */
#include "common/ui/messagebox.h"

#include <QAbstractButton>
#include <QApplication>

#include <utility>

namespace korvel::ui {

namespace {

MessageHandler &handler()
{
    // Starts empty. An empty std::function tests false, which sends show to the real box.
    static MessageHandler current;
    return current;
}

/** The button captions of a Chinese system message box; Qt ships its own in English only. */
void setChineseButtonTexts(QMessageBox &box)
{
    static const std::pair<QMessageBox::StandardButton, const char *> texts[] = {
        {QMessageBox::Ok, "确定"},
        {QMessageBox::Cancel, "取消"},
        {QMessageBox::Yes, "是"},
        {QMessageBox::No, "否"},
        {QMessageBox::Retry, "重试"},
        {QMessageBox::Save, "保存"},
        {QMessageBox::Discard, "不保存"}};
    for (const auto &[which, text] : texts)
        if (QAbstractButton *button = box.button(which))
            button->setText(QString::fromUtf8(text));
}

QMessageBox::StandardButton show(QWidget *parent, const MessageRequest &request)
{
    if (handler())
        return handler()(request);
    // An empty caption falls back to the application's display name as the window title.
    QMessageBox box(request.icon,
                    request.caption.isEmpty() ? QApplication::applicationDisplayName() : request.caption,
                    request.text, request.buttons, parent);
    if (!request.informativeText.isEmpty())
        box.setInformativeText(request.informativeText);
    // A box with a caption of its own is the Chinese one: its buttons speak Chinese too.
    if (!request.caption.isEmpty())
        setChineseButtonTexts(box);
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
                                          QMessageBox::StandardButtons buttons,
                                          const QString &informativeText)
{
    return show(parent, {icon, QString(), text, informativeText, buttons});
}

MessageHandler setMessageHandler(MessageHandler next)
{
    // The stored handler is moved out and then overwritten, so the caller gets back the one that
    // was installed. Passing an empty handler here brings the interactive boxes back.
    MessageHandler previous = std::move(handler());
    handler() = std::move(next);
    return previous;
}

} // namespace korvel::ui
