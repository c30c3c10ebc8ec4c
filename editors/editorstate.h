#pragma once
// The working copy of every radio setting: the display texts and check states
// that the editors show, kept as plain data so that decode, encode, data
// files, the language switch and the command-line tool work without windows.
// The widgets are views bound to these structures.

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

namespace korvel {

/** The user-interface language; the program's EnglishMode flag reduced to its meaning. */
enum class Language { Chinese, English };

/** Maps the EnglishMode flag (tested only for zero / not zero) to a language. */
constexpr Language languageOf(std::int32_t englishMode)
{
    return englishMode != 0 ? Language::English : Language::Chinese;
}

/** True for a cell that is empty or holds exactly one blank. */
inline bool isBlank(const QString &text)
{
    return text.isEmpty() || text == QLatin1String(" ");
}

/** The channel table: 17 rows (header row, channels 1-16) by 10 columns. Cells are addressed (column,
 * row). */
class ChannelTable
{
public:
    static constexpr int RowCount = 17;
    static constexpr int ColumnCount = 10;
    enum Column {
        ColChannel = 0,
        ColRx = 1,
        ColTx = 2,
        ColDecode = 3,
        ColEncode = 4,
        ColPower = 5,
        ColBandwidth = 6,
        ColScan = 7,
        ColSignal = 8,
        ColPttId = 9,
    };

    /** The state at program start: Chinese header row, empty channel cells, column 0 empty until activation.
     */
    ChannelTable();

    /** Text of cell (col, row); an empty text outside the grid. */
    QString cell(int col, int row) const;
    /** Sets cell (col, row); ignored outside the grid. */
    void setCell(int col, int row, const QString &text);
    /** Writes "1".."16" into column 0 of rows 1-16 (the main window's writeChannelNumbers). */
    void writeChannelNumbers();
    /** Empties columns 1-9 of rows 1-16. */
    void clearChannels();

    bool operator==(const ChannelTable &other) const = default;

private:
    std::array<std::array<QString, RowCount>, ColumnCount> m_cells;
};

/** The settings of the optional features dialog, in the dialog's tab order. */
enum class FeatureId {
    TimeOutTimer,
    TotPreAlert,
    SquelchLevel,
    MicSensitivity,
    VoiceAnnunciation,
    ScramblerActivation,
    ScramblerBackup,
    BatterySave,
    Beep,
    VoxFunction,
    VoxGainLevel,
    VoxDelayTime,
    CancelOperation,
    VoxProceedTone,
    VoxInhibitOnReceive,
    PttIdType,
    PttIdTiming,
    PttIdBegin,
    PttIdEnd,
    Pf1Key,
    Pf2Key,
    MessageLine1,
    MessageLine2,
};
inline constexpr int FeatureFieldCount = int(FeatureId::MessageLine2) + 1;

/** The settings of the DTMF dialog, in the dialog's tab order (the autodial memories apart). */
enum class DtmfId {
    DtmfSpeed,
    FirstDigitTime,
    FirstDigitDelay,
    StarHashTime,
    DKeyAssignment,
    SideTone,
    IdCode,
    GroupCode,
    AutoResetTimer,
    CallAlert,
    Transpond,
    ClearToTranspond,
    StunCode,
    StunType,
};
inline constexpr int DtmfFieldCount = int(DtmfId::StunType) + 1;

/** One instance of the optional features dialog (one Chinese, one English): control texts, checks,
 * enable states. */
struct OptionalFeatures
{
    // Basic setup
    QString timeOutTimer, totPreAlert, squelchLevel, micSensitivity, voiceAnnunciation;
    bool scramblerActivation = false, scramblerBackup = false, batterySave = false, beep = false;
    // VOX
    bool voxFunction = false;
    QString voxGainLevel, voxDelayTime;
    bool cancelOperation = false, voxProceedTone = false, voxInhibitOnReceive = false;
    // PTT ID
    QString pttIdType, pttIdTiming, pttIdBegin, pttIdEnd;
    // Key assignment and embedded message
    QString pf1Key, pf2Key, messageLine1, messageLine2;

    // Enable states, maintained by refreshPttIdStates, refreshScramblerState and refreshVoxStates.
    bool pttIdBeginEnabled = true, pttIdEndEnabled = true, scramblerBackupEnabled = true;
    bool voxGainLevelEnabled = true, voxDelayTimeEnabled = true;
    bool cancelOperationEnabled = true, voxProceedToneEnabled = true, voxInhibitOnReceiveEnabled = true;

    bool operator==(const OptionalFeatures &other) const = default;
};

/** The DTMF settings: one instance whose language-dependent lists are rewritten in place. */
struct DtmfSettings
{
    // Encode
    QString dtmfSpeed, firstDigitTime, firstDigitDelay, starHashTime, dKeyAssignment;
    bool sideTone = true;
    // Decode
    QString idCode, groupCode, autoResetTimer, callAlert, transpond;
    bool clearToTranspond = false;
    // Stun
    QString stunCode, stunType;
    /** The stun type list is enabled; while it is not, a write stores the type as unset. */
    bool stunTypeEnabled = false;

    // Current entries of the lists that the language switch rewrites.
    QStringList dKeyItems, groupCodeItems, autoResetTimerItems, callAlertItems, transpondItems;

    /** The autodial grid, 2 columns by 9 rows, addressed (column, row): row 0 holds the headers, column 0
     * the numbers, column 1 rows 1-8 the memories. */
    std::array<std::array<QString, 9>, 2> autodialGrid;

    /** True while the captions show English (after an odd number of caption exchanges). */
    bool captionsEnglish = false;

    QString autodial(int memory) const { return autodialGrid[1][memory]; }
    void setAutodial(int memory, const QString &text) { autodialGrid[1][memory] = text; }

    bool operator==(const DtmfSettings &other) const = default;
};

/** Every editor's working copy, as the main window and its dialogs hold it. */
struct EditorState
{
    /** The state of a freshly started program (Chinese, design-time defaults). */
    EditorState();

    ChannelTable channels;
    OptionalFeatures englishFeatures; // English instance
    OptionalFeatures chineseFeatures; // Chinese instance
    DtmfSettings dtmf;

    /** The optional features instance of a language. */
    OptionalFeatures &features(Language language)
    {
        return language == Language::English ? englishFeatures : chineseFeatures;
    }
    const OptionalFeatures &features(Language language) const
    {
        return language == Language::English ? englishFeatures : chineseFeatures;
    }

    bool operator==(const EditorState &other) const = default;
};

} // namespace korvel
