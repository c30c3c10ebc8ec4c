#include "editors/ui/settingsdialog.h"

#include "editors/ui/keypreview.h"
#include "editors/ui/picklist.h"
#include "editors/ui/toolwindow.h"

#include <QAbstractButton>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTableWidget>

namespace korvel::ui {

SettingsDialog::SettingsDialog(QWidget *parent) : QWidget(parent) {}

SettingsDialog::~SettingsDialog()
{
    // QWidget deletes the controls after this destructor has run; an edit box
    // that loses the focus then must not call back into a dialog that is no
    // longer one.
    for (QObject *child : findChildren<QObject *>())
        disconnect(child, nullptr, this, nullptr);
}

void SettingsDialog::finishWindow()
{
    makeToolWindow(this);
    // One notice per user change, after the dialog has stored it: each
    // control's own handler was connected first and runs first. A text
    // edit counts once it is finished, not per key.
    for (PickList *list : findChildren<PickList *>())
        connect(list, &PickList::picked, this, &SettingsDialog::edited);
    for (QAbstractButton *button : findChildren<QAbstractButton *>())
        connect(button, &QAbstractButton::clicked, this, &SettingsDialog::edited);
    for (QLineEdit *edit : findChildren<QLineEdit *>())
        if (!qobject_cast<PickList *>(edit->parentWidget()))
            connect(edit, &QLineEdit::editingFinished, this, &SettingsDialog::edited);
    for (QTableWidget *table : findChildren<QTableWidget *>())
        connect(table, &QTableWidget::itemChanged, this, &SettingsDialog::edited);
}

void SettingsDialog::showDialog()
{
    showCentred(this);
}

void SettingsDialog::commitPendingEdits()
{
    QWidget *current = focusWidget();
    if (!current)
        return;
    // Focus events reach only the active window; an inactive dialog runs the leave check itself.
    if (!isActiveWindow())
        leaveControl(current);
    focusNextControl(current);
}

void SettingsDialog::watchLeaving(QWidget *control)
{
    control->installEventFilter(this);
}

bool SettingsDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Switching windows or opening a popup does not leave the control.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            leaveControl(static_cast<QWidget *>(watched));
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace korvel::ui
