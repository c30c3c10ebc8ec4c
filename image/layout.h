#pragma once
// The byte layout of the radio's 1 KiB memory, by radio address. This header
// is the one place that knows where a field lives; everything else reaches the
// images through the accessors of memoryimage.h and the transfer procedures.

#include <array>
#include <cstdint>

namespace korvel::layout {

// --- Images --------------------------------------------------------------

/** Bytes in the read image (radio addresses 0x000-0x3FF). */
inline constexpr int ReadImageSize = 1024;
/** Bytes in the packed write image. */
inline constexpr int WriteImageSize = 784;

// The written address ranges and where each lands in the packed write image.
inline constexpr int LowRangeFirst = 0x000, LowRangeLast = 0x17F;     // position = address
inline constexpr int ModelRangeFirst = 0x1B8, ModelRangeLast = 0x1FF; // position = address - 0x38
inline constexpr int HighRangeFirst = 0x200, HighRangeLast = 0x33F;   // position = address - 0x30
inline constexpr int ModelRangeShift = 0x38;
inline constexpr int HighRangeShift = 0x30;
/** Write image positions 456-463 belong to no address; they hold 0xFF and are never sent. */
inline constexpr int UnsentFirst = 456, UnsentLast = 463;

/** Value of an unused byte, of an empty channel and of the end of a text. */
inline constexpr std::uint8_t Unused = 0xFF;

// --- Unused head -----------------------------------------------------------

inline constexpr int HeadFirst = 0x000, HeadLast = 0x00F;

// --- Channel records -------------------------------------------------------

inline constexpr int ChannelCount = 16;
inline constexpr int ChannelBase = 0x010;
inline constexpr int ChannelRecordSize = 16;

/** First address of channel n (1-16). */
constexpr int channelAddress(int channel)
{
    return ChannelBase + (channel - 1) * ChannelRecordSize;
}

/** Offsets inside a channel record. */
namespace channel {
inline constexpr int RxFrequency = 0; // 4 bytes, frequency code
inline constexpr int TxFrequency = 4; // 4 bytes, frequency code
inline constexpr int RxTone = 8;      // 2 bytes, tone code
inline constexpr int TxTone = 10;     // 2 bytes, tone code
inline constexpr int Signalling = 12;
inline constexpr int PowerBandwidth = 13;
inline constexpr int PttIdTransmit = 14;
inline constexpr int Carried = 15; // copied from the read image on every write

inline constexpr std::uint8_t SignallingDtmf = 0x02; // byte 12: DTMF (bit 1)
inline constexpr std::uint8_t SignallingNone = 0x00;
inline constexpr std::uint8_t LowNarrow = 0x0F; // byte 13 as written for low power, narrow band
inline constexpr std::uint8_t HighNarrow = 0x2F;
inline constexpr std::uint8_t HighPowerBit = 0x20; // byte 13 bit 5
inline constexpr std::uint8_t WideBit = 0x10;      // byte 13 bit 4
inline constexpr std::uint8_t PttIdOnBit = 0x01;   // byte 14 bit 0
inline constexpr std::uint8_t NoTxBit = 0x10;      // byte 14 bit 4
inline constexpr std::uint8_t WithTx = 0xA0;       // byte 14 fixed bits with a transmit frequency
inline constexpr std::uint8_t WithoutTx = 0xB0;    // byte 14 fixed bits without one
} // namespace channel

/** Frequency code of an empty channel (receive) or of no transmit frequency. */
inline constexpr std::uint32_t NoFrequency = 0xFFFFFFFF;

// --- Settings block 0x110-0x13F -------------------------------------------------

namespace settings {
inline constexpr int DtmfSpeed = 0x110;
inline constexpr int FirstDigitTime = 0x111;
inline constexpr int FirstDigitDelay = 0x112;
inline constexpr int StarHashTime = 0x113;
inline constexpr int DKey = 0x114;
inline constexpr int SideTone = 0x115;
inline constexpr int GroupCode = 0x116;
inline constexpr int AutoResetTimer = 0x117;
inline constexpr int CallAlert = 0x118;
inline constexpr int Transpond = 0x119;
inline constexpr int ClearToTranspond = 0x11A;
inline constexpr int Pf1Key = 0x11D;
inline constexpr int Pf2Key = 0x11E;
inline constexpr int IdCode = 0x120; // text, 10 bytes
inline constexpr int ScramblerActivation = 0x12C;
inline constexpr int ScramblerBackup = 0x12D;
inline constexpr int VoiceAnnunciation = 0x12F;
inline constexpr int TimeOutTimer = 0x130;
inline constexpr int TotPreAlert = 0x131;
inline constexpr int PttIdTiming = 0x132;
inline constexpr int SquelchLevel = 0x134;
inline constexpr int BatterySave = 0x135;
inline constexpr int Beep = 0x136;
inline constexpr int CancelOperation = 0x137;
inline constexpr int VoxInhibitOnReceive = 0x138;
inline constexpr int VoxFunction = 0x139;
inline constexpr int VoxGainLevel = 0x13A;
inline constexpr int VoxDelayTime = 0x13B;
inline constexpr int VoxProceedTone = 0x13C;
inline constexpr int MicSensitivity = 0x13D;
} // namespace settings

/** An address that every write sets to one value. */
struct FixedByte
{
    int address;
    std::uint8_t value;
};

/** The bytes of the settings block that no control owns. */
inline constexpr std::array<FixedByte, 9> SettingsFixed = {{
    {0x11B, 0xFF},
    {0x11C, 0xFF},
    {0x11F, 0xFF},
    {0x12A, 0xFF},
    {0x12B, 0xFF},
    {0x12E, 0x01},
    {0x133, 0x00},
    {0x13E, 0x00},
    {0x13F, 0x00},
}};

/** PF1/PF2 key function codes. Code 0x01 and 0x0C-0xFE are never written and read as none. */
namespace key {
inline constexpr std::uint8_t Autodial = 0x00;
inline constexpr std::uint8_t KeyLock = 0x02;
inline constexpr std::uint8_t KeyLockWithBackup = 0x03;
inline constexpr std::uint8_t Monitor = 0x04;
inline constexpr std::uint8_t MonitorMomentary = 0x05;
inline constexpr std::uint8_t Scan = 0x06;
inline constexpr std::uint8_t ScanTemporaryDelete = 0x07;
inline constexpr std::uint8_t Scrambler = 0x08;
inline constexpr std::uint8_t SquelchOff = 0x09;
inline constexpr std::uint8_t SquelchOffMomentary = 0x0A;
inline constexpr std::uint8_t TemporaryDelete = 0x0B;
inline constexpr std::uint8_t None = 0xFF;
} // namespace key

// --- PTT ID codes ----------------------------------------------------------------

inline constexpr int PttIdBegin = 0x140; // text, 16 bytes
inline constexpr int PttIdEnd = 0x150;   // text, 16 bytes

// --- Fixed block 0x160-0x17D ------------------------------------------------------

/** The fixed block as every write sets it; 0x169-0x16F are carried instead. */
inline constexpr std::array<FixedByte, 23> FixedBlock = {{
    {0x160, 0x00}, {0x161, 0xFF}, {0x162, 0x1F}, {0x163, 0x33}, {0x164, 0x01}, {0x165, 0x03},
    {0x166, 0x00}, {0x167, 0x03}, {0x168, 0x00}, {0x170, 0xFF}, {0x171, 0x00}, {0x172, 0x00},
    {0x173, 0x90}, {0x174, 0x01}, {0x175, 0x00}, {0x176, 0x0A}, {0x177, 0x00}, {0x178, 0x01},
    {0x179, 0x00}, {0x17A, 0xFF}, {0x17B, 0xFF}, {0x17C, 0xFF}, {0x17D, 0xFF},
}};
/** Bytes of the fixed block copied unchanged from the read image. */
inline constexpr int CarriedFirst = 0x169, CarriedLast = 0x16F;

// --- Scan mask ---------------------------------------------------------------------

/** Bit k of ScanMaskLow is channel k + 1; bit k of ScanMaskHigh is channel k + 9. */
inline constexpr int ScanMaskLow = 0x17E;
inline constexpr int ScanMaskHigh = 0x17F;

// --- Model block 0x1B8-0x1BF -----------------------------------------------------

inline constexpr int ModelBlock = 0x1B8;
inline constexpr int ModelBlockSize = 8;
/** Block bytes for model code 1 (identity "3207") and 2 (identity "2207"). */
inline constexpr std::array<std::array<std::uint8_t, ModelBlockSize>, 2> ModelBlocks = {{
    {0x50, 0x33, 0x32, 0x30, 0x37, 0x33, 0xF8, 0xFF},
    {0x50, 0x32, 0x32, 0x30, 0x37, 0x01, 0xF8, 0xFF},
}};

// --- Stun area 0x1C0-0x1FF ---------------------------------------------------------

inline constexpr int StunAreaFirst = 0x1C0, StunAreaLast = 0x1FF;
/** Stun code: up to 8 characters in a 10-byte field. */
inline constexpr int StunCode = 0x1F0;
inline constexpr int StunType = 0x1FA;
inline constexpr std::uint8_t StunTxInhibit = 0x00;
inline constexpr std::uint8_t StunTxRxInhibit = 0x01;
/** Written while the stun type cannot be chosen; reads as transmit and receive inhibit. */
inline constexpr std::uint8_t StunTypeUnset = 0xFF;

// --- Autodial memories, unused area, embedded message ----------------------------

inline constexpr int AutodialCount = 8;
inline constexpr int AutodialBase = 0x200;
inline constexpr int AutodialSize = 16;

/** First address of autodial memory m (1-8). */
constexpr int autodialAddress(int memory)
{
    return AutodialBase + (memory - 1) * AutodialSize;
}

inline constexpr int SpareFirst = 0x280, SpareLast = 0x2FF;

inline constexpr int MessageLine1 = 0x300; // text, 32 bytes
inline constexpr int MessageLine2 = 0x320; // text, 32 bytes

// --- Text fields ---------------------------------------------------------------------

/** A text field: its first address, its width in bytes, how many bytes a text may use, its padding. */
struct TextField
{
    int address;
    int width;
    int capacity;
    std::uint8_t pad;
    /** Autodial memories end at the first space as well as at the first 0xFF. */
    bool endsAtSpace;
};

inline constexpr std::uint8_t Space = 0x20;

inline constexpr TextField IdCodeField{settings::IdCode, 10, 10, Unused, false};
inline constexpr TextField PttIdBeginField{PttIdBegin, 16, 16, Unused, false};
inline constexpr TextField PttIdEndField{PttIdEnd, 16, 16, Unused, false};
inline constexpr TextField StunCodeField{StunCode, 10, 8, Unused, false};
inline constexpr TextField MessageLine1Field{MessageLine1, 32, 32, Unused, false};
inline constexpr TextField MessageLine2Field{MessageLine2, 32, 32, Unused, false};

/** Autodial memory m (1-8): padded with spaces, ending at a space. */
constexpr TextField autodialField(int memory)
{
    return TextField{autodialAddress(memory), AutodialSize, AutodialSize, Space, true};
}

} // namespace korvel::layout
