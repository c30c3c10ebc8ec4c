#pragma once
// The jobs behind korvel-cli's commands. Each one is a thin sequence of
// calls into the core library (sessions, transfer, data files, report,
// port list); it prints its own failures and returns the exit status.

#include "arguments.h"

namespace korvel::cli {

/** Exit statuses of korvel-cli. */
enum ExitStatus { ExitDone = 0, ExitFailed = 1, ExitUsage = 2 };

/** True for the commands that draw and need a QGuiApplication rather than a QCoreApplication. */
bool needsGui(const QString &command);

/** Runs a parsed command; the application object must exist. */
int runCommand(const QString &command, const ParsedCommand &parsed);

} // namespace korvel::cli
