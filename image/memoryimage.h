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
    /**
     * Whether bytes were stored (a read session or an image file) rather than
     * the image still holding its start-up zeros, which say nothing about a radio.
     */
    bool holdsRadioBytes() const { return m_stored; }

    bool operator==(const ReadImage &other) const = default;

private:
    std::array<std::uint8_t, Size> m_bytes{};
    bool m_stored = false;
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

// Text fields hold GBK bytes. A byte that is no character of its own there
// (a line break, a byte outside GBK, half of an undefined pair) is kept in the
// text as a stand-in character, U+F700 plus the byte, so that the editors hold
// it as the radio had it and a write sends it back unchanged. The stand-ins
// lie in the private use area, which no GBK text decodes to; a data file
// cannot hold them and stores a placeholder instead.

/** First of the 256 stand-in characters: RawByteBase + byte stands for that byte. */
inline constexpr char16_t RawByteBase = 0xF700;
/** What a data file or a message shows for a byte it cannot hold. */
inline constexpr char16_t RawBytePlaceholder = u'?';

/** Whether a character stands for a raw byte of a text field (only bytes that are no character of their own).
 */
bool isRawByte(QChar c);
/** The text with the placeholder in place of every stand-in character. */
QString withPlaceholders(const QString &text);
/** A text for quoting in a message: control characters and stand-ins written as \xNN, nothing cut. */
QString quotableText(const QString &text);

/**
 * The text of a field, up to its capacity and before its end mark: the first
 * 0xFF or 0x00 (an erased radio holds either), or for autodial memories also
 * the first space. Bytes that are no GBK character come back as stand-ins.
 */
QString readText(const ReadImage &image, const layout::TextField &field);

/**
 * Writes a text into a field: its bytes, then the field's padding up to its
 * width; an empty text fills the whole field with 0xFF. A text longer than
 * the field's capacity is cut at the capacity and reported as TooLong; a
 * character outside the 8-bit character set is reported as NotEncodable.
 */
ConversionError writeText(WriteImage &image, const layout::TextField &field, const QString &text);

/**
 * writeText, keeping what the radio had after an unchanged text: when
 * `readImage` holds a radio's bytes, its field reads as `text` and the text
 * ended at a 0x00 byte there, the field's bytes from that 0x00 on are sent
 * back as read instead of the usual padding.
 */
ConversionError writeText(WriteImage &image, const layout::TextField &field, const QString &text,
                          const ReadImage &readImage);

/** The bytes a text takes in the radio's 8-bit character set (GBK, stand-ins as their bytes), or why it has
 * none. */
Converted<QByteArray> textBytes(const QString &text);

} // namespace korvel
