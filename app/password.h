#pragma once
// The access password: its scrambled form in the settings store and the
// check of an entry against it.

#include <QByteArray>
#include <QString>

namespace korvel {

/** Removes leading and trailing characters of code 0x20 or below. */
QString trimControlAndBlank(const QString &text);

/**
 * Scrambled form of a password: trimmed, then every byte of its local 8-bit
 * encoding XORed with 0x0F. Each result character carries one byte (U+0000-U+00FF).
 */
QString ScramblePassword(const QString &text);

/**
 * Plain bytes of a stored password: XOR with 0x0F alone, without trimming, so
 * a password that starts or ends with "/" (stored as a blank) still matches.
 */
QByteArray UnscramblePassword(const QString &stored);

/** True when the entry, trimmed, equals the stored password exactly (case-sensitive). */
bool PasswordMatches(const QString &stored, const QString &entry);

} // namespace korvel
