#pragma once
// The settings dialogs are fixed-size, always-on-top, modeless tool windows
// with only a close box, centred over the main window when they are shown.

class QWidget;

namespace korvel::ui {

/** Sets the window kind and flags; call before the first show. */
void makeToolWindow(QWidget *dialog);
/** Shows a hidden dialog centred over its parent window; a dialog already shown is only raised. */
void showCentred(QWidget *dialog);

} // namespace korvel::ui
