#pragma once
// Hand-made memory images kept as text in tests/data. A dump lists bytes by
// radio address:
//
//   # comment
//   fill ff                 every byte not listed below (default 00)
//   0010: 00 25 61 13 ...   bytes from address 0x010 on, as many as the line holds
//
// Later lines overwrite earlier ones.

#include "image/memoryimage.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace korvel::test {

/** The 1024 bytes a dump describes; an empty array (and a test failure) when the file is unreadable. */
inline QByteArray loadDump(const QString &name)
{
    QFile file(QStringLiteral(KORVEL_TEST_DATA "/") + name);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTest::qFail(qPrintable("cannot open " + file.fileName()), __FILE__, __LINE__);
        return {};
    }
    QByteArray bytes(layout::ReadImageSize, '\0');
    int lineNumber = 0;
    while (!file.atEnd()) {
        ++lineNumber;
        const QString line = QString::fromUtf8(file.readLine()).section(QLatin1Char('#'), 0, 0).trimmed();
        if (line.isEmpty())
            continue;
        if (line.startsWith(QLatin1String("fill "))) {
            bytes.fill(char(line.mid(5).toInt(nullptr, 16)));
            continue;
        }
        bool ok = false;
        int address = line.section(QLatin1Char(':'), 0, 0).toInt(&ok, 16);
        const QByteArray data = QByteArray::fromHex(line.section(QLatin1Char(':'), 1).toLatin1());
        if (!ok || !line.contains(QLatin1Char(':')) || address + data.size() > bytes.size()) {
            QTest::qFail(qPrintable(QStringLiteral("%1 line %2 is malformed").arg(name).arg(lineNumber)),
                         __FILE__, __LINE__);
            return {};
        }
        for (char b : data)
            bytes[address++] = b;
    }
    return bytes;
}

/** A read image from a dump. */
inline ReadImage readImageFromDump(const QString &name)
{
    return ReadImage::fromByteArray(loadDump(name));
}

/** The write image a dump describes: every sent address at its position, positions 456-463 as 0xFF. */
inline WriteImage writeImageFromDump(const QByteArray &bytes)
{
    WriteImage image;
    for (int address = 0; address < bytes.size(); ++address)
        image.setByteAt(address, std::uint8_t(bytes.at(address)));
    for (int position = layout::UnsentFirst; position <= layout::UnsentLast; ++position)
        image.setByteAtPosition(position, layout::Unused);
    return image;
}

/** Lists the radio addresses at which two write images differ, for a readable failure. */
inline QString writeImageDifferences(const WriteImage &actual, const WriteImage &expected)
{
    QStringList lines;
    for (int address = 0; address < layout::ReadImageSize; ++address) {
        if (writePosition(address) && actual.byteAt(address) != expected.byteAt(address))
            lines << QStringLiteral("0x%1: %2, expected %3")
                         .arg(address, 3, 16, QLatin1Char('0'))
                         .arg(actual.byteAt(address), 2, 16, QLatin1Char('0'))
                         .arg(expected.byteAt(address), 2, 16, QLatin1Char('0'));
    }
    for (int position = layout::UnsentFirst; position <= layout::UnsentLast; ++position)
        if (actual.byteAtPosition(position) != expected.byteAtPosition(position))
            lines << QStringLiteral("position %1 differs").arg(position);
    return lines.join(QLatin1Char('\n'));
}

} // namespace korvel::test
