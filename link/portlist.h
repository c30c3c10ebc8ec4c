#pragma once
// The serial ports that exist on this system, named by their adapter, for the
// port dialog and the command line's port list.

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace korvel {

/** One serial port as the system describes it (filled from QSerialPortInfo, or by hand in tests). */
struct PortInfo
{
    /** The name the settings store keeps for the port ("/dev/ttyUSB0" on Unix, "COM3" on Windows). */
    QString name;
    /** The adapter's description ("USB serial adapter"); may be empty. */
    QString description;
    QString manufacturer;
    /** USB vendor and product ids; 0 when the port is not on USB. */
    quint16 vendorId = 0;
    quint16 productId = 0;

    /** Whether the port is a USB adapter (it has a vendor id). */
    bool isUsb() const { return vendorId != 0; }
    bool operator==(const PortInfo &) const = default;
};

/** The serial ports Qt Serial Port finds on this system (pseudo-terminals are not listed), unsorted. */
QList<PortInfo> availablePorts();

/**
 * The ports in the order they are offered: USB adapters first, then the
 * others; by name within each group, ignoring case, with numbers compared by
 * value (ttyUSB2 before ttyUSB10).
 */
QList<PortInfo> sortedPorts(QList<PortInfo> ports);

/** The names of the available ports, in the order they are offered. */
QStringList availablePortNames();

/**
 * How a port is shown: "/dev/ttyUSB0 — USB serial adapter". A USB adapter
 * names its description, else its manufacturer, else its ids ("USB
 * 1a2b:3c4d"); any other port shows its name alone, or with its description
 * when it has one.
 */
QString portLabel(const PortInfo &port);

/** The name without blanks and control characters (code points up to U+0020) at either end. */
QString trimPortName(const QString &name);

} // namespace korvel
