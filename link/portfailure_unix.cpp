// Finding out why a device did not open needs what Qt Serial Port does not
// report: the system's error number of a plain open, the group that owns the
// device (for the dialout hint) and whether the device is a terminal at all.

#include "link/portfailure.h"

#include "link/portlist.h"

#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace korvel {

PortOpenFailure probeOpenFailure(const QString &device)
{
    PortOpenFailure failure;
    failure.device = device;
    failure.ports = listSerialPorts().value_or(QStringList());
    const QByteArray path = device.toLocal8Bit();
    struct stat info
    {
    };
    if (::stat(path.constData(), &info) == 0) {
        if (const group *g = ::getgrgid(info.st_gid))
            failure.group = QString::fromLocal8Bit(g->gr_name);
        if (!S_ISCHR(info.st_mode)) {
            failure.errorNumber = ENOTTY; // a regular file, a folder, a pipe
            return failure;
        }
    }
    const int fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        failure.errorNumber = errno;
        return failure;
    }
    // A character device that takes no line settings (/dev/null, /dev/zero)
    // is no serial port; one that does opens now, so another program holds
    // its lock (or the open raced with it).
    termios t{};
    failure.errorNumber = ::tcgetattr(fd, &t) != 0 ? ENOTTY : EBUSY;
    ::close(fd);
    return failure;
}

} // namespace korvel
