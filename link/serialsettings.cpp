/*
 * Builds the clone link's line settings and timeouts, converts line settings into the values
 * QSerialPort takes, and maps a stored port name to the device to open.
 * SerialPort::configureForClone uses the clone pair. SerialWorker::applyLineSettings applies what
 * toQt returns.
 */
#include "link/serialsettings.h"

#include <QRegularExpression>

namespace korvel {

SerialLineSettings cloneLineSettings()
{
    SerialLineSettings s;
    // The clone link differs from the defaults only here: two stop bits and no XON/XOFF in either
    // direction.
    s.stopBits = StopBits::Two;
    s.xonXoffOutput = false;
    s.xonXoffInput = false;
    return s;
}

SerialTimeouts cloneTimeouts()
{
    SerialTimeouts t;
    // A 20 ms gap without a byte ends a received chunk. The other timeouts keep their defaults.
    t.readInterval = 20;
    return t;
}

QtLineSettings toQt(const SerialLineSettings &s)
{
    QtLineSettings q;
    q.baudRate = s.baudRate;
    // The integer value of dataBits is passed straight through as a QSerialPort::DataBits value.
    q.dataBits = static_cast<QSerialPort::DataBits>(static_cast<int>(s.dataBits));
    switch (s.parity) {
    case Parity::None:
        q.parity = QSerialPort::NoParity;
        break;
    case Parity::Odd:
        q.parity = QSerialPort::OddParity;
        break;
    case Parity::Even:
        q.parity = QSerialPort::EvenParity;
        break;
    case Parity::Mark:
        q.parity = QSerialPort::MarkParity;
        break;
    case Parity::Space:
        q.parity = QSerialPort::SpaceParity;
        break;
    }
    switch (s.stopBits) {
    case StopBits::One:
        q.stopBits = QSerialPort::OneStop;
        break;
    case StopBits::OneAndHalf:
        q.stopBits = QSerialPort::OneAndHalfStop;
        break;
    case StopBits::Two:
        q.stopBits = QSerialPort::TwoStop;
        break;
    }
    // Qt has one flow control kind for both directions.
    if (s.ctsOutputFlow || s.rtsControl == RtsControl::Handshake)
        q.flowControl = QSerialPort::HardwareControl;
    else if (s.xonXoffOutput || s.xonXoffInput)
        q.flowControl = QSerialPort::SoftwareControl;
    else
        q.flowControl = QSerialPort::NoFlowControl;
    // DTR is raised for its handshake too, so the other side sees it.
    q.dtr = s.dtrControl != DtrControl::Disable;
    // RTS is raised for Enable and Handshake only. SerialWorker sets it only when flow control is
    // not hardware.
    q.rts = s.rtsControl == RtsControl::Enable || s.rtsControl == RtsControl::Handshake;
    return q;
}

QString systemPortName(const QString &name, PortPlatform platform)
{
    // Windows names go to Qt unchanged.
    if (platform == PortPlatform::Windows)
        return name;
    // Any name with a slash is taken as a path already.
    if (name.contains(QLatin1Char('/')))
        return name;
    static const QRegularExpression com(QStringLiteral("^COM([1-9][0-9]*)$"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = com.match(name);
    // COMn maps to ttyS(n-1): "COM1" gives "/dev/ttyS0" and "com3" gives "/dev/ttyS2".
    if (m.hasMatch())
        return QStringLiteral("/dev/ttyS%1").arg(m.captured(1).toLongLong() - 1);
    // A name that does not match, such as "ttyUSB0", "COM0" or "COM01", is prefixed with "/dev/".
    // "ttyUSB0" becomes "/dev/ttyUSB0".
    return QStringLiteral("/dev/") + name;
}

} // namespace korvel
