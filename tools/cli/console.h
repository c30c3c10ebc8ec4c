#pragma once
// Text to the two standard streams. Qt's 8-bit encoding on Unix is UTF-8,
// which is what terminals and pipes of this system expect.

#include <QString>

#include <QByteArray>

#include <cstdio>

namespace korvel::cli {

/** Writes all bytes of a text, a NUL in it included (fputs would stop there). */
inline void writeStream(const QString &text, std::FILE *stream)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

/** Writes text and a line end to standard output. */
inline void printOutput(const QString &text)
{
    writeStream(text + QLatin1Char('\n'), stdout);
}

/** Writes text and a line end to standard error. */
inline void printError(const QString &text)
{
    writeStream(text + QLatin1Char('\n'), stderr);
}

/** Whether standard error is a terminal (a progress line is then redrawn in place). */
bool standardErrorIsTerminal();

/** Writes text as it is to standard error (for a progress line redrawn in place). */
inline void printErrorRaw(const QString &text)
{
    writeStream(text, stderr);
}

} // namespace korvel::cli
