#pragma once
// The main window's keyboard filter: which characters may be typed into each
// column of the channel table.

#include <QChar>

namespace korvel {

/** What the filter makes of a typed character. */
struct FilteredKey
{
    /** The character to pass on; a null QChar when the key is discarded. */
    QChar character;
    /** True when focus moves to the next control (a passing Enter). */
    bool moveFocus = false;
};

/** The filter for a character typed while the channel table cursor is in column `column`. */
FilteredKey filterKeyPress(int column, QChar typed);

} // namespace korvel
