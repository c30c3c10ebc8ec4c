#pragma once
// The program's start-up sequence: main window, password gate, dialogs,
// message loop.

class QApplication;

namespace korvel::ui {

/** Runs the program on `app` and returns its exit code; the main window appears only after the password. */
int runProgram(QApplication &app);

} // namespace korvel::ui
