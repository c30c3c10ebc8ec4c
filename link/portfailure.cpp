/*
 * Turns a PortOpenFailure into one sentence a user can act on, in English, or in Chinese for any
 * other language. The errno values fall into four groups: permission, port in use, missing device,
 * and not a terminal. Each group names the device and, where it helps, the group to join or the
 * ports that exist. Any other errno falls back to the system's text for it.
 */
#include "link/portfailure.h"

#include <cerrno>
#include <cstring>

namespace korvel {

QString describeOpenFailure(const PortOpenFailure &failure, Language language)
{
    const bool english = language == Language::English;
    const QString device = failure.device;
    switch (failure.errorNumber) {
    case EACCES:
    case EPERM: {
        // With no known owning group the hint names "dialout". A known group such as "uucp" is
        // named instead.
        const QString group = failure.group.isEmpty() ? QStringLiteral("dialout") : failure.group;
        // "$USER" is left for the user's shell to expand. For group "uucp" the command reads "sudo
        // usermod -aG uucp $USER".
        const QString command = QStringLiteral("sudo usermod -aG %1 $USER").arg(group);
        if (english)
            return QStringLiteral(
                       "Permission denied on %1. The port belongs to the group \"%2\"; add your user "
                       "to it with\n    %3\nthen log out and log in again for the change to take "
                       "effect.")
                .arg(device, group, command);
        return QStringLiteral(
                   "没有打开 %1 的权限。该端口属于用户组“%2”，请用以下命令把当前用户加入该组：\n    %3\n"
                   "然后注销并重新登录，设置才会生效。")
            .arg(device, group, command);
    }
    case EBUSY:
    case EWOULDBLOCK:
        if (english)
            return QStringLiteral("%1 is in use by another program. Close that program and try again.")
                .arg(device);
        return QStringLiteral("%1 正被另一个程序占用。请关闭那个程序后再试。").arg(device);
    case ENOENT:
    case ENODEV:
    case ENXIO: {
        // The joined list is used only when it is not empty. For example, {"/dev/ttyUSB0",
        // "/dev/ttyS0"} ends the sentence with "are: /dev/ttyUSB0, /dev/ttyS0."
        const QString ports = failure.ports.join(QStringLiteral(", "));
        if (english)
            return failure.ports.isEmpty()
                       ? QStringLiteral(
                             "There is no such device: %1. No serial ports were found on this computer.")
                             .arg(device)
                       : QStringLiteral(
                             "There is no such device: %1. The serial ports on this computer are: %2.")
                             .arg(device, ports);
        return failure.ports.isEmpty()
                   ? QStringLiteral("没有这个设备：%1。这台电脑上没有找到串口。").arg(device)
                   : QStringLiteral("没有这个设备：%1。这台电脑上的串口有：%2。").arg(device, ports);
    }
    // The probe reports ENOTTY for a path that is not a character device and for a device that
    // refuses terminal attributes.
    case ENOTTY:
        if (english)
            return QStringLiteral("%1 is not a serial port. Choose the port of the programming cable.")
                .arg(device);
        return QStringLiteral("%1 不是串口。请选择写频线所在的端口。").arg(device);
    default:
        break;
    }
    // The system's message comes in the local 8-bit encoding, so it is converted from that
    // encoding.
    const QString why = QString::fromLocal8Bit(std::strerror(failure.errorNumber));
    if (english)
        return QStringLiteral("%1 cannot be opened: %2.").arg(device, why);
    return QStringLiteral("无法打开 %1：%2。").arg(device, why);
}

} // namespace korvel
