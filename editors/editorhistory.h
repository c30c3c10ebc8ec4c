#pragma once
// Undo and redo for the editors: whole-state snapshots of the plain editor
// data taken after each user action, so one undo step brings back exactly
// what the editors held before that action. The history also remembers the
// state last saved, opened, read or created by New, which tells whether there
// are unsaved changes.

#include "editors/editorstate.h"

#include <QList>

#include <optional>

namespace korvel {

/** What the editors hold at one moment: their data and the language it is written in. */
struct EditorSnapshot
{
    EditorState editors;
    Language language = Language::Chinese;

    /** Equal content; the channel number column is ignored (the main window rewrites it on activation). */
    bool sameContent(const EditorSnapshot &other) const;
};

class EditorHistory
{
public:
    /** Most undo steps kept; the oldest are dropped beyond it. */
    static constexpr int MaxSteps = 200;

    /** Starts with `state` as the current and the saved state, and no steps. */
    explicit EditorHistory(const EditorSnapshot &state = {});

    /** Forgets every step; `state` becomes the current and the saved state. */
    void reset(const EditorSnapshot &state);
    /** Records `now` as one step when it differs from the current state; returns true when it did. */
    bool record(const EditorSnapshot &now);
    /** Marks `now` as the state last saved (or opened, read, created): no unsaved changes. */
    void markSaved(const EditorSnapshot &now);
    /** True when `now` differs from the state last saved. */
    bool isModified(const EditorSnapshot &now) const;

    bool canUndo() const { return !m_undo.isEmpty(); }
    bool canRedo() const { return !m_redo.isEmpty(); }
    /** The state before the last step (and makes it current); nullopt when there is none. */
    std::optional<EditorSnapshot> undo();
    /** The state after the step undone last (and makes it current); nullopt when there is none. */
    std::optional<EditorSnapshot> redo();

    /** The state the history holds as current. */
    const EditorSnapshot &current() const { return m_current; }

private:
    EditorSnapshot m_current;
    EditorSnapshot m_saved;
    QList<EditorSnapshot> m_undo;
    QList<EditorSnapshot> m_redo;
};

} // namespace korvel
