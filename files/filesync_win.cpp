/*
 * Syncs an open file on Windows with _commit; any failure returns its errno text.
 */
#include "files/filesync.h"

#include <cerrno>
#include <cstring>

#include <io.h>

namespace korvel {

std::optional<QString> syncFileToDisk(int handle)
{
    if (::_commit(handle) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    return std::nullopt;
}

} // namespace korvel
