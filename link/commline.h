#pragma once
// Line settings of a serial port and how they map onto a POSIX terminal
// device. Kept apart from the port component so the mapping can be checked
// without a device.

#include <QtGlobal>

#include <termios.h>

namespace korvel {

/** DTR line: off, on, or hardware handshake. */
enum class TDtrControl { DtrDisable, DtrEnable, DtrHandshake };
/** RTS line: off, on, hardware handshake, or on only while transmitting. */
enum class TRtsControl { RtsDisable, RtsEnable, RtsHandshake, RtsTransmissionAvailable };
/** Data bits: the ordinal plus 5. */
enum class TByteSize { _5, _6, _7, _8 };
/** Parity kind, in the order of its ordinal. */
enum class TParity { None, Odd, Even, Mark, Space };
/** Stop bits: one, one and a half, two. */
enum class TStopBits { _1, _1_5, _2 };

/** Every line property of the port component, with the component's defaults. */
struct CommLineSettings
{
    qint32 BaudRate = 9600;
    bool ParityCheck = false;
    bool Outx_CtsFlow = false;
    bool Outx_DsrFlow = false;
    TDtrControl DtrControl = TDtrControl::DtrEnable;
    bool DsrSensitivity = false;
    bool TxContinueOnXoff = true;
    bool Outx_XonXoffFlow = true;
    bool Inx_XonXoffFlow = true;
    bool ReplaceWhenParityError = false;
    bool IgnoreNullChar = false;
    TRtsControl RtsControl = TRtsControl::RtsEnable;
    quint16 XonLimit = 500;
    quint16 XoffLimit = 500;
    TByteSize ByteSize = TByteSize::_8;
    TParity Parity = TParity::None;
    TStopBits StopBits = TStopBits::_1;
    quint8 XonChar = 0x11;
    quint8 XoffChar = 0x13;
    quint8 ReplacedChar = 0x00;
};

/** The five timeout properties, in ms, with the component's defaults; 0 means no limit. */
struct CommTimeoutValues
{
    quint32 ReadIntervalTimeout = 100;
    quint32 ReadTotalTimeoutMultiplier = 0;
    quint32 ReadTotalTimeoutConstant = 0;
    quint32 WriteTotalTimeoutMultiplier = 0;
    quint32 WriteTotalTimeoutConstant = 0;
};

/** The termios speed constant for a rate in bits per second; B0 when the rate has none. */
speed_t baudConstant(qint32 rate);

/**
 * Rewrites `t` for the settings: raw (binary) mode, receiver on, modem
 * status lines not watched for hang-up, timing done by the caller (VMIN=VTIME=0).
 * A rate without a termios constant leaves the speed as it was.
 */
void applyToTermios(const CommLineSettings &s, termios &t);

/**
 * Sets the DTR and RTS lines for the settings on an open device. Devices
 * without modem lines (pseudo-terminals) refuse this; that is not an error.
 */
void applyModemLines(int fd, const CommLineSettings &s);

} // namespace korvel
