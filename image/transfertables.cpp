#include "image/transfertables.h"

#include "image/layout.h"

namespace korvel::transfer {

namespace s = layout::settings;
namespace k = layout::key;
using F = vocab::Feature;
using D = vocab::DtmfList;

const std::vector<FeatureList> &featureLists()
{
    // PF1/PF2 entries: None, Autodial, Key Lock ... Temporary Delete.
    static const std::vector<int> keyCodes = {k::None,
                                              k::Autodial,
                                              k::KeyLock,
                                              k::KeyLockWithBackup,
                                              k::Monitor,
                                              k::MonitorMomentary,
                                              k::Scan,
                                              k::ScanTemporaryDelete,
                                              k::Scrambler,
                                              k::SquelchOff,
                                              k::SquelchOffMomentary,
                                              k::TemporaryDelete};
    static const std::vector<FeatureList> table = {
        {"C10", s::Pf1Key, &OptionalFeatures::C10, F::C10, keyCodes, {}, Fallback::FirstEntry},
        {"C11", s::Pf2Key, &OptionalFeatures::C11, F::C11, keyCodes, {}, Fallback::FirstEntry},
        // Off, Chinese, English; the English list reads Off, English, Chinese.
        {"c5", s::VoiceAnnunciation, &OptionalFeatures::c5, F::c5, {0, 1, 2}, {0, 2, 1}, Fallback::Unchanged},
        {"c9", s::PttIdTiming, &OptionalFeatures::c9, F::c9, {0, 1, 2}, {}, Fallback::Unchanged},
        {"c7", s::VoxDelayTime, &OptionalFeatures::c7, F::c7, {0, 1, 2, 3, 4, 5}, {}, Fallback::Unchanged},
        {"c4", s::MicSensitivity, &OptionalFeatures::c4, F::c4, {0, 1}, {}, Fallback::Unchanged},
    };
    return table;
}

const std::vector<FeatureNumber> &featureNumbers()
{
    static const std::vector<FeatureNumber> table = {
        {"c1", s::TimeOutTimer, &OptionalFeatures::c1, F::c1, 15, false, Division::Integer},
        {"c2", s::TotPreAlert, &OptionalFeatures::c2, F::c2, 1, true, Division::Integer},
        {"c3", s::SquelchLevel, &OptionalFeatures::c3, F::c3, 1, false, Division::Integer},
        {"c6", s::VoxGainLevel, &OptionalFeatures::c6, F::c6, 1, true, Division::Integer},
    };
    return table;
}

const std::vector<FeatureCheck> &featureChecks()
{
    static const std::vector<FeatureCheck> table = {
        {"CheckBox1", s::ScramblerActivation, &OptionalFeatures::CheckBox1, false},
        {"CheckBox2", s::ScramblerBackup, &OptionalFeatures::CheckBox2, false},
        {"CheckBox8", s::BatterySave, &OptionalFeatures::CheckBox8, false},
        {"CheckBox7", s::Beep, &OptionalFeatures::CheckBox7, false},
        {"CheckBox4", s::CancelOperation, &OptionalFeatures::CheckBox4, false},
        {"CheckBox6", s::VoxInhibitOnReceive, &OptionalFeatures::CheckBox6, false},
        {"CheckBox3", s::VoxFunction, &OptionalFeatures::CheckBox3, false},
        {"CheckBox5", s::VoxProceedTone, &OptionalFeatures::CheckBox5, false},
    };
    return table;
}

const std::vector<DtmfListField> &dtmfLists()
{
    static const std::vector<DtmfListField> table = {
        {"cb1", s::DtmfSpeed, &DtmfSettings::cb1, D::cb1, {0, 1, 2, 3}, {}, Fallback::Unchanged},
        {"cb2", s::FirstDigitTime, &DtmfSettings::cb2, D::cb2, {0, 1, 2, 3}, {}, Fallback::Unchanged},
        {"cb4", s::StarHashTime, &DtmfSettings::cb4, D::cb4, {0, 1, 2, 3}, {}, Fallback::Unchanged},
        // Off, A, B, C, D, *, #: the group code is stored as its character.
        {"cb6",
         s::GroupCode,
         &DtmfSettings::cb6,
         D::cb6,
         {0, 'A', 'B', 'C', 'D', '*', '#'},
         {},
         Fallback::Unchanged},
        // Off, Normal, Continuous: stored as 2, 0, 1.
        {"cb8", s::CallAlert, &DtmfSettings::cb8, D::cb8, {2, 0, 1}, {}, Fallback::Unchanged},
        {"cb9", s::Transpond, &DtmfSettings::cb9, D::cb9, {0, 1, 2}, {}, Fallback::Unchanged},
    };
    return table;
}

const std::vector<DtmfNumber> &dtmfNumbers()
{
    static const std::vector<DtmfNumber> table = {
        {"cb3", s::FirstDigitDelay, &DtmfSettings::cb3, D::cb3, 10, false, Division::FloatingPoint},
        {"cb5", s::DKey, &DtmfSettings::cb5, D::cb5, 1, true, Division::Integer},
        {"cb7", s::AutoResetTimer, &DtmfSettings::cb7, D::cb7, 1, true, Division::Integer},
    };
    return table;
}

const std::vector<DtmfCheck> &dtmfChecks()
{
    static const std::vector<DtmfCheck> table = {
        {"CheckB1", s::SideTone, &DtmfSettings::CheckB1, true},
        {"CheckB2", s::ClearToTranspond, &DtmfSettings::CheckB2, true},
    };
    return table;
}

} // namespace korvel::transfer
