/*
 * Implements linear undo and redo over whole snapshots. record pushes the previous current onto
 * the undo list and clears redo. undo and redo move the current between the two lists. sameContent
 * decides both whether a step is recorded and whether there are unsaved changes, so rewriting
 * channel numbers never counts.
 */
#include "editors/editorhistory.h"

namespace korvel {

bool EditorSnapshot::sameContent(const EditorSnapshot &other) const
{
    if (language != other.language)
        return false;
    if (editors.dtmf != other.editors.dtmf || editors.englishFeatures != other.editors.englishFeatures ||
        editors.chineseFeatures != other.editors.chineseFeatures)
        return false;
    for (int col = 0; col < ChannelTable::ColumnCount; ++col)
        for (int row = 0; row < ChannelTable::RowCount; ++row) {
            // Only rows 1-16 of column 0 are skipped; the column 0 header is still compared.
            if (col == ChannelTable::ColChannel && row > 0)
                continue;
            if (editors.channels.cell(col, row) != other.editors.channels.cell(col, row))
                return false;
        }
    return true;
}

EditorHistory::EditorHistory(const EditorSnapshot &state) : m_current(state), m_saved(state) {}

void EditorHistory::reset(const EditorSnapshot &state)
{
    m_current = state;
    m_saved = state;
    m_undo.clear();
    m_redo.clear();
}

bool EditorHistory::record(const EditorSnapshot &now)
{
    if (now.sameContent(m_current)) {
        m_current = now; // keeps the channel numbers as they are now
        return false;
    }
    m_undo.append(m_current);
    // Once 200 steps are held, the 201st drops the oldest.
    if (m_undo.size() > MaxSteps)
        m_undo.removeFirst();
    // A new step after undo discards the undone branch.
    m_redo.clear();
    m_current = now;
    return true;
}

void EditorHistory::markSaved(const EditorSnapshot &now)
{
    m_saved = now;
}

bool EditorHistory::isModified(const EditorSnapshot &now) const
{
    return !now.sameContent(m_saved);
}

std::optional<EditorSnapshot> EditorHistory::undo()
{
    if (m_undo.isEmpty())
        return std::nullopt;
    // The state being left goes to redo so that redo can return it.
    m_redo.append(m_current);
    m_current = m_undo.takeLast();
    return m_current;
}

std::optional<EditorSnapshot> EditorHistory::redo()
{
    if (m_redo.isEmpty())
        return std::nullopt;
    m_undo.append(m_current);
    m_current = m_redo.takeLast();
    return m_current;
}

} // namespace korvel
