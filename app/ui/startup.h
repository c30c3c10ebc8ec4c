#pragma once
// The program's start-up sequence: main window, password gate, dialogs,
// message loop; and what the command line asks of it.

#include "editors/editorstate.h"

#include <QString>
#include <QStringList>

#include <optional>

class QApplication;

namespace korvel::ui {

class MainWindow;

/** What the command line asks for once the password was accepted. */
struct StartOptions
{
    /** The language to start in (--lang); Chinese without the option. */
    Language language = Language::Chinese;
    /** A data file to open (absolute path); empty for none. */
    QString fileName;
};

/** The outcome of reading the command line: options, or what is wrong with it. */
struct CommandLine
{
    std::optional<StartOptions> options;
    QString error;
};

/** Reads `arguments` (program name first, Qt's own options already taken out); a relative FILE is made
 * absolute. */
CommandLine parseCommandLine(const QStringList &arguments);

/**
 * After the password and the dialogs: switches to the requested language the
 * way the language dialog's OK does, shows the window and opens the file the
 * way File > Open does.
 */
void applyStartOptions(MainWindow &window, const StartOptions &options);

/** Window-system settings that must be made before the QApplication exists. */
void prepareWindowSystem();

/** Runs the program on `app` and returns its exit code; the main window appears only after the password. */
int runProgram(QApplication &app, const StartOptions &options = {});

} // namespace korvel::ui
