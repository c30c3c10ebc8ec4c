#pragma once
// Behaviour of the optional features dialog that does not need a window: the
// defaults and the three enable-state refreshes.

#include "editors/editorstate.h"

namespace korvel {

/** The design-time state of an instance: every default, with the enable states the refreshes give. */
OptionalFeatures featureDefaults(Language instanceLanguage);
/** Restores the defaults, then runs refreshPttIdStates, refreshScramblerState and refreshVoxStates (the
 * Default button). */
void restoreFeatureDefaults(OptionalFeatures &features, Language instanceLanguage);
/** PTT ID refresh: the begin/end string enable states from the timing; a text that is no entry leaves them.
 */
void refreshPttIdStates(OptionalFeatures &features, Language instanceLanguage);
/** Scrambler refresh: the backup check box is disabled while the scrambler is activated. */
void refreshScramblerState(OptionalFeatures &features);
/** VOX refresh: gain, delay and the three VOX check boxes are enabled only while VOX is on. */
void refreshVoxStates(OptionalFeatures &features);
/** Leave check of the begin-of-TX PTT ID: an empty or one-blank text becomes "12345". */
void checkPttIdBegin(OptionalFeatures &features);
/** Leave check of the end-of-TX PTT ID: an empty or one-blank text becomes "12345". */
void checkPttIdEnd(OptionalFeatures &features);

/** The three refreshes in their fixed order, as run after a read, an Open or a language switch. */
void refreshFeatureStates(OptionalFeatures &features, Language instanceLanguage);

} // namespace korvel
