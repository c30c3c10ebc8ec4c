/*
 * Gathers the ports Qt Serial Port finds, orders them for offering, and formats how each is shown.
 * availablePortNames chains availablePorts, then sortedPorts, then takes the names. sortedPorts
 * puts USB adapters first and orders names with compareNatural, so digit runs compare as numbers.
 * portLabel and trimPortName work on single values and share no state.
 */
#include "link/portlist.h"

#include <QSerialPortInfo>

#include <algorithm>

namespace korvel {

namespace {

// Case-insensitive comparison where runs of digits compare by value.
int compareNatural(const QString &a, const QString &b)
{
    // Two indexes are needed because digit runs of different lengths move each string forward by a
    // different amount.
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a.at(i).isDigit() && b.at(j).isDigit()) {
            qsizetype ei = i;
            qsizetype ej = j;
            while (ei < a.size() && a.at(ei).isDigit())
                ++ei;
            while (ej < b.size() && b.at(ej).isDigit())
                ++ej;
            // Leading zeros do not count; then the longer run is the larger number.
            QStringView da = QStringView(a).mid(i, ei - i);
            QStringView db = QStringView(b).mid(j, ej - j);
            // Leading zeros are stripped but one digit is kept, so "000" becomes "0" and never
            // empty.
            while (da.size() > 1 && da.front() == QLatin1Char('0'))
                da = da.mid(1);
            while (db.size() > 1 && db.front() == QLatin1Char('0'))
                db = db.mid(1);
            // A longer run without leading zeros is a larger number. For "ttyUSB10" against
            // "ttyUSB2", "10" has 2 digits and "2" has 1, so the result is 1. Runs of equal length
            // compare character by character, which matches numeric order.
            if (da.size() != db.size())
                return da.size() < db.size() ? -1 : 1;
            if (const int c = da.compare(db); c != 0)
                return c;
            i = ei;
            j = ej;
            continue;
        }
        // Case-folded UTF-16 code units are compared directly, with no locale rules.
        const char16_t ca = a.at(i).toCaseFolded().unicode();
        const char16_t cb = b.at(j).toCaseFolded().unicode();
        if (ca != cb)
            return ca < cb ? -1 : 1;
        ++i;
        ++j;
    }
    // When one name is a prefix of the other, the shorter sorts first: "ttyS" comes before
    // "ttyS1".
    if (i < a.size() || j < b.size())
        return i < a.size() ? 1 : -1;
    // "COM1" against "com1", or "COM01" against "COM1", ties up to here. The plain comparison
    // still gives them a fixed order.
    return a.compare(b); // equal but for case or leading zeros: still a fixed order
}

} // namespace

QList<PortInfo> availablePorts()
{
    QList<PortInfo> ports;
    const QList<QSerialPortInfo> found = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : found) {
        PortInfo port;
#ifdef Q_OS_WIN
        // On Windows the stored name is the bare port name such as "COM3". Elsewhere it is the
        // full device path.
        port.name = info.portName();
#else
        port.name = info.systemLocation();
#endif
        port.description = info.description().trimmed();
        port.manufacturer = info.manufacturer().trimmed();
        // Ids the system does not report stay 0, so isUsb is false for them.
        if (info.hasVendorIdentifier())
            port.vendorId = info.vendorIdentifier();
        if (info.hasProductIdentifier())
            port.productId = info.productIdentifier();
        ports.append(port);
    }
    return ports;
}

QList<PortInfo> sortedPorts(QList<PortInfo> ports)
{
    // The stable sort keeps the found order for entries that compare equal. A USB entry comes
    // before a non-USB one whatever the names.
    std::stable_sort(ports.begin(), ports.end(), [](const PortInfo &a, const PortInfo &b) {
        if (a.isUsb() != b.isUsb())
            return a.isUsb();
        return compareNatural(a.name, b.name) < 0;
    });
    return ports;
}

QStringList availablePortNames()
{
    QStringList names;
    for (const PortInfo &port : sortedPorts(availablePorts()))
        names.append(port.name);
    return names;
}

QString portLabel(const PortInfo &port)
{
    QString about = port.description;
    if (port.isUsb()) {
        if (about.isEmpty())
            about = port.manufacturer;
        // Each id is four zero-padded hex digits, so vendor 0x403 shows as "0403".
        if (about.isEmpty())
            about = QStringLiteral("USB %1:%2")
                        .arg(port.vendorId, 4, 16, QLatin1Char('0'))
                        .arg(port.productId, 4, 16, QLatin1Char('0'));
    }
    return about.isEmpty() ? port.name : port.name + QStringLiteral(" — ") + about;
}

QString trimPortName(const QString &name)
{
    qsizetype first = 0;
    qsizetype last = name.size();
    // Only the ends are trimmed: code units up to 0x20 inside the name stay. A name of nothing but
    // blanks gives an empty string.
    while (first < last && name.at(first).unicode() <= 0x20)
        ++first;
    while (last > first && name.at(last - 1).unicode() <= 0x20)
        --last;
    return name.mid(first, last - first);
}

} // namespace korvel
