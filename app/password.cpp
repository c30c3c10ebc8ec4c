#include "app/password.h"

namespace korvel {

namespace {

constexpr char ScrambleMask = 0x0F;

bool isTrimmed(QChar c)
{
    return c.unicode() <= 0x20;
}

QByteArray xorBytes(QByteArray bytes)
{
    for (char &b : bytes)
        b = static_cast<char>(b ^ ScrambleMask);
    return bytes;
}

} // namespace

QString trimControlAndBlank(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isTrimmed(text.at(begin)))
        ++begin;
    while (end > begin && isTrimmed(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

QString ScramblePassword(const QString &text)
{
    // Latin-1 keeps one character per scrambled byte, so bytes that are not a
    // valid multi-byte sequence any more survive the trip through the store.
    return QString::fromLatin1(xorBytes(trimControlAndBlank(text).toLocal8Bit()));
}

QByteArray UnscramblePassword(const QString &stored)
{
    return xorBytes(stored.toLatin1());
}

bool PasswordMatches(const QString &stored, const QString &entry)
{
    return UnscramblePassword(stored) == trimControlAndBlank(entry).toLocal8Bit();
}

} // namespace korvel
