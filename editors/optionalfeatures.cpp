#include "editors/optionalfeatures.h"

#include "editors/vocabulary.h"

namespace korvel {

using vocab::Feature;

OptionalFeatures featureDefaults(Language instanceLanguage)
{
    OptionalFeatures f;
    restoreFeatureDefaults(f, instanceLanguage);
    return f;
}

void restoreFeatureDefaults(OptionalFeatures &f, Language lang)
{
    // Basic setup
    f.c1 = vocab::featureDefault(Feature::c1, lang);
    f.c2 = vocab::featureDefault(Feature::c2, lang);
    f.c3 = vocab::featureDefault(Feature::c3, lang);
    f.c4 = vocab::featureDefault(Feature::c4, lang);
    f.c5 = vocab::featureDefault(Feature::c5, lang);
    f.CheckBox1 = false;
    f.CheckBox2 = false;
    f.CheckBox8 = false;
    f.CheckBox7 = true;
    // VOX
    f.CheckBox3 = false;
    f.c6 = vocab::featureDefault(Feature::c6, lang);
    f.c7 = vocab::featureDefault(Feature::c7, lang);
    f.CheckBox4 = false;
    f.CheckBox5 = false;
    f.CheckBox6 = false;
    // PTT ID
    f.c8 = vocab::featureDefault(Feature::c8, lang);
    f.c9 = vocab::featureDefault(Feature::c9, lang);
    f.Edit1 = QStringLiteral("12345");
    f.Edit2.clear();
    // Key assignment
    f.C10 = vocab::featureDefault(Feature::C10, lang);
    f.C11 = vocab::featureDefault(Feature::C11, lang);
    // Embedded message
    f.Edit3.clear();
    f.Edit4.clear();

    refreshFeatureStates(f, lang);
}

void refreshPttIdStates(OptionalFeatures &f, Language lang)
{
    const QStringList &when = vocab::featureEntries(Feature::c9, lang);
    if (f.c9 == when.at(0)) {
        f.Edit1Enabled = true;
        f.Edit2Enabled = false;
    } else if (f.c9 == when.at(1)) {
        f.Edit1Enabled = false;
        f.Edit2Enabled = true;
    } else if (f.c9 == when.at(2)) {
        f.Edit1Enabled = true;
        f.Edit2Enabled = true;
    }
}

void refreshScramblerState(OptionalFeatures &f)
{
    f.CheckBox2Enabled = !f.CheckBox1;
}

void refreshVoxStates(OptionalFeatures &f)
{
    const bool on = f.CheckBox3;
    f.c6Enabled = on;
    f.c7Enabled = on;
    f.CheckBox4Enabled = on;
    f.CheckBox5Enabled = on;
    f.CheckBox6Enabled = on;
}

void Edit1Exit(OptionalFeatures &f)
{
    if (isBlank(f.Edit1))
        f.Edit1 = QStringLiteral("12345");
}

void Edit2Exit(OptionalFeatures &f)
{
    if (isBlank(f.Edit2))
        f.Edit2 = QStringLiteral("12345");
}

void refreshFeatureStates(OptionalFeatures &f, Language lang)
{
    refreshPttIdStates(f, lang);
    refreshScramblerState(f);
    refreshVoxStates(f);
}

} // namespace korvel
