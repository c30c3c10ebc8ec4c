#pragma once
// Line settings and timeouts of a serial port, how a port name maps to the
// system's device on each platform, and how the settings map onto Qt Serial
// Port. Kept apart from the port itself so the mappings can be checked
// without a device.

#include <QSerialPort>
#include <QString>
#include <QtGlobal>

#include <compare>

namespace korvel {

/** DTR line: off, on, or hardware handshake. */
enum class DtrControl { Disable, Enable, Handshake };
/** RTS line: off, on, hardware handshake, or on only while transmitting. */
enum class RtsControl { Disable, Enable, Handshake, WhileSending };
enum class DataBits { Five = 5, Six, Seven, Eight };
enum class Parity { None, Odd, Even, Mark, Space };
enum class StopBits { One, OneAndHalf, Two };

/**
 * Every line setting of the port, with the port's defaults. Qt Serial Port
 * applies the rate, data bits, parity, stop bits, DTR, RTS and the flow control
 * kind (RTS/CTS or XON/XOFF in both directions); the others are stored and
 * reported back but not applied: DSR output flow, DSR sensitivity,
 * continue-on-XOFF, the XON/XOFF limits and characters (the driver's own
 * 0x11/0x13 are used), the replacement of bytes with parity errors and RTS
 * raised only while sending (RTS then stays off). Parity is checked
 * whenever a parity is set; ignoreNullChar is done by the port itself.
 */
struct SerialLineSettings
{
    qint32 baudRate = 9600;
    bool parityCheck = false;
    bool ctsOutputFlow = false;
    bool dsrOutputFlow = false;
    DtrControl dtrControl = DtrControl::Enable;
    bool dsrSensitivity = false;
    bool txContinueOnXoff = true;
    bool xonXoffOutput = true;
    bool xonXoffInput = true;
    bool replaceParityErrors = false;
    bool ignoreNullChar = false;
    RtsControl rtsControl = RtsControl::Enable;
    quint16 xonLimit = 500;
    quint16 xoffLimit = 500;
    DataBits dataBits = DataBits::Eight;
    Parity parity = Parity::None;
    StopBits stopBits = StopBits::One;
    quint8 xonChar = 0x11;
    quint8 xoffChar = 0x13;
    quint8 replacementChar = 0x00;

    bool operator==(const SerialLineSettings &) const = default;
};

/**
 * Timeouts in ms, with the port's defaults; 0 means no limit. A chunk of
 * received bytes ends when no byte follows within readInterval ms (all bits
 * set, with no total limit: every read is its own chunk), or when the total
 * limit, readTotalMultiplier x 4096 + readTotalConstant ms from the chunk's
 * start, passes. The write limits are stored only: blocks always leave whole.
 */
struct SerialTimeouts
{
    quint32 readInterval = 100;
    quint32 readTotalMultiplier = 0;
    quint32 readTotalConstant = 0;
    quint32 writeTotalMultiplier = 0;
    quint32 writeTotalConstant = 0;

    bool operator==(const SerialTimeouts &) const = default;
};

/** The settings of the clone link: 9600 baud, 8 data bits, no parity, 2 stop bits, no flow control. */
SerialLineSettings cloneLineSettings();
/** The clone link's timeouts: chunks end after 20 ms without a byte. */
SerialTimeouts cloneTimeouts();

/** What Qt Serial Port is told for a set of line settings. */
struct QtLineSettings
{
    qint32 baudRate = 9600;
    QSerialPort::DataBits dataBits = QSerialPort::Data8;
    QSerialPort::Parity parity = QSerialPort::NoParity;
    QSerialPort::StopBits stopBits = QSerialPort::OneStop;
    QSerialPort::FlowControl flowControl = QSerialPort::NoFlowControl;
    bool dtr = true;
    bool rts = true;

    bool operator==(const QtLineSettings &) const = default;
};

/** The Qt Serial Port values for the settings (see SerialLineSettings for what is not applied). */
QtLineSettings toQt(const SerialLineSettings &settings);

enum class PortPlatform { Windows, Unix };
#ifdef Q_OS_WIN
inline constexpr PortPlatform NativePortPlatform = PortPlatform::Windows;
#else
inline constexpr PortPlatform NativePortPlatform = PortPlatform::Unix;
#endif

/**
 * The name Qt Serial Port opens for a port name: on Windows the name as it
 * is; elsewhere "COMn" is /dev/ttyS(n-1), a name with "/" is a path and any
 * other name is a device under /dev.
 */
QString systemPortName(const QString &name, PortPlatform platform = NativePortPlatform);

} // namespace korvel
