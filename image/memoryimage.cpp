#include "image/memoryimage.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

namespace korvel {

namespace {

// The radio stores texts in the local 8-bit character set of the program's
// home platform: one byte per ASCII character, two per Chinese character.
constexpr const char *CharacterSet = "GBK";

// An erased radio may hold 0x00 where a text would end in 0xFF; either ends a text.
constexpr std::uint8_t ZeroEnd = 0x00;

bool inReadImage(int address)
{
    return address >= 0 && address < layout::ReadImageSize;
}

bool isPrivateUse(char16_t c)
{
    return c >= 0xE000 && c <= 0xF8FF;
}

/** Whether a byte can stand inside a text only as a stand-in: a line break, or no GBK character alone. */
bool needsStandIn(std::uint8_t b)
{
    return b == '\r' || b == '\n' || (b >= 0x80 && b != layout::Unused);
}

QChar standIn(std::uint8_t b)
{
    return QChar(char16_t(RawByteBase + b));
}

/** How many bytes of a field its text takes: up to the capacity, before the first end mark. */
int storedLength(const ReadImage &image, const layout::TextField &field)
{
    int length = 0;
    for (; length < field.capacity; ++length) {
        const std::uint8_t b = image.byte(field.address + length);
        if (b == layout::Unused || b == ZeroEnd || (field.endsAtSpace && b == layout::Space))
            break;
    }
    return length;
}

/** The one GBK character that `bytes` are, if they are one and it reads back as exactly these bytes. */
std::optional<QChar> gbkCharacter(QByteArrayView bytes)
{
    QStringDecoder decoder(CharacterSet, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError() || text.size() != 1)
        return std::nullopt;
    const QChar c = text.front();
    // The converter maps some undefined pairs to private use characters without an error.
    if (c == QChar::ReplacementCharacter || c.isSurrogate() || isPrivateUse(c.unicode()))
        return std::nullopt;
    QStringEncoder encoder(CharacterSet, QStringEncoder::Flag::Stateless);
    const QByteArray back = encoder.encode(text);
    if (encoder.hasError() || back != bytes)
        return std::nullopt;
    return c;
}

/** Field bytes as text: GBK characters where the bytes are one, stand-ins for every other byte. */
QString decodeText(QByteArrayView raw)
{
    QString text;
    for (qsizetype at = 0; at < raw.size();) {
        const auto b = std::uint8_t(raw[at]);
        if (b < 0x80) {
            text += needsStandIn(b) ? standIn(b) : QChar(char16_t(b));
            ++at;
        } else if (at + 1 < raw.size() && gbkCharacter(raw.sliced(at, 2))) {
            text += *gbkCharacter(raw.sliced(at, 2));
            at += 2;
        } else if (const std::optional<QChar> single = gbkCharacter(raw.sliced(at, 1))) {
            text += *single;
            ++at;
        } else {
            text += standIn(b);
            ++at;
        }
    }
    return text;
}

/** A text's bytes: GBK for its characters, stand-ins as their bytes; `ok` false if a character has no GBK
 * form (it then takes the converter's substitute). */
QByteArray encodeText(const QString &text, bool &ok)
{
    ok = true;
    QByteArray bytes;
    QString run;
    const auto flush = [&] {
        if (run.isEmpty())
            return;
        QStringEncoder encoder(CharacterSet, QStringEncoder::Flag::Stateless);
        bytes += encoder.encode(run);
        if (encoder.hasError())
            ok = false;
        run.clear();
    };
    for (const QChar c : text) {
        if (isRawByte(c)) {
            flush();
            bytes += char(c.unicode() - RawByteBase);
        } else {
            run += c;
        }
    }
    flush();
    return bytes;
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
    if (count > 0)
        m_stored = true;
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

bool isRawByte(QChar c)
{
    const char16_t code = c.unicode();
    return code >= RawByteBase && code <= RawByteBase + 0xFF &&
           needsStandIn(std::uint8_t(code - RawByteBase));
}

QString withPlaceholders(const QString &text)
{
    QString shown = text;
    for (QChar &c : shown)
        if (isRawByte(c))
            c = QChar(RawBytePlaceholder);
    return shown;
}

QString quotableText(const QString &text)
{
    QString quoted;
    quoted.reserve(text.size());
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        if (isRawByte(c))
            quoted += QStringLiteral("\\x%1").arg(code - RawByteBase, 2, 16, QLatin1Char('0'));
        else if (code < 0x20 || code == 0x7F)
            quoted += QStringLiteral("\\x%1").arg(code, 2, 16, QLatin1Char('0'));
        else
            quoted += c;
    }
    return quoted;
}

QString readText(const ReadImage &image, const layout::TextField &field)
{
    QByteArray raw;
    const int length = storedLength(image, field);
    for (int i = 0; i < length; ++i)
        raw.append(char(image.byte(field.address + i)));
    return decodeText(raw);
}

Converted<QByteArray> textBytes(const QString &text)
{
    bool ok = true;
    QByteArray raw = encodeText(text, ok);
    if (!ok)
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
    bool ok = true;
    // Without a GBK form a character still gets something deterministic: the converter's substitute.
    QByteArray raw = encodeText(text, ok);
    if (!ok)
        error = ConversionError::NotEncodable;
    if (raw.size() > field.capacity) {
        if (error == ConversionError::None)
            error = ConversionError::TooLong;
        raw.truncate(field.capacity);
    }
    for (int i = 0; i < field.width; ++i) {
        const std::uint8_t b = i < raw.size() ? std::uint8_t(raw.at(i)) : field.pad;
        image.setByteAt(field.address + i, b);
    }
    return error;
}

ConversionError writeText(WriteImage &image, const layout::TextField &field, const QString &text,
                          const ReadImage &readImage)
{
    const ConversionError error = writeText(image, field, text);
    if (error != ConversionError::None || !readImage.holdsRadioBytes())
        return error;
    // The radio ended this text with 0x00 (an erased radio): an unchanged text
    // goes back with the radio's bytes after it, not with 0xFF padding.
    const int length = storedLength(readImage, field);
    if (length >= field.capacity || readImage.byte(field.address + length) != ZeroEnd ||
        readText(readImage, field) != text)
        return error;
    for (int i = length; i < field.width; ++i)
        image.setByteAt(field.address + i, readImage.byte(field.address + i));
    return error;
}

} // namespace korvel
