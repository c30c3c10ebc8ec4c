/*
 * Rejects any edit that would exceed the byte limit, never reporting Intermediate, and fixup cuts
 * a text to its longest fitting start.
 */
#include "editors/ui/bytelengthvalidator.h"

#include "editors/textlimits.h"

namespace korvel::ui {

ByteLengthValidator::ByteLengthValidator(int maxBytes, QObject *parent)
    : QValidator(parent), m_maxBytes(maxBytes)
{
}

QValidator::State ByteLengthValidator::validate(QString &input, int &) const
{
    return storedByteLength(input) <= m_maxBytes ? Acceptable : Invalid;
}

void ByteLengthValidator::fixup(QString &input) const
{
    input = truncateToBytes(input, m_maxBytes);
}

} // namespace korvel::ui
