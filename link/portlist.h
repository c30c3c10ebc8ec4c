#pragma once
// The serial ports that exist on this system, for the port dialog.

#include <QString>
#include <QStringList>

#include <optional>

namespace korvel {

/** Where the kernel lists its terminal devices. */
inline constexpr const char *SysfsTtyRoot = "/sys/class/tty";

/**
 * The serial devices behind the entries of `ttyRoot` (a sysfs class folder,
 * or a fake one in tests) as /dev paths, sorted ignoring case. Entries
 * without a device (virtual consoles, pseudo-terminals) and the ttyS
 * placeholders without hardware (UART type 0) are left out. Nothing when the
 * folder cannot be read.
 */
std::optional<QStringList> listSerialPorts(const QString &ttyRoot = QString::fromLatin1(SysfsTtyRoot));

/** The name without blanks and control characters (code points up to U+0020) at either end. */
QString trimPortName(const QString &name);

} // namespace korvel
