#include "app/keyfilter.h"

#include "editors/editorstate.h"

namespace korvel {

namespace {

// Character codes of the Backspace and Enter keys as they arrive in the typed text.
constexpr char16_t Backspace = 8;
constexpr char16_t Enter = 13;

bool isFrequencyKey(QChar c)
{
    return c == QChar(Backspace) || c == QChar(Enter) || c == u'.' || (c >= u'0' && c <= u'9');
}

bool isToneKey(QChar c)
{
    if (isFrequencyKey(c))
        return true;
    const char16_t u = c.unicode();
    return u == u'D' || u == u'd' || u == u'I' || u == u'i' || u == u'N' || u == u'n';
}

} // namespace

FilteredKey filterKeyPress(int column, QChar typed)
{
    bool passes = false;
    switch (column) {
    case ChannelTable::ColRx:
    case ChannelTable::ColTx:
        passes = isFrequencyKey(typed);
        break;
    case ChannelTable::ColDecode:
    case ChannelTable::ColEncode:
        passes = isToneKey(typed);
        break;
    default:
        // Channel number and the columns edited through lists take no typing.
        break;
    }
    // A rejected key yields a default FilteredKey: a null character and no focus move.
    if (!passes)
        return {};
    if (typed == u'i' || typed == u'n' || typed == u'd')
        typed = typed.toUpper();
    return {typed, typed == QChar(Enter)};
}

} // namespace korvel
