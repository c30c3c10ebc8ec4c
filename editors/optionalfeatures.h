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
/** PTT ID refresh: Edit1/Edit2 enable states from c9; a text that is no entry leaves them. */
void refreshPttIdStates(OptionalFeatures &features, Language instanceLanguage);
/** Scrambler refresh: CheckBox2 is disabled while CheckBox1 is checked. */
void refreshScramblerState(OptionalFeatures &features);
/** VOX refresh: c6, c7, CheckBox4-6 are enabled only while CheckBox3 is checked. */
void refreshVoxStates(OptionalFeatures &features);
/** Leave check of the begin-of-TX PTT ID: an empty or one-blank text becomes "12345". */
void Edit1Exit(OptionalFeatures &features);
/** Leave check of the end-of-TX PTT ID: an empty or one-blank text becomes "12345". */
void Edit2Exit(OptionalFeatures &features);

/** Longest texts of the PTT ID strings and of the embedded message lines. */
inline constexpr int kPttIdLength = 16;
inline constexpr int kMessageLength = 32;

/** The three refreshes in their fixed order, as run after a read, an Open or a language switch. */
void refreshFeatureStates(OptionalFeatures &features, Language instanceLanguage);

} // namespace korvel
