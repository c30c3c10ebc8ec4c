#pragma once
// The 16 channels as a CSV file, for spreadsheets and for exchange with other
// programming tools.
//
// Export writes our own layout: UTF-8, CR LF, a header row and one row per
// channel, values in a form that does not depend on the interface language.
// Import reads that layout and also the channel list layout that common
// multi-radio programming tools write (header "Location,Name,Frequency,
// Duplex,Offset,Tone,..."). Every imported row is typed into the table the
// way a user would type its cells one by one, so the same normalisation and
// row check apply; a value that does not convert stops the import, which
// then changes nothing.
//
// How the other layout maps onto this radio's channels:
// - Frequency is the receive frequency; Duplex "" transmits on it, "+"/"-"
//   on Frequency plus/minus Offset, "split" on Offset, and "off" not at all:
//   the transmit frequency stays empty, which is how the table holds a
//   channel that only receives.
// - Tone "" no tones; "Tone" encodes rToneFreq; "TSQL" encodes and decodes
//   cToneFreq; "DTCS" encodes and decodes DtcsCode with DtcsPolarity
//   (transmit letter first, N normal, R inverted). "Cross" needs a CrossMode
//   column ("Tone->DTCS", "DTCS->", "->Tone", ...: transmit part before the
//   arrow, receive part after it); a receive DCS code comes from RxDtcsCode
//   when that column exists, else from DtcsCode.
// - Mode FM is wide, NFM narrow; Skip "S" leaves the channel out of the scan
//   list ("P" keeps it in). Rows fill channels 1-16 in file order.
// - Name, TStep and Comment have no place in this radio and are left out
//   with a note; other columns are ignored.

#include "editors/editorstate.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvel {

/** The header row of the channel list this program writes. */
const QStringList &channelCsvHeader();

/** Reading stops here: a channel list is a few kilobytes. */
inline constexpr qint64 ChannelCsvMaxFileSize = qint64(16) * 1024 * 1024;

/** The outcome of an export; on failure `message` names the channel and column that cannot be written. */
struct ChannelCsvExport
{
    bool ok = false;
    QByteArray bytes;
    QString message;
    int channel = 0; // the channel (1-16) whose cell cannot be written; 0 when none
    int column = 0;  // its table column (1-9)
};

/** The channel list as UTF-8 CSV; messages in `language`. Refuses cells that would not import back. */
ChannelCsvExport exportChannelsCsv(const ChannelTable &table, Language language);
/** Exports to a file through a temporary file; a failure leaves an existing file as it was. */
ChannelCsvExport saveChannelsCsv(const ChannelTable &table, const QString &fileName, Language language);

/** The outcome of an import: the new table and notes, or where and why the file was refused. */
struct ChannelCsvImport
{
    /** The table with channels 1-16 replaced; header row and channel numbers as given. Unset on failure. */
    std::optional<ChannelTable> table;
    /** Things the user should know about a successful import (rows or columns left out). */
    QStringList notes;
    /** Why the file was refused, naming the line and column where there is one. */
    QString error;
    int line = 0;   // the file's line (from 1) of the refused value; 0 when the whole file is concerned
    int column = 0; // its field (from 1) in the row; 0 when none

    bool ok() const { return table.has_value(); }
};

/**
 * Reads a channel list (UTF-8, byte-order mark optional) into a copy of
 * `current`, texts and messages in `language`. All or nothing: on failure
 * no table comes back.
 */
ChannelCsvImport importChannelsCsv(const QByteArray &bytes, const ChannelTable &current, Language language);
/** Reads the file, then importChannelsCsv. */
ChannelCsvImport loadChannelsCsv(const QString &fileName, const ChannelTable &current, Language language);

} // namespace korvel
