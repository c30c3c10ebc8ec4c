/*
 * Counts and trims text by its GBK byte size, one character at a time, where a surrogate pair
 * counts as one character.
 */
#include "editors/textlimits.h"

#include "files/gbk.h"

namespace korvel {

namespace {

int characterBytes(QStringView character)
{
    // A single ASCII unit skips the encoder at one byte.
    if (character.size() == 1 && character.at(0).unicode() < 0x80)
        return 1;
    const std::optional<QByteArray> bytes = encodeGbk(character);
    return bytes ? int(bytes->size()) : 2;
}

/** Splits at character boundaries, keeping surrogate pairs together. */
template <typename F>
void forEachCharacter(const QString &text, F &&f)
{
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        if (!f(QStringView(text).mid(i, n), i + n))
            return;
        i += n;
    }
}

} // namespace

int storedByteLength(const QString &text)
{
    int total = 0;
    forEachCharacter(text, [&total](QStringView character, qsizetype) {
        total += characterBytes(character);
        return true;
    });
    return total;
}

QString truncateToBytes(const QString &text, int maxBytes)
{
    int total = 0;
    qsizetype end = 0;
    forEachCharacter(text, [&](QStringView character, qsizetype next) {
        total += characterBytes(character);
        if (total > maxBytes)
            return false;
        end = next;
        return true;
    });
    // Stops at the first character that overflows. For example, "ab中c" with maxBytes 3 gives "ab":
    // a and b make 2, and the two-byte 中 brings it to 4. A maxBytes of zero or less gives an empty
    // text.
    return text.left(end);
}

} // namespace korvel
