#pragma once
// Key filters of the two settings dialogs, as pure
// functions of the typed character and the kind of control that has the
// focus. The windows apply the decision; tests check the rules directly.

#include <QChar>

namespace korvel::keys {

inline constexpr char16_t Backspace = 8;
inline constexpr char16_t Enter = 13;

/** Where a key moves the keyboard focus. */
enum class FocusMove {
    Stay,  // focus stays where it is
    Next,  // next control in tab order after the one that received the key
    First, // first control of the window
};

/** What becomes of a typed character: the character that goes on (null when discarded) and the focus move. */
struct KeyDecision
{
    QChar ch;
    FocusMove focus = FocusMove::Stay;

    bool discarded() const { return ch.isNull(); }
};

/** Controls of the optional features dialog, by their key rule. */
enum class FeatureControl { List, CheckBox, PttId, Message, Other };
/** The optional features dialog's rule for a character typed into a control of `kind`. */
KeyDecision featuresKey(QChar ch, FeatureControl kind);

/** Controls of the DTMF dialog, by their key rule. */
enum class DtmfControl { List, CheckBox, IdCode, StunCode, Grid, Other };
/** The DTMF dialog's filter followed by the rule of the control of `kind` that received the key. */
KeyDecision dtmfKey(QChar ch, DtmfControl kind);

/** True for "0"-"9", "A"-"D", "*" and "#". */
bool isDtmfCharacter(QChar ch);

} // namespace korvel::keys
