#pragma once
// Channel operations of the channel table editor: copy and cut whole channels
// as tab-separated text (the form spreadsheets copy and paste), paste such
// text back through the same normalisation and table check as typed values,
// clear channels and move a channel up or down. All work on the plain table.

#include "editors/editorstate.h"

#include <QList>
#include <QString>

namespace korvel {

/** Columns 1-9 of each channel row in `rows`, tab-separated, one line per channel (each ending in "\n"). */
QString channelsToText(const ChannelTable &table, const QList<int> &rows);

/** The outcome of a paste: the rows written, or why nothing was written. */
struct PasteResult
{
    bool ok = false;
    /** When not ok: the message in the language of the paste, naming channel and column. */
    QString error;
    /** Channel rows written, in order. */
    QList<int> rows;
};

/**
 * Pastes channel lines into the rows from `firstRow` on. Each line holds
 * columns 1-9 separated by tabs (a tenth leading field, the channel number,
 * is skipped); missing fields take the new-channel defaults. Frequencies and
 * tones go through the table check as if typed; list columns take only an
 * entry of their list in either language, converted to `language`. A value
 * that does not convert, or lines past channel 16, change nothing.
 */
PasteResult pasteChannels(ChannelTable &table, int firstRow, const QString &text, Language language);

/** Empties columns 1-9 of each channel row in `rows`. */
void clearChannelRows(ChannelTable &table, const QList<int> &rows);

/** Exchanges channel `row` with its neighbour `row + delta` (delta -1 or 1); false when there is none. */
bool moveChannel(ChannelTable &table, int row, int delta);

/**
 * What the table check did to a committed text, for the status bar: how
 * a typed frequency or tone was brought into form or clamped, or that the
 * channel was cleared. Empty when the cell kept the text as typed.
 * `hadChannel` tells whether the row had a receive frequency before the commit.
 */
QString describeCommit(const ChannelTable &after, int col, int row, const QString &typed, bool hadChannel,
                       Language language);

} // namespace korvel
