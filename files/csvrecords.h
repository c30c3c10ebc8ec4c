#pragma once
// Comma-separated text in the common form spreadsheets read and write
// (RFC 4180): fields holding a comma, a quote or a line break are quoted,
// quotes doubled. Reading accepts CR LF, LF and CR line ends and keeps, for
// every field, the line it starts on, so that callers can point at a value.

#include <QList>
#include <QString>
#include <QStringList>

namespace korvel::csv {

/** One record: its fields and the line (from 1) each field starts on. */
struct Record
{
    QStringList fields;
    QList<int> lines;

    /** The line the record starts on. */
    int line() const { return lines.isEmpty() ? 0 : lines.first(); }
    /** True when no field holds anything: a blank line, or nothing but commas. */
    bool isBlank() const;
};

/** Why a text is no CSV. */
enum class ReadError {
    None,
    UnclosedQuote,  // a quoted field runs to the end of the text
    TextAfterQuote, // something other than a comma or a line end follows a closing quote
};

/** The records of a text, or the first place where it stops being CSV. */
struct ReadResult
{
    QList<Record> records;
    ReadError error = ReadError::None;
    int errorLine = 0; // the line of the opening quote, or of the text after the closing one

    bool ok() const { return error == ReadError::None; }
};

/** Splits a text into records; a final line end does not start another record. */
ReadResult readRecords(const QString &text);

/** A field as written: in quotes, quotes doubled, when it holds a comma, a quote, CR or LF. */
QString writeField(const QString &text);
/** The fields of one record joined by commas, ended by CR LF. */
QString writeRecord(const QStringList &fields);

} // namespace korvel::csv
