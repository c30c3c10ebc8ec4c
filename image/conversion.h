#pragma once
// Why a text could not be turned into its stored form. Conversions report
// failure as a value; nothing here throws.

namespace korvel {

/** The reason a text does not convert into the bytes of its field. */
enum class ConversionError {
    None,
    NotANumber,     // the text is no number at all ("." or "abc")
    NotWholeNumber, // the scaled value has a fraction (a tone with two decimals, a delay not a multiple of
                    // 10)
    NotOctal,       // a DQT code with the digit 8 or 9
    OutOfRange,     // the value does not fit the bytes that hold it
    TooLong,        // the text has more bytes than its field holds
    NotEncodable,   // a character the radio's 8-bit character set cannot hold
};

/** A converted value, or the reason there is none. */
template <typename T>
struct Converted
{
    T value{};
    ConversionError error = ConversionError::None;

    bool ok() const { return error == ConversionError::None; }
    static Converted failure(ConversionError why) { return Converted{T{}, why}; }
};

} // namespace korvel
