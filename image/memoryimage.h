#pragma once
// The program's two copies of the radio's memory. The read image holds the
// 1024 bytes of the last read session, position = radio address; the write
// image holds the 784 bytes a write session sends, the written address ranges
// packed block by block. Both start as zeros.

#include "image/conversion.h"
#include "image/layout.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace korvel {

/** Write image position of a radio address, or nothing for an address a write session never sends. */
std::optional<int> writePosition(int radioAddress);

/** The radio's memory as a read session delivered it, indexed by radio address. */
class ReadImage
{
public:
    static constexpr int Size = layout::ReadImageSize;

    /** Byte at a radio address; 0 outside 0x000-0x3FF. */
    std::uint8_t byte(int address) const;
    /** Sets one byte; ignored outside the image. */
    void setByte(int address, std::uint8_t value);
    /** Little-endian 16-bit value at address. */
    std::uint16_t word(int address) const;
    /** Little-endian 32-bit value at address. */
    std::uint32_t dword(int address) const;

    /** Copies data to the image from offset on; bytes past the end are dropped. Returns the bytes stored. */
    int store(int offset, QByteArrayView data);
    /** All 1024 bytes. */
    QByteArray toByteArray() const;
    /** An image from up to 1024 bytes; the rest stays zero. */
    static ReadImage fromByteArray(QByteArrayView data);

    bool operator==(const ReadImage &other) const = default;

private:
    std::array<std::uint8_t, Size> m_bytes{};
};

/** What the next write session sends, packed as its blocks go out. */
class WriteImage
{
public:
    static constexpr int Size = layout::WriteImageSize;

    /** Byte that a radio address gets; 0 for an address that is never sent. */
    std::uint8_t byteAt(int radioAddress) const;
    /** Sets the byte of a radio address; ignored for an address that is never sent. */
    void setByteAt(int radioAddress, std::uint8_t value);
    /** Sets the bytes of radio addresses first..last to one value. */
    void fillAt(int first, int last, std::uint8_t value);
    /** Stores a 16-bit value little-endian at a radio address. */
    void setWordAt(int radioAddress, std::uint16_t value);
    /** Stores a 32-bit value little-endian at a radio address. */
    void setDwordAt(int radioAddress, std::uint32_t value);

    /** Byte at a packed position (0-783); 0 outside. */
    std::uint8_t byteAtPosition(int position) const;
    /** Sets the byte at a packed position; ignored outside. */
    void setByteAtPosition(int position, std::uint8_t value);
    /** length bytes from a packed position, as a write block sends them (clipped to the image). */
    QByteArray bytes(int position, int length) const;
    /** All 784 bytes. */
    QByteArray toByteArray() const;
    /** An image from up to 784 bytes; the rest stays zero. */
    static WriteImage fromByteArray(QByteArrayView data);
    /** The image that would write a radio's memory back unchanged: every sent address takes its byte. */
    static WriteImage sentFrom(const ReadImage &image);

    bool operator==(const WriteImage &other) const = default;

private:
    std::array<std::uint8_t, Size> m_bytes{};
};

/** The text of a field, in the radio's 8-bit character set, up to its capacity and before its end mark. */
QString readText(const ReadImage &image, const layout::TextField &field);

/**
 * Writes a text into a field: its bytes, then the field's padding up to its
 * width; an empty text fills the whole field with 0xFF. A text longer than
 * the field's capacity is cut at the capacity and reported as TooLong; a
 * character outside the 8-bit character set is reported as NotEncodable.
 */
ConversionError writeText(WriteImage &image, const layout::TextField &field, const QString &text);

/** The bytes a text takes in the radio's 8-bit character set (GBK), or why it has none. */
Converted<QByteArray> textBytes(const QString &text);

} // namespace korvel
