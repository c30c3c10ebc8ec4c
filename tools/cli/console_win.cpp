/*
 * Windows test of whether standard error is a terminal, via _isatty.
 */
#include "console.h"

#include <io.h>

namespace korvel::cli {

bool standardErrorIsTerminal()
{
    return ::_isatty(::_fileno(stderr)) != 0;
}

} // namespace korvel::cli
