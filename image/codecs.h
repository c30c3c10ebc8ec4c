#pragma once
// Conversions between the texts of the channel table's frequency and tone
// cells and the codes the radio stores. Pure functions, no state.
//
// Frequency code: eight packed BCD digits of the frequency in units of 10 Hz,
// hundreds of MHz in the top nibble (136.125 MHz = 0x13612500).
// Tone code: 0xFFFF none; CTCSS as tenths of a hertz (bits 12-15 zero); DCS as
// 0x2800 (normal) or 0xA800 (inverted) plus the three-digit octal code.

#include "editors/editorstate.h"
#include "image/conversion.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace korvel {

/** Tone code for no tone. */
inline constexpr std::uint16_t NoTone = 0xFFFF;

/** Frequency text with five decimals ("136.12500"); empty when the top nibble is 10 or more. */
QString frequencyText(std::uint32_t code);

/**
 * Frequency code of a text: the value times 100000, formatted with at most 15
 * significant digits, its decimal digits packed from the left so that only
 * the last eight remain. Fails with NotANumber for a text that is no finite number.
 */
Converted<std::uint32_t> frequencyCode(const QString &text);

/**
 * Frequency text to code for a write: as frequencyCode, but a text whose code
 * would lose digits is refused instead of shifted, since the radio would then
 * hold another frequency: finer than 10 Hz is NotWholeNumber, negative or
 * 1000 MHz and above is OutOfRange.
 */
Converted<std::uint32_t> exactFrequencyCode(const QString &text);

/** Tone text of a code ("67.0", "D023N", "D754I", the None word), or nothing for a code that has no text. */
std::optional<QString> toneText(std::uint16_t code, Language language);

/**
 * Tone code of a text in either language. The None words, the empty text and
 * a single blank give 0xFFFF. A DQT code whose digits are not octal (D089N)
 * fails with NotOctal; a QT tone that is no number, has more than one decimal
 * or does not fit the CTCSS form (0.0-409.5) fails as well.
 */
Converted<std::uint16_t> toneCode(const QString &text);

/** The three octal digits of a DCS code value: bits 6-8, 3-5 and 0-2. */
QString octalDigits(std::uint16_t code);

} // namespace korvel
