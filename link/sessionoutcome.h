#pragma once
// The plain words a user gets after a clone session that did not end as it
// should, or after a verify: what state the radio is in and what to do next.
// All texts live in one table, in both languages; a message is built from the
// lines that apply to what happened.

#include "editors/editorstate.h"

#include <QString>
#include <QStringList>

namespace korvel {

/** How a session ended, as far as the radio's memory is concerned. */
enum class SessionOutcome {
    /** The radio never answered the handshake: nothing was sent. */
    NoAnswer,
    /** A read stopped part-way: the radio was not changed. */
    ReadStopped,
    /** A write stopped after some blocks: the radio holds a mix of new and old settings. */
    WriteStopped,
    /** The user closed the progress window. */
    Cancelled,
    /** Every block was acknowledged but the radio never confirmed the end. */
    NotConfirmed,
    /** The backup taken before a write could not be saved: nothing was sent. */
    BackupFailed,
    /** The read-back after a write equals what was sent. */
    Verified,
    /** The read-back after a write differs from what was sent. */
    VerifyDiffers,
    /** The write succeeded but its read-back did not finish. */
    VerifyIncomplete,
    /** A restore wrote its backup (facts.backup); the editors were left as they were. */
    Restored,
};

/** What is known about the session that ended. */
struct OutcomeFacts
{
    /** True for a write session (a cancelled read never changes the radio). */
    bool write = false;
    /** Write blocks the radio acknowledged before the session ended. */
    int blocksSent = 0;
    /** The path of the backup taken just before the write; empty when there is none. */
    QString backup;
    /** A write whose end message was sent: every block went out, only the radio's confirmation is missing. */
    bool endSent = false;
    /** BackupFailed: why the backup could not be saved. */
    QString reason;
    /** VerifyDiffers: the names of the settings that differ. */
    QStringList differences;
};

/** Blocks in a complete write session. */
inline constexpr int WriteBlockCount = 49;

/** The lines that tell the user what happened, what state the radio is in and what to do. */
QStringList outcomeLines(SessionOutcome outcome, const OutcomeFacts &facts, Language language);

/** The same lines joined into one message text. */
QString outcomeText(SessionOutcome outcome, const OutcomeFacts &facts, Language language);

/**
 * What a session that ended without the radio's 'F' left behind, from where it
 * stood: its step (0: the handshake was never answered; for a write, 4: the
 * end message was sent).
 */
SessionOutcome unfinishedOutcome(bool write, int step);

/** True when the outcome is a failure (every outcome but Verified and VerifyIncomplete). */
inline bool isFailure(SessionOutcome outcome)
{
    return outcome != SessionOutcome::Verified && outcome != SessionOutcome::VerifyIncomplete &&
           outcome != SessionOutcome::Restored;
}

} // namespace korvel
