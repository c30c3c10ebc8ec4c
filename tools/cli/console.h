#pragma once
// Text to the two standard streams. Qt's 8-bit encoding on Unix is UTF-8,
// which is what terminals and pipes of this system expect.

#include <QString>

#include <cstdio>

namespace korvel::cli {

/** Writes text and a line end to standard output. */
inline void printOutput(const QString &text)
{
    std::fputs((text + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

/** Writes text and a line end to standard error. */
inline void printError(const QString &text)
{
    std::fputs((text + QLatin1Char('\n')).toUtf8().constData(), stderr);
    std::fflush(stderr);
}

/** Whether standard error is a terminal (a progress line is then redrawn in place). */
bool standardErrorIsTerminal();

/** Writes text as it is to standard error (for a progress line redrawn in place). */
inline void printErrorRaw(const QString &text)
{
    std::fputs(text.toUtf8().constData(), stderr);
    std::fflush(stderr);
}

} // namespace korvel::cli
