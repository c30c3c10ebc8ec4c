#pragma once
// The table check that runs after every committed cell edit of the channel
// table, and the two normalisers it uses. They work on the plain table data,
// so a command-line tool can run the same check as the grid.

#include "editors/editorstate.h"

#include <QString>

#include <optional>

namespace korvel {

/** A normalised cell text, or the text that could not be read as a number. */
struct Normalized
{
    QString text;
    /** Set when the text passed the character checks but is no number; `text` is then meaningless. */
    std::optional<QString> notANumber;

    bool ok() const { return !notANumber.has_value(); }
};

/** Brings a frequency text into the form "0.00000" (MHz, clamped to 100..600); empty for bad characters. */
Normalized NormalizeFrequency(const QString &text);
/** Brings a tone text into one of the forms "None word", "0.0" (50.0..254.1), "DnnnN" or "DnnnI". */
Normalized NormalizeTone(const QString &text, Language language);

/** The message shown when a cell text passed the character checks but is no number. */
QString conversionErrorMessage(const QString &text, Language language);

/**
 * Runs the table check on cell (col, row) just committed: normalises the
 * edited frequency or tone, fills a new channel's defaults and clears a row
 * without receive frequency. Returns the error message when the edited text
 * is no number; the cell then keeps its text and the remaining steps are skipped.
 */
std::optional<QString> CheckChannelRow(ChannelTable &table, int col, int row, Language language);

/** The confirmation of File > New, in the style of the language. */
struct NewCommandTexts
{
    QString caption; // empty in English mode (message dialog without caption)
    QString text;
};
NewCommandTexts newCommandTexts(Language language);
/** What File > New does once confirmed: DTMF defaults, channel cells emptied, features defaults of the
 * language. */
void applyNewCommand(EditorState &state, Language language);

} // namespace korvel
