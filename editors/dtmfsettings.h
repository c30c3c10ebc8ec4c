#pragma once
// Behaviour of the DTMF dialog that does not need a window.

#include "editors/editorstate.h"

namespace korvel {

/** The dialog as designed: Chinese lists and captions, the defaults, Cb10 disabled, sg2 headers and numbers. */
DtmfSettings dtmfDesignState();
/** Restores the defaults (the Default button, also run by File > New); lists stay as they are. */
void dtmfButton1Click(DtmfSettings &dtmf, Language language);
/** Writes "1".."8" into column 0 of sg2 rows 1-8 (the dialog's FormActivate). */
void dtmfFormActivate(DtmfSettings &dtmf);

} // namespace korvel
