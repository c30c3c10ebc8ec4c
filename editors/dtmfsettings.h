#pragma once
// Behaviour of the DTMF dialog that does not need a window.

#include "editors/editorstate.h"

namespace korvel {

/** The dialog at creation: Chinese lists and captions, the defaults, the stun type disabled, the autodial
 * grid's headers and numbers. */
DtmfSettings dtmfDesignState();
/** Restores the defaults (the Default button, also run by File > New); lists stay as they are. */
void restoreDtmfDefaults(DtmfSettings &dtmf, Language language);
/** Writes "1".."8" into the number column of the autodial grid (rows 1-8). */
void writeAutodialNumbers(DtmfSettings &dtmf);

/** Rewrites the language-dependent lists and the autodial headers into English and translates the shown
 * values. */
void dtmfListsToEnglish(DtmfSettings &dtmf);
/** Rewrites the language-dependent lists and the autodial headers into Chinese and translates the shown
 * values. */
void dtmfListsToChinese(DtmfSettings &dtmf);
/** The caption exchange: every label, check box, button and group box swaps its caption with its second text.
 */
void swapDtmfCaptions(DtmfSettings &dtmf);

/** Leave check of the ID code: fewer than 3 characters become "000". */
void checkIdCode(DtmfSettings &dtmf);
/** Leave check of the stun code: fewer than 3 characters are emptied. */
void checkStunCode(DtmfSettings &dtmf);
/** After an edit of autodial memory `memory` (1-8): a text past 16 characters keeps its first 16. */
void limitAutodialText(DtmfSettings &dtmf, int memory);

} // namespace korvel
