#pragma once
// One channel table row as a line of comma-separated fields, in the form the
// data files have always used: fields with blanks, control characters,
// quotes or commas are quoted, and reading splits unquoted blanks.

#include <QString>
#include <QStringList>
#include <QStringView>

namespace korvel {

/** Joins the cells with ","; a cell holding a character of code 0-32, '"' or ',' is quoted, quotes doubled.
 */
QString writeDelimitedRow(const QStringList &cells);

/**
 * Reads a delimited line into `cellCount` cells: fields fill the cells from
 * the first on, an empty field becomes one blank, fields beyond the last
 * cell are dropped and cells left over stay empty.
 */
QStringList readDelimitedRow(QStringView line, int cellCount = 10);

} // namespace korvel
