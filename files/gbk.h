#pragma once
// GBK (code page 936) text through Qt's converters, strict in both
// directions: a text that would not come back unchanged is refused.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

namespace korvel {

/** Decodes GBK bytes; nullopt for invalid sequences, byte pairs GBK leaves undefined, or NUL. */
std::optional<QString> decodeGbk(QByteArrayView bytes);
/** Encodes a text as GBK; nullopt when a character has no GBK form (instead of writing "?"). */
std::optional<QByteArray> encodeGbk(QStringView text);

} // namespace korvel
