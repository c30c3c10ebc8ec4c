/*
 * Holds one constant table per dialog, each entry tying a setting's id to its member pointers,
 * control name, data file line, default, input limits and translation rule. Entries are listed in
 * id order, so field() finds an entry by using the id as an index. featureOnLine and dtmfOnLine
 * find one by scanning the line numbers. The span accessors hand the same tables to the generic
 * restoreDefaults template and to other readers.
 */
#include "editors/settingfields.h"

#include "editors/dtmfsettings.h"
#include "editors/optionalfeatures.h"

namespace korvel::fields {

namespace {

using F = OptionalFeatures;
using D = DtmfSettings;
using enum Kind;
using enum Translation;

// clang-format off
const FeatureField FeatureTable[] = {
    // Basic setup
    {.id = FeatureId::TimeOutTimer, .control = "c1", .kind = Pick, .text = &F::timeOutTimer,
     .line = 19, .defaultEntry = 3},
    {.id = FeatureId::TotPreAlert, .control = "c2", .kind = Pick, .text = &F::totPreAlert,
     .line = 20, .translation = EntryElseCopy},
    {.id = FeatureId::SquelchLevel, .control = "c3", .kind = Pick, .text = &F::squelchLevel,
     .line = 21, .defaultEntry = 5},
    {.id = FeatureId::MicSensitivity, .control = "c4", .kind = Pick, .text = &F::micSensitivity,
     .line = 22, .translation = EntryElseLeave},
    {.id = FeatureId::VoiceAnnunciation, .control = "c5", .kind = Pick, .text = &F::voiceAnnunciation,
     .line = 23, .translation = EntryElseLeave},
    {.id = FeatureId::ScramblerActivation, .control = "CheckBox1", .kind = Check,
     .check = &F::scramblerActivation, .line = 30},
    {.id = FeatureId::ScramblerBackup, .control = "CheckBox2", .kind = Check, .check = &F::scramblerBackup,
     .enabled = &F::scramblerBackupEnabled, .line = 31},
    {.id = FeatureId::BatterySave, .control = "CheckBox8", .kind = Check, .check = &F::batterySave,
     .line = 33},
    {.id = FeatureId::Beep, .control = "CheckBox7", .kind = Check, .check = &F::beep,
     .line = 32, .defaultCheck = true},
    // VOX
    {.id = FeatureId::VoxFunction, .control = "CheckBox3", .kind = Check, .check = &F::voxFunction,
     .line = 34},
    {.id = FeatureId::VoxGainLevel, .control = "c6", .kind = Pick, .text = &F::voxGainLevel,
     .enabled = &F::voxGainLevelEnabled, .line = 24, .defaultEntry = 5, .translation = EntryElseCopy},
    {.id = FeatureId::VoxDelayTime, .control = "c7", .kind = Pick, .text = &F::voxDelayTime,
     .enabled = &F::voxDelayTimeEnabled, .line = 25, .defaultEntry = 1},
    {.id = FeatureId::CancelOperation, .control = "CheckBox4", .kind = Check, .check = &F::cancelOperation,
     .enabled = &F::cancelOperationEnabled, .line = 35},
    {.id = FeatureId::VoxProceedTone, .control = "CheckBox5", .kind = Check, .check = &F::voxProceedTone,
     .enabled = &F::voxProceedToneEnabled, .line = 36},
    {.id = FeatureId::VoxInhibitOnReceive, .control = "CheckBox6", .kind = Check,
     .check = &F::voxInhibitOnReceive, .enabled = &F::voxInhibitOnReceiveEnabled, .line = 37},
    // PTT ID
    {.id = FeatureId::PttIdType, .control = "c8", .kind = Pick, .text = &F::pttIdType, .line = 26},
    {.id = FeatureId::PttIdTiming, .control = "c9", .kind = Pick, .text = &F::pttIdTiming,
     .line = 27, .translation = EntryElseLeave},
    {.id = FeatureId::PttIdBegin, .control = "Edit1", .kind = Text, .text = &F::pttIdBegin,
     .enabled = &F::pttIdBeginEnabled, .line = 38, .defaultText = "12345", .maxLength = 16,
     .chars = Chars::Dtmf, .leaveCheck = checkPttIdBegin},
    {.id = FeatureId::PttIdEnd, .control = "Edit2", .kind = Text, .text = &F::pttIdEnd,
     .enabled = &F::pttIdEndEnabled, .line = 39, .maxLength = 16, .chars = Chars::Dtmf,
     .leaveCheck = checkPttIdEnd},
    // Key assignment
    {.id = FeatureId::Pf1Key, .control = "C10", .kind = Pick, .text = &F::pf1Key,
     .line = 28, .translation = EntryElseLeave},
    {.id = FeatureId::Pf2Key, .control = "C11", .kind = Pick, .text = &F::pf2Key,
     .line = 29, .translation = EntryElseLeave},
    // Embedded message
    {.id = FeatureId::MessageLine1, .control = "Edit3", .kind = Text, .text = &F::messageLine1,
     .line = 40, .maxLength = 32},
    {.id = FeatureId::MessageLine2, .control = "Edit4", .kind = Text, .text = &F::messageLine2,
     .line = 41, .maxLength = 32},
};

const DtmfField DtmfTable[] = {
    // Encode
    {.id = DtmfId::DtmfSpeed, .control = "cb1", .kind = Pick, .text = &D::dtmfSpeed, .line = 42},
    {.id = DtmfId::FirstDigitTime, .control = "cb2", .kind = Pick, .text = &D::firstDigitTime, .line = 43},
    {.id = DtmfId::FirstDigitDelay, .control = "cb3", .kind = Pick, .text = &D::firstDigitDelay, .line = 44},
    {.id = DtmfId::StarHashTime, .control = "cb4", .kind = Pick, .text = &D::starHashTime, .line = 45},
    {.id = DtmfId::DKeyAssignment, .control = "cb5", .kind = Pick, .text = &D::dKeyAssignment,
     .items = &D::dKeyItems, .line = 46, .translation = FirstEntryOnly},
    {.id = DtmfId::SideTone, .control = "CheckB1", .kind = Check, .check = &D::sideTone,
     .line = 54, .defaultCheck = true},
    // Decode
    {.id = DtmfId::IdCode, .control = "Edit1", .kind = Text, .text = &D::idCode, .line = 52,
     .defaultText = "000", .maxLength = 10, .chars = Chars::Digits, .leaveCheck = checkIdCode},
    {.id = DtmfId::GroupCode, .control = "cb6", .kind = Pick, .text = &D::groupCode,
     .items = &D::groupCodeItems, .line = 47, .translation = FirstEntryOnly},
    {.id = DtmfId::AutoResetTimer, .control = "cb7", .kind = Pick, .text = &D::autoResetTimer,
     .items = &D::autoResetTimerItems, .line = 48, .defaultEntry = 10, .translation = FirstEntryOnly},
    {.id = DtmfId::CallAlert, .control = "cb8", .kind = Pick, .text = &D::callAlert,
     .items = &D::callAlertItems, .line = 49, .defaultEntry = 1, .translation = WholeList},
    {.id = DtmfId::Transpond, .control = "cb9", .kind = Pick, .text = &D::transpond,
     .items = &D::transpondItems, .line = 50, .translation = WholeList},
    {.id = DtmfId::ClearToTranspond, .control = "CheckB2", .kind = Check, .check = &D::clearToTranspond,
     .line = 55},
    // Stun
    {.id = DtmfId::StunCode, .control = "Edit2", .kind = Text, .text = &D::stunCode, .line = 53,
     .maxLength = 8, .chars = Chars::Dtmf, .leaveCheck = checkStunCode},
    {.id = DtmfId::StunType, .control = "Cb10", .kind = Pick, .text = &D::stunType,
     .enabled = &D::stunTypeEnabled, .line = 51},
};
// clang-format on

static_assert(std::size(FeatureTable) == FeatureFieldCount);
// Both asserts compare only the entry count with the id count; the order that field() depends on
// is kept by hand, with each entry's .id naming its own position.
static_assert(std::size(DtmfTable) == DtmfFieldCount);

// Returns the first entry with a matching line, or nullptr; no line number repeats within a table.
// The return type follows the table's element type, so one template serves both tables.
template <typename Table>
auto onLine(const Table &table, int line) -> decltype(&table[0])
{
    for (const auto &f : table)
        if (f.line == line)
            return &f;
    return nullptr;
}

} // namespace

// Defaults restored from this table: TimeOutTimer takes entry 3, so its list needs four or more
// entries. PttIdBegin gets "12345", while PttIdEnd has no defaultText and restores to an empty
// text.
std::span<const FeatureField> featureFields()
{
    return FeatureTable;
}

std::span<const DtmfField> dtmfFields()
{
    return DtmfTable;
}

// The entry at position 8 must carry Beep, which follows BatterySave in the table although its
// line, 32, is lower: table order is id order, not file order.
const FeatureField &field(FeatureId id)
{
    return FeatureTable[int(id)];
}

// Same indexing for the DTMF table; the entry at position 6 is IdCode, the only DTMF text box with
// a default text, "000".
const DtmfField &field(DtmfId id)
{
    return DtmfTable[int(id)];
}

const FeatureField *featureOnLine(int line)
{
    return onLine(FeatureTable, line);
}

const DtmfField *dtmfOnLine(int line)
{
    return onLine(DtmfTable, line);
}

// Digits accepts "0123" but not "12A"; Dtmf also takes A to D, * and #, upper case only.
QString charsPattern(Chars chars)
{
    switch (chars) {
    case Chars::Digits:
        return QStringLiteral("[0-9]*");
    case Chars::Dtmf:
        return QStringLiteral("[0-9A-D*#]*");
    case Chars::Any:
        break;
    }
    // Reached for Any and for any value outside the enumerators, since the switch has no default.
    return QStringLiteral(".*");
}

} // namespace korvel::fields
