/*
 * Keeps an optional features instance consistent without a window. Defaults come from the field
 * table and from the vocabulary in the instance's language. The refreshes then derive the enable
 * flags from the timing, scrambler and VOX values.
 */
#include "editors/optionalfeatures.h"

#include "editors/settingfields.h"
#include "editors/vocabulary.h"

namespace korvel {

OptionalFeatures featureDefaults(Language instanceLanguage)
{
    OptionalFeatures f;
    restoreFeatureDefaults(f, instanceLanguage);
    return f;
}

void restoreFeatureDefaults(OptionalFeatures &f, Language lang)
{
    fields::restoreDefaults(f, fields::featureFields(), vocab::featureEntries, lang);
    // Must follow the restore, because the refreshes read the values it has just written.
    refreshFeatureStates(f, lang);
}

void refreshPttIdStates(OptionalFeatures &f, Language lang)
{
    const QStringList &when = vocab::featureEntries(FeatureId::PttIdTiming, lang);
    // Matches by exact text against positions 0 to 2 of this language's timing list, so that list
    // needs at least three entries, and a text from the other language's list matches none of
    // them.
    if (f.pttIdTiming == when.at(0)) {
        f.pttIdBeginEnabled = true;
        f.pttIdEndEnabled = false;
    } else if (f.pttIdTiming == when.at(1)) {
        f.pttIdBeginEnabled = false;
        f.pttIdEndEnabled = true;
    } else if (f.pttIdTiming == when.at(2)) {
        f.pttIdBeginEnabled = true;
        f.pttIdEndEnabled = true;
    }
}

void refreshScramblerState(OptionalFeatures &f)
{
    f.scramblerBackupEnabled = !f.scramblerActivation;
}

void refreshVoxStates(OptionalFeatures &f)
{
    const bool on = f.voxFunction;
    f.voxGainLevelEnabled = on;
    f.voxDelayTimeEnabled = on;
    f.cancelOperationEnabled = on;
    f.voxProceedToneEnabled = on;
    f.voxInhibitOnReceiveEnabled = on;
}

void checkPttIdBegin(OptionalFeatures &f)
{
    if (isBlank(f.pttIdBegin))
        f.pttIdBegin = QStringLiteral("12345");
}

void checkPttIdEnd(OptionalFeatures &f)
{
    if (isBlank(f.pttIdEnd))
        f.pttIdEnd = QStringLiteral("12345");
}

void refreshFeatureStates(OptionalFeatures &f, Language lang)
{
    refreshPttIdStates(f, lang);
    refreshScramblerState(f);
    refreshVoxStates(f);
}

} // namespace korvel
