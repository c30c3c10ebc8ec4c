#include "editors/ui/settingsdialog.h"

#include "editors/ui/keypreview.h"
#include "editors/ui/toolwindow.h"

#include <QFocusEvent>

namespace korvel::ui {

SettingsDialog::SettingsDialog(QWidget *parent) : QWidget(parent) {}

void SettingsDialog::finishWindow()
{
    makeToolWindow(this);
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
