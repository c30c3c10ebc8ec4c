#pragma once
// What the two settings dialogs share: a fixed-size, always-on-top tool
// window centred over the main window, leave checks that run when the focus
// leaves a control, and the commit of a pending edit before a command reads
// the values.

#include <QWidget>

namespace korvel::ui {

class SettingsDialog : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsDialog(QWidget *parent = nullptr);
    ~SettingsDialog() override;

    /** Shows the dialog centred over the main window; no effect when it is already shown. */
    void showDialog();
    /** Ends a pending edit: moves the focus to the next control so that leave checks and cell commits run. */
    void commitPendingEdits();
    /** Shows the bound values again after they were changed elsewhere (read, Open, language switch, New). */
    virtual void reload() = 0;

signals:
    /** The user changed a value: a list pick, a check box or button click, a finished text or cell edit. */
    void edited();

protected:
    /** Turns the dialog into its tool window; call once its layout exists. */
    void finishWindow();
    /** Runs the leave check of `control` when the focus moves away from it. */
    void watchLeaving(QWidget *control);
    /** The leave check of a watched control. */
    virtual void leaveControl(QWidget *control) = 0;

    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace korvel::ui
