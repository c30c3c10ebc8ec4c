// Windows: the reason comes from what Qt Serial Port reports when it tries
// the port once more; there are no owning groups to name.

#include "link/portfailure.h"

#include "link/portlist.h"

#include <QSerialPort>

#include <cerrno>

namespace korvel {

PortOpenFailure probeOpenFailure(const QString &device)
{
    PortOpenFailure failure;
    failure.device = device;
    failure.ports = listSerialPorts().value_or(QStringList());
    QSerialPort port(device);
    if (port.open(QIODevice::ReadWrite)) {
        port.close();
        failure.errorNumber = EBUSY;
        return failure;
    }
    switch (port.error()) {
    case QSerialPort::DeviceNotFoundError:
        failure.errorNumber = ENOENT;
        break;
    case QSerialPort::PermissionError:
        failure.errorNumber = EBUSY; // Windows refuses a port another program holds as access denied
        break;
    case QSerialPort::UnsupportedOperationError:
        failure.errorNumber = ENOTTY;
        break;
    default:
        failure.errorNumber = EIO;
        break;
    }
    return failure;
}

} // namespace korvel
