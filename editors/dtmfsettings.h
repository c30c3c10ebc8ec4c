#pragma once
// Behaviour of the DTMF dialog that does not need a window.

#include "editors/editorstate.h"

namespace korvel {

/** The dialog at creation: Chinese lists and captions, the defaults, Cb10 disabled, sg2 headers and numbers.
 */
DtmfSettings dtmfDesignState();
/** Restores the defaults (the Default button, also run by File > New); lists stay as they are. */
void restoreDtmfDefaults(DtmfSettings &dtmf, Language language);
/** Writes "1".."8" into column 0 of sg2 rows 1-8 (the dialog's writeChannelNumbers). */
void writeAutodialNumbers(DtmfSettings &dtmf);

/** Rewrites the language-dependent lists and the sg2 headers into English and translates the shown values. */
void dtmfListsToEnglish(DtmfSettings &dtmf);
/** Rewrites the language-dependent lists and the sg2 headers into Chinese and translates the shown values. */
void dtmfListsToChinese(DtmfSettings &dtmf);
/** The caption exchange: every label, check box, button and group box swaps its caption with its second text.
 */
void swapDtmfCaptions(DtmfSettings &dtmf);

/** Leave check of the ID code: fewer than 3 characters become "000". */
void Edit1Exit(DtmfSettings &dtmf);
/** Leave check of the stun code: fewer than 3 characters are emptied. */
void Edit2Exit(DtmfSettings &dtmf);
/** After an edit of autodial cell (1, row): a text past 16 characters keeps its first 16. */
void limitAutodialText(DtmfSettings &dtmf, int row);

/** Longest texts the edit boxes and autodial cells take. */
inline constexpr int kIdCodeLength = 10;
inline constexpr int kStunCodeLength = 8;
inline constexpr int kAutodialLength = 16;

} // namespace korvel
