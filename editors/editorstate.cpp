/*
 * Implements the bounds-checked channel grid and the startup editor state built from language
 * defaults and the DTMF design state.
 */
#include "editors/editorstate.h"

#include "editors/dtmfsettings.h"
#include "editors/optionalfeatures.h"
#include "editors/vocabulary.h"

namespace korvel {

ChannelTable::ChannelTable()
{
    const QStringList &headers = vocab::channelHeaders(vocab::HeaderSet::AtStart);
    // The AtStart header list must hold at least ColumnCount entries.
    for (int col = 0; col < ColumnCount; ++col)
        m_cells[col][0] = headers.at(col);
}

QString ChannelTable::cell(int col, int row) const
{
    if (col < 0 || col >= ColumnCount || row < 0 || row >= RowCount)
        return {};
    return m_cells[col][row];
}

void ChannelTable::setCell(int col, int row, const QString &text)
{
    if (col < 0 || col >= ColumnCount || row < 0 || row >= RowCount)
        return;
    m_cells[col][row] = text;
}

void ChannelTable::writeChannelNumbers()
{
    // Row 0 is skipped so the header stays.
    for (int row = 1; row < RowCount; ++row)
        m_cells[ColChannel][row] = QString::number(row);
}

void ChannelTable::clearChannels()
{
    // Starting at column 1 and row 1 keeps the channel numbers and the header row.
    for (int col = 1; col < ColumnCount; ++col)
        for (int row = 1; row < RowCount; ++row)
            m_cells[col][row].clear();
}

EditorState::EditorState()
    : englishFeatures(featureDefaults(Language::English)),
      chineseFeatures(featureDefaults(Language::Chinese)), dtmf(dtmfDesignState())
{
}

} // namespace korvel
