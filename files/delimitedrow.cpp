/*
 * Writes and reads one comma-separated row of cells for the data file's channel lines.
 * writeDelimitedRow quotes any cell that holds a quote, a comma, a blank or a control character,
 * doubling its quotes. readDelimitedRow splits a line back into a fixed number of cells, skipping
 * blanks around fields. An empty field comes back as a single space, and a cell that the line does
 * not reach comes back as an empty string.
 */
#include "files/delimitedrow.h"

namespace korvel {

namespace {

constexpr QChar Quote = u'"';
constexpr QChar Comma = u',';

bool isControlOrBlank(QChar c)
{
    // Codes 0-32 cover the control characters and the space.
    return c.unicode() <= 32;
}

bool needsQuotes(const QString &text)
{
    for (const QChar c : text)
        if (isControlOrBlank(c) || c == Quote || c == Comma)
            return true;
    return false;
}

} // namespace

QString writeDelimitedRow(const QStringList &cells)
{
    QStringList fields;
    fields.reserve(cells.size());
    for (const QString &cell : cells) {
        // A blank must be quoted because the reader ends an unquoted field at a blank: "a b"
        // written bare would read back as the two cells a and b.
        if (needsQuotes(cell)) {
            QString doubled = cell;
            doubled.replace(Quote, QStringLiteral("\"\""));
            fields << Quote + doubled + Quote;
        } else {
            fields << cell;
        }
    }
    return fields.join(Comma);
}

QStringList readDelimitedRow(QStringView line, int cellCount)
{
    // A NUL ends the line.
    if (const qsizetype nul = line.indexOf(QChar(0)); nul >= 0)
        line = line.left(nul);

    // Cells the line does not reach stay empty strings; fields beyond cellCount are read but
    // dropped.
    QStringList cells(cellCount);
    int stored = 0;
    auto store = [&](const QString &field) {
        if (stored < cellCount)
            cells[stored++] = field.isEmpty() ? QStringLiteral(" ") : field;
    };
    auto skipBlanks = [&](qsizetype &at) {
        while (at < line.size() && line.at(at).unicode() >= 1 && line.at(at).unicode() <= 32)
            ++at;
    };

    qsizetype at = 0;
    skipBlanks(at);
    while (at < line.size()) {
        QString field;
        if (line.at(at) == Quote) {
            // Quoted: up to the closing quote, a doubled quote standing for
            // one. A missing closing quote takes the rest of the line.
            ++at;
            while (at < line.size()) {
                if (line.at(at) == Quote) {
                    if (at + 1 < line.size() && line.at(at + 1) == Quote) {
                        field += Quote;
                        at += 2;
                        continue;
                    }
                    ++at;
                    break;
                }
                field += line.at(at++);
            }
        } else {
            // Unquoted: up to a comma or any character of code 0-32, so an
            // unquoted blank ends the field.
            const qsizetype start = at;
            while (at < line.size() && !isControlOrBlank(line.at(at)) && line.at(at) != Comma)
                ++at;
            field = line.mid(start, at - start).toString();
        }
        // Anything other than blanks or a comma after a closing quote starts the next cell: "ab"c
        // gives the cells ab and c.
        store(field);
        skipBlanks(at);
        if (at < line.size() && line.at(at) == Comma) {
            // Only a comma that is the very last character adds an empty cell, stored as a space:
            // "a," gives a and a space, but "a, " leaves the second cell empty.
            const bool commaIsLast = at + 1 == line.size();
            ++at;
            skipBlanks(at);
            if (commaIsLast)
                store(QString());
        }
    }
    return cells;
}

} // namespace korvel
