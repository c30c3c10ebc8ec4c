#include "editors/keyrules.h"

namespace korvel::keys {

namespace {

bool isDigit(QChar ch)
{
    return ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
}

/** Lower-case a to d become upper case; the DTMF digits, Backspace and Enter pass; all else is discarded. */
QChar dtmfFilter(QChar ch)
{
    if (ch >= QLatin1Char('a') && ch <= QLatin1Char('d'))
        ch = QChar(ch.unicode() - 'a' + 'A');
    if (isDtmfCharacter(ch) || ch == QChar(Backspace) || ch == QChar(Enter))
        return ch;
    return {};
}

const QChar kSpace = QLatin1Char(' ');

} // namespace

bool isDtmfCharacter(QChar ch)
{
    return isDigit(ch) || (ch >= QLatin1Char('A') && ch <= QLatin1Char('D')) || ch == QLatin1Char('*') ||
           ch == QLatin1Char('#');
}

KeyDecision featuresKey(QChar ch, FeatureControl kind)
{
    if (ch == QChar(Enter))
        return kind == FeatureControl::Other ? KeyDecision{ch} : KeyDecision{{}, FocusMove::Next};
    switch (kind) {
    case FeatureControl::List:
        return {};
    case FeatureControl::CheckBox:
        // The blank toggles the box; it is the box's own key, not a typed text.
        return ch == kSpace ? KeyDecision{ch} : KeyDecision{};
    case FeatureControl::PttId:
        return {dtmfFilter(ch)};
    case FeatureControl::Message:
    case FeatureControl::Other:
        break;
    }
    return {ch};
}

KeyDecision dtmfKey(QChar ch, DtmfControl kind)
{
    if (kind == DtmfControl::CheckBox && ch == kSpace)
        return {ch}; // the box's toggle key
    ch = dtmfFilter(ch);
    if (ch.isNull())
        return {};
    const bool enter = ch == QChar(Enter);
    switch (kind) {
    case DtmfControl::List:
        return enter ? KeyDecision{{}, FocusMove::Next} : KeyDecision{};
    case DtmfControl::CheckBox:
        return enter ? KeyDecision{{}, FocusMove::Next} : KeyDecision{ch};
    case DtmfControl::IdCode:
        if (enter)
            return {{}, FocusMove::Next};
        return isDigit(ch) || ch == QChar(Backspace) ? KeyDecision{ch} : KeyDecision{};
    case DtmfControl::StunCode:
    case DtmfControl::Grid:
    case DtmfControl::Other:
        break;
    }
    return enter ? KeyDecision{{}, FocusMove::First} : KeyDecision{ch};
}

} // namespace korvel::keys
