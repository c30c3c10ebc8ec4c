#pragma once
// Why a serial port did not open, found by trying the device, and the reason
// in words a user can act on.

#include "editors/editorstate.h"

#include <QString>
#include <QStringList>

namespace korvel {

/** What is known about a port that did not open. */
struct PortOpenFailure
{
    /** errno of the failed open; ENOTTY for a file or a device that is not a terminal (/dev/null). */
    int errorNumber = 0;
    QString device;    // device path, such as /dev/ttyUSB0
    QString group;     // group owning the device, when known
    QStringList ports; // the serial ports that exist
};

/** The reason a port did not open, in words a user can act on. */
QString describeOpenFailure(const PortOpenFailure &failure, Language language);

/** Why a device did not open, found by trying it: the kind of failure, owning group and the ports that exist.
 */
PortOpenFailure probeOpenFailure(const QString &device);

} // namespace korvel
