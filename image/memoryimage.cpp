#include "image/memoryimage.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

namespace korvel {

namespace {

// The radio stores texts in the local 8-bit character set of the program's
// home platform: one byte per ASCII character, two per Chinese character.
constexpr const char *CharacterSet = "GBK";

bool inReadImage(int address)
{
    return address >= 0 && address < layout::ReadImageSize;
}

} // namespace

std::optional<int> writePosition(int radioAddress)
{
    using namespace layout;
    if (radioAddress >= LowRangeFirst && radioAddress <= LowRangeLast)
        return radioAddress;
    if (radioAddress >= ModelRangeFirst && radioAddress <= ModelRangeLast)
        return radioAddress - ModelRangeShift;
    if (radioAddress >= HighRangeFirst && radioAddress <= HighRangeLast)
        return radioAddress - HighRangeShift;
    return std::nullopt;
}

// --- ReadImage ---------------------------------------------------------------

std::uint8_t ReadImage::byte(int address) const
{
    return inReadImage(address) ? m_bytes[address] : 0;
}

void ReadImage::setByte(int address, std::uint8_t value)
{
    if (inReadImage(address))
        m_bytes[address] = value;
}

std::uint16_t ReadImage::word(int address) const
{
    return std::uint16_t(byte(address) | byte(address + 1) << 8);
}

std::uint32_t ReadImage::dword(int address) const
{
    return std::uint32_t(word(address)) | std::uint32_t(word(address + 2)) << 16;
}

int ReadImage::store(int offset, QByteArrayView data)
{
    if (offset < 0 || offset >= Size)
        return 0;
    const int count = int(std::min<qsizetype>(data.size(), Size - offset));
    std::copy_n(reinterpret_cast<const std::uint8_t *>(data.data()), count, m_bytes.begin() + offset);
    return count;
}

QByteArray ReadImage::toByteArray() const
{
    return QByteArray(reinterpret_cast<const char *>(m_bytes.data()), Size);
}

ReadImage ReadImage::fromByteArray(QByteArrayView data)
{
    ReadImage image;
    image.store(0, data);
    return image;
}

// --- WriteImage ------------------------------------------------------------------

std::uint8_t WriteImage::byteAt(int radioAddress) const
{
    const auto position = writePosition(radioAddress);
    return position ? m_bytes[*position] : 0;
}

void WriteImage::setByteAt(int radioAddress, std::uint8_t value)
{
    if (const auto position = writePosition(radioAddress))
        m_bytes[*position] = value;
}

void WriteImage::fillAt(int first, int last, std::uint8_t value)
{
    for (int address = first; address <= last; ++address)
        setByteAt(address, value);
}

void WriteImage::setWordAt(int radioAddress, std::uint16_t value)
{
    setByteAt(radioAddress, std::uint8_t(value));
    setByteAt(radioAddress + 1, std::uint8_t(value >> 8));
}

void WriteImage::setDwordAt(int radioAddress, std::uint32_t value)
{
    setWordAt(radioAddress, std::uint16_t(value));
    setWordAt(radioAddress + 2, std::uint16_t(value >> 16));
}

std::uint8_t WriteImage::byteAtPosition(int position) const
{
    return position >= 0 && position < Size ? m_bytes[position] : 0;
}

void WriteImage::setByteAtPosition(int position, std::uint8_t value)
{
    if (position >= 0 && position < Size)
        m_bytes[position] = value;
}

QByteArray WriteImage::bytes(int position, int length) const
{
    if (position < 0 || position >= Size || length <= 0)
        return {};
    length = std::min(length, Size - position);
    return QByteArray(reinterpret_cast<const char *>(m_bytes.data()) + position, length);
}

QByteArray WriteImage::toByteArray() const
{
    return bytes(0, Size);
}

WriteImage WriteImage::fromByteArray(QByteArrayView data)
{
    WriteImage image;
    const int count = int(std::min<qsizetype>(data.size(), Size));
    std::copy_n(reinterpret_cast<const std::uint8_t *>(data.data()), count, image.m_bytes.begin());
    return image;
}

WriteImage WriteImage::sentFrom(const ReadImage &image)
{
    WriteImage sent;
    for (int address = 0; address < ReadImage::Size; ++address)
        sent.setByteAt(address, image.byte(address));
    return sent;
}

// --- Text fields -----------------------------------------------------------------

QString readText(const ReadImage &image, const layout::TextField &field)
{
    QByteArray raw;
    for (int i = 0; i < field.capacity; ++i) {
        const std::uint8_t b = image.byte(field.address + i);
        if (b == layout::Unused || (field.endsAtSpace && b == layout::Space))
            break;
        raw.append(char(b));
    }
    QStringDecoder decoder(CharacterSet);
    return decoder.decode(raw);
}

Converted<QByteArray> textBytes(const QString &text)
{
    QStringEncoder encoder(CharacterSet);
    QByteArray raw = encoder.encode(text);
    if (encoder.hasError())
        return Converted<QByteArray>::failure(ConversionError::NotEncodable);
    return {raw};
}

ConversionError writeText(WriteImage &image, const layout::TextField &field, const QString &text)
{
    if (text.isEmpty()) {
        image.fillAt(field.address, field.address + field.width - 1, layout::Unused);
        return ConversionError::None;
    }
    ConversionError error = ConversionError::None;
    Converted<QByteArray> raw = textBytes(text);
    if (!raw.ok()) {
        // Still write something deterministic: the encoder's substitute characters.
        error = raw.error;
        raw.value = QStringEncoder(CharacterSet).encode(text);
    }
    if (raw.value.size() > field.capacity) {
        if (error == ConversionError::None)
            error = ConversionError::TooLong;
        raw.value.truncate(field.capacity);
    }
    for (int i = 0; i < field.width; ++i) {
        const std::uint8_t b = i < raw.value.size() ? std::uint8_t(raw.value.at(i)) : field.pad;
        image.setByteAt(field.address + i, b);
    }
    return error;
}

} // namespace korvel
