/*
 * Defines the byte tables that the transfer procedures walk for the optional features and DTMF
 * dialogs, one table per control kind, each keyed by a setting id with its image address and how
 * its stored values map to list entries, numbers or check states. Each accessor builds its table
 * once as a function-local static and returns a reference to it, so the reference stays valid for
 * the program's lifetime. The two textField overloads map an edit box's setting to its layout text
 * field.
 */
#include "image/transfertables.h"

#include "image/layout.h"

namespace korvel::transfer {

namespace s = layout::settings;
namespace k = layout::key;
using F = FeatureId;
using D = DtmfId;

// PF1 and PF2 share this one code list, so both keys offer the same entries in the same order.
const std::vector<ListCodec<FeatureId>> &featureLists()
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
    // Only the two key lists use FirstEntry, so an unknown value reads as k::None and encodes as
    // k::None; every other list leaves the control or the byte as it was.
    static const std::vector<ListCodec<FeatureId>> table = {
        {F::Pf1Key, s::Pf1Key, keyCodes, {}, Fallback::FirstEntry},
        {F::Pf2Key, s::Pf2Key, keyCodes, {}, Fallback::FirstEntry},
        // Off, Chinese, English; the English list reads Off, English, Chinese.
        {F::VoiceAnnunciation, s::VoiceAnnunciation, {0, 1, 2}, {0, 2, 1}, Fallback::Unchanged},
        {F::PttIdTiming, s::PttIdTiming, {0, 1, 2}, {}, Fallback::Unchanged},
        {F::VoxDelayTime, s::VoxDelayTime, {0, 1, 2, 3, 4, 5}, {}, Fallback::Unchanged},
        {F::MicSensitivity, s::MicSensitivity, {0, 1}, {}, Fallback::Unchanged},
    };
    return table;
}

const std::vector<NumberCodec<FeatureId>> &featureNumbers()
{
    // The time-out timer stores its seconds divided by 15 with the remainder dropped, so "60"
    // stores 4 and so does "70". Only pre-alert and VOX gain show a stored 0 as their first entry.
    static const std::vector<NumberCodec<FeatureId>> table = {
        {F::TimeOutTimer, s::TimeOutTimer, 15, false, Division::Integer},
        {F::TotPreAlert, s::TotPreAlert, 1, true, Division::Integer},
        {F::SquelchLevel, s::SquelchLevel, 1, false, Division::Integer},
        {F::VoxGainLevel, s::VoxGainLevel, 1, true, Division::Integer},
    };
    return table;
}

const std::vector<CheckCodec<FeatureId>> &featureChecks()
{
    // None of these checks accepts any non-zero value, so a stored 2 leaves the box as it was.
    static const std::vector<CheckCodec<FeatureId>> table = {
        {F::ScramblerActivation, s::ScramblerActivation, false},
        {F::ScramblerBackup, s::ScramblerBackup, false},
        {F::BatterySave, s::BatterySave, false},
        {F::Beep, s::Beep, false},
        {F::CancelOperation, s::CancelOperation, false},
        {F::VoxInhibitOnReceive, s::VoxInhibitOnReceive, false},
        {F::VoxFunction, s::VoxFunction, false},
        {F::VoxProceedTone, s::VoxProceedTone, false},
    };
    return table;
}

const std::vector<ListCodec<DtmfId>> &dtmfLists()
{
    static const std::vector<ListCodec<DtmfId>> table = {
        {D::DtmfSpeed, s::DtmfSpeed, {0, 1, 2, 3}, {}, Fallback::Unchanged},
        {D::FirstDigitTime, s::FirstDigitTime, {0, 1, 2, 3}, {}, Fallback::Unchanged},
        {D::StarHashTime, s::StarHashTime, {0, 1, 2, 3}, {}, Fallback::Unchanged},
        // Off, A, B, C, D, *, #: the group code is stored as its character.
        {D::GroupCode, s::GroupCode, {0, 'A', 'B', 'C', 'D', '*', '#'}, {}, Fallback::Unchanged},
        // Off, Normal, Continuous: stored as 2, 0, 1.
        {D::CallAlert, s::CallAlert, {2, 0, 1}, {}, Fallback::Unchanged},
        {D::Transpond, s::Transpond, {0, 1, 2}, {}, Fallback::Unchanged},
    };
    return table;
}

const std::vector<NumberCodec<DtmfId>> &dtmfNumbers()
{
    // The first digit delay divides by 10 as a floating-point number, so "150" stores 15, while
    // "155" gives 15.5, which is not whole and fails.
    static const std::vector<NumberCodec<DtmfId>> table = {
        {D::FirstDigitDelay, s::FirstDigitDelay, 10, false, Division::FloatingPoint},
        {D::DKeyAssignment, s::DKey, 1, true, Division::Integer},
        {D::AutoResetTimer, s::AutoResetTimer, 1, true, Division::Integer},
    };
    return table;
}

const std::vector<CheckCodec<DtmfId>> &dtmfChecks()
{
    // Unlike the feature checks, these treat any non-zero byte as checked.
    static const std::vector<CheckCodec<DtmfId>> table = {
        {D::SideTone, s::SideTone, true},
        {D::ClearToTranspond, s::ClearToTranspond, true},
    };
    return table;
}

const layout::TextField &textField(FeatureId setting)
{
    // Any setting other than the three named cases, including ones that are not text settings,
    // gets the second message line's field.
    switch (setting) {
    case F::PttIdBegin:
        return layout::PttIdBeginField;
    case F::PttIdEnd:
        return layout::PttIdEndField;
    case F::MessageLine1:
        return layout::MessageLine1Field;
    default:
        break;
    }
    return layout::MessageLine2Field;
}

const layout::TextField &textField(DtmfId setting)
{
    // Every id other than IdCode, text setting or not, maps to the stun code field.
    return setting == D::IdCode ? layout::IdCodeField : layout::StunCodeField;
}

} // namespace korvel::transfer
