/*
 * Splits text into CSV records and writes fields and records back. readRecords walks the text
 * once, keeping a position and a line counter, and builds each record field by field. Quoted
 * fields may span line ends; these stay inside the field and advance the counter, so each field
 * keeps the line it starts on. A malformed quote drops every record gathered so far and reports
 * only the error and its line. writeRecord quotes each field through writeField and ends the
 * record with CR LF.
 */
#include "files/csvrecords.h"

namespace korvel::csv {

namespace {

constexpr QChar Quote = u'"';
constexpr QChar Comma = u',';
constexpr QChar Cr = u'\r';
constexpr QChar Lf = u'\n';

bool isLineEnd(QChar c)
{
    return c == Cr || c == Lf;
}

/** Steps over one line end at `at` (CR LF counts once) and returns the position behind it. */
qsizetype skipLineEnd(const QString &text, qsizetype at)
{
    // Expects `at` to point at CR or LF inside the text; a lone CR or a lone LF steps one
    // character, so CR LF, LF and CR each end exactly one line.
    if (text.at(at) == Cr && at + 1 < text.size() && text.at(at + 1) == Lf)
        return at + 2;
    return at + 1;
}

} // namespace

// A record with no fields at all also counts as blank.
bool Record::isBlank() const
{
    for (const QString &field : fields)
        if (!field.isEmpty())
            return false;
    return true;
}

ReadResult readRecords(const QString &text)
{
    ReadResult result;
    const qsizetype n = text.size();
    qsizetype at = 0;
    int line = 1;
    // Clears the records so that a failed read never hands back a partial list; the lambda returns
    // a copy of the result for an immediate return.
    auto fail = [&](ReadError error, int where) {
        result.records.clear();
        result.error = error;
        result.errorLine = where;
        return result;
    };

    while (at < n) {
        Record record;
        for (;;) {
            const int fieldLine = line;
            QString field;
            // A field counts as quoted only when a quote is its very first character; a quote
            // later on stays part of an unquoted field.
            if (at < n && text.at(at) == Quote) {
                ++at;
                for (;;) {
                    if (at >= n)
                        return fail(ReadError::UnclosedQuote, fieldLine);
                    const QChar c = text.at(at);
                    if (c == Quote) {
                        if (at + 1 < n && text.at(at + 1) == Quote) {
                            field += Quote;
                            at += 2;
                            continue;
                        }
                        ++at;
                        break;
                    }
                    // A line end inside quotes is kept as written (CR LF stays two characters) but
                    // counts as one line, so later fields report the right line.
                    if (isLineEnd(c)) {
                        const qsizetype next = skipLineEnd(text, at);
                        field += text.mid(at, next - at);
                        at = next;
                        ++line;
                        continue;
                    }
                    field += c;
                    ++at;
                }
                // Only a comma, a line end or the end of the text may follow a closing quote;
                // "ab"c fails on the line of the closing quote.
                if (at < n && text.at(at) != Comma && !isLineEnd(text.at(at)))
                    return fail(ReadError::TextAfterQuote, line);
            } else {
                const qsizetype start = at;
                while (at < n && text.at(at) != Comma && !isLineEnd(text.at(at)))
                    ++at;
                field = text.mid(start, at - start);
            }
            record.fields << field;
            record.lines << fieldLine;
            if (at < n && text.at(at) == Comma) {
                ++at; // a comma at the very end still ends in one more, empty field
                continue;
            }
            // Neither a comma nor the end of the text, so a line end closes the record.
            if (at < n) {
                at = skipLineEnd(text, at);
                ++line;
            }
            break;
        }
        result.records << record;
    }
    return result;
}

QString writeField(const QString &text)
{
    // Fields without these characters, the empty field included, are written unchanged.
    if (!text.contains(Comma) && !text.contains(Quote) && !text.contains(Cr) && !text.contains(Lf))
        return text;
    QString doubled = text;
    doubled.replace(Quote, QStringLiteral("\"\""));
    return Quote + doubled + Quote;
}

QString writeRecord(const QStringList &fields)
{
    QStringList written;
    written.reserve(fields.size());
    for (const QString &field : fields)
        written << writeField(field);
    return written.join(Comma) + QStringLiteral("\r\n");
}

} // namespace korvel::csv
