#include "image/codecs.h"

#include "editors/vocabulary.h"

#include <cmath>

namespace korvel {

namespace {

// Bits 12-15 of a tone code tell its form.
constexpr std::uint16_t FormMask = 0xF000;
constexpr std::uint16_t FormCtcss = 0x0000;
constexpr std::uint16_t FormDcsNormal = 0x2000;
constexpr std::uint16_t FormDcsInverted = 0xA000;
constexpr std::uint16_t DcsMarker = 0x0800; // bit 11, set in every DCS code
constexpr std::uint16_t CtcssMax = 0x0FFF;  // the largest value with bits 12-15 clear

constexpr int DcsTextLength = 5;            // "D023N"
constexpr double FrequencyScale = 100000.0; // MHz to units of 10 Hz
constexpr int FrequencyDigits = 8;          // BCD digits in a frequency code

/**
 * A double as decimal text with at most 15 significant digits. The rounding
 * drops binary residue: 145.0125 * 100000 prints as 14501250, not 14501249.99...
 */
QString fifteenDigits(double value)
{
    return QString::number(value, 'g', 15);
}

/** The text read as a finite decimal number with "." as the point. */
std::optional<double> parseNumber(const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

/** A QT tone text in tenths of a hertz. */
Converted<std::uint16_t> ctcssCode(const QString &text)
{
    using Result = Converted<std::uint16_t>;
    const auto hertz = parseNumber(text);
    if (!hertz)
        return Result::failure(ConversionError::NotANumber);
    bool ok = false;
    const qlonglong tenths = fifteenDigits(*hertz * 10).toLongLong(&ok);
    if (!ok)
        return Result::failure(ConversionError::NotWholeNumber);
    // Above 409.5 Hz the value would reach the form bits and read back as a
    // different kind of tone, so it is refused rather than stored wrongly.
    if (tenths < 0 || tenths > CtcssMax)
        return Result::failure(ConversionError::OutOfRange);
    return {std::uint16_t(tenths)};
}

/** The DCS value of "Dabc?": 0x800 with the three octal digits in place. */
Converted<std::uint16_t> dcsValue(const QString &text)
{
    using Result = Converted<std::uint16_t>;
    std::uint16_t value = DcsMarker;
    for (int i = 1; i <= 3; ++i) {
        const QChar c = text.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return Result::failure(ConversionError::NotANumber);
        // An 8 or a 9 would spill into the neighbouring digit's bits.
        if (c > QLatin1Char('7'))
            return Result::failure(ConversionError::NotOctal);
        value |= std::uint16_t((c.unicode() - '0') << (3 * (3 - i)));
    }
    return {value};
}

} // namespace

QString frequencyText(std::uint32_t code)
{
    auto nibble = [code](int index) { return int(code >> (4 * index)) & 0xF; };
    if (nibble(7) >= 10)
        return {};
    const int whole = nibble(7) * 100 + nibble(6) * 10 + nibble(5);
    QString text = QString::number(whole) + QLatin1Char('.');
    // Only the top nibble is checked: a lower nibble of 10-15 prints as two digits.
    for (int index = 4; index >= 0; --index)
        text += QString::number(nibble(index));
    return text;
}

Converted<std::uint32_t> frequencyCode(const QString &text)
{
    const auto megahertz = parseNumber(text);
    if (!megahertz)
        return Converted<std::uint32_t>::failure(ConversionError::NotANumber);
    std::uint32_t code = 0;
    for (const QChar c : fifteenDigits(*megahertz * FrequencyScale)) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            code = code << 4 | std::uint32_t(c.unicode() - '0'); // earlier digits shift out at the top
    }
    return {code};
}

Converted<std::uint32_t> exactFrequencyCode(const QString &text)
{
    using Result = Converted<std::uint32_t>;
    const auto megahertz = parseNumber(text);
    if (!megahertz)
        return Result::failure(ConversionError::NotANumber);
    if (*megahertz < 0)
        return Result::failure(ConversionError::OutOfRange);
    const QString digits = fifteenDigits(*megahertz * FrequencyScale);
    for (const QChar c : digits) {
        if (c == QLatin1Char('.'))
            return Result::failure(ConversionError::NotWholeNumber);
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) // an exponent: far outside the code
            return Result::failure(ConversionError::OutOfRange);
    }
    if (digits.size() > FrequencyDigits)
        return Result::failure(ConversionError::OutOfRange);
    return frequencyCode(text);
}

std::optional<QString> toneText(std::uint16_t code, Language language)
{
    if (code == NoTone)
        return vocab::noneWord(language);
    switch (code & FormMask) {
    case FormCtcss:
        return QStringLiteral("%1.%2").arg(code / 10).arg(code % 10);
    case FormDcsInverted:
        return QLatin1Char('D') + octalDigits(code) + QLatin1Char('I');
    case FormDcsNormal:
        return QLatin1Char('D') + octalDigits(code) + QLatin1Char('N');
    default:
        return std::nullopt;
    }
}

Converted<std::uint16_t> toneCode(const QString &text)
{
    if (isBlank(text) || text == vocab::noneWord(Language::Chinese) ||
        text == vocab::noneWord(Language::English))
        return {NoTone};
    if (text.size() != DcsTextLength)
        return ctcssCode(text);

    std::uint16_t polarity = 0;
    const QChar last = text.at(DcsTextLength - 1);
    if (last == QLatin1Char('I'))
        polarity = FormDcsInverted;
    else if (last == QLatin1Char('N'))
        polarity = FormDcsNormal;

    // Five-character QT tones ("100.0" to "254.1") have no polarity letter and no D.
    Converted<std::uint16_t> value = text.at(0) == QLatin1Char('D') ? dcsValue(text) : ctcssCode(text);
    if (value.ok())
        value.value |= polarity;
    return value;
}

QString octalDigits(std::uint16_t code)
{
    QString digits;
    for (int shift = 6; shift >= 0; shift -= 3)
        digits += QLatin1Char(char('0' + ((code >> shift) & 7)));
    return digits;
}

} // namespace korvel
