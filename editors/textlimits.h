#pragma once
// Length limits of the radio's text fields count bytes as the radio stores
// them: GBK, where a Chinese character takes two bytes and ASCII one.

#include <QString>

namespace korvel {

/** Bytes `text` takes in GBK; a character GBK cannot hold counts as two. */
int storedByteLength(const QString &text);

/** The longest start of `text` that takes at most `maxBytes` bytes, never splitting a character. */
QString truncateToBytes(const QString &text, int maxBytes);

} // namespace korvel
