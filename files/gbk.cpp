#include "files/gbk.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace korvel {

namespace {

bool isPrivateUse(char16_t c)
{
    return c >= 0xE000 && c <= 0xF8FF;
}

} // namespace

std::optional<QString> decodeGbk(QByteArrayView bytes)
{
    QStringDecoder decoder("GBK", QStringDecoder::Flag::Stateless);
    if (!decoder.isValid())
        return std::nullopt;
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    // The converter maps some byte pairs GBK leaves undefined to private use
    // characters without reporting an error; such a text is not GBK.
    for (const QChar c : std::as_const(text))
        if (c.unicode() == 0 || isPrivateUse(c.unicode()))
            return std::nullopt;
    return text;
}

std::optional<QByteArray> encodeGbk(QStringView text)
{
    QStringEncoder encoder("GBK", QStringEncoder::Flag::Stateless);
    if (!encoder.isValid())
        return std::nullopt;
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError())
        return std::nullopt;
    // Some characters share a GBK form with another; only a text that reads
    // back as written is stored.
    const std::optional<QString> back = decodeGbk(bytes);
    if (!back || *back != text)
        return std::nullopt;
    return bytes;
}

} // namespace korvel
