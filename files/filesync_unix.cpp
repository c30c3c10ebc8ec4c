#include "files/filesync.h"

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace korvel {

std::optional<QString> syncFileToDisk(int handle)
{
    // File systems and devices that cannot sync say so with these; the data
    // was still written, so they are no failure.
    if (::fsync(handle) != 0 && errno != EINVAL && errno != EROFS && errno != ENOTSUP)
        return QString::fromLocal8Bit(std::strerror(errno));
    return std::nullopt;
}

} // namespace korvel
