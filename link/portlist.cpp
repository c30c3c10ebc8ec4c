#include "link/portlist.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace korvel {

namespace {

// The serial core reports "0" (no UART) for ports it only reserved a name
// for; those cannot be opened as serial ports.
bool isPlaceholder(const QString &entry)
{
    QFile type(entry + QStringLiteral("/type"));
    if (!type.open(QIODevice::ReadOnly))
        return false;
    return type.readAll().trimmed() == "0";
}

} // namespace

std::optional<QStringList> listSerialPorts(const QString &ttyRoot)
{
    const QDir root(ttyRoot);
    if (!root.exists() || !root.isReadable())
        return std::nullopt;
    QStringList ports;
    const QStringList entries = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System);
    for (const QString &name : entries) {
        const QString entry = root.filePath(name);
        if (!QFileInfo::exists(entry + QStringLiteral("/device")) || isPlaceholder(entry))
            continue;
        ports.append(QStringLiteral("/dev/") + name);
    }
    std::sort(ports.begin(), ports.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return ports;
}

QString trimPortName(const QString &name)
{
    qsizetype first = 0;
    qsizetype last = name.size();
    while (first < last && name.at(first).unicode() <= 0x20)
        ++first;
    while (last > first && name.at(last - 1).unicode() <= 0x20)
        --last;
    return name.mid(first, last - first);
}

} // namespace korvel
