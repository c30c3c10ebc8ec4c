#pragma once
// Reading a channel row back, for the core and the widget suites alike.

#include "editors/editorstate.h"

#include <QStringList>

namespace korvel::test {

/** Columns 1-9 of a channel row. */
inline QStringList rowOf(const ChannelTable &t, int row)
{
    QStringList cells;
    for (int col = 1; col < ChannelTable::ColumnCount; ++col)
        cells << t.cell(col, row);
    return cells;
}

} // namespace korvel::test
