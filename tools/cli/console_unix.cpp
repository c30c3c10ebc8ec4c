/*
 * Unix test of whether standard error is a terminal, via isatty.
 */
#include "console.h"

#include <unistd.h>

namespace korvel::cli {

bool standardErrorIsTerminal()
{
    return ::isatty(STDERR_FILENO) == 1;
}

} // namespace korvel::cli
