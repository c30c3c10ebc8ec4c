#pragma once
// SerialPort: a serial port opened by name, with a receive thread that hands each
// chunk of received bytes to the main thread as an event and a transmit
// thread that sends queued blocks while the main thread goes on.
//
// The threads never call the owner: they post events to a hidden object that
// lives on the thread which created the component, so every handler runs
// there, one at a time, in posting order.

#include "link/commline.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace korvel {

class SerialPort;
class ReceiveThread;
class TransmitThread;

/** Error raised by SerialPort::OpenComm. */
class SerialPortError : public std::runtime_error
{
public:
    explicit SerialPortError(const QString &message);
    /** The error text, such as "Error opening serial port". */
    QString message() const { return m_message; }

private:
    QString m_message;
};

/** Outcome of SerialPort::TryOpenComm: ok, or the error text OpenComm would raise. */
struct CommResult
{
    bool ok = true;
    QString error;
    explicit operator bool() const { return ok; }
};

using TReceiveDataEvent = std::function<void(SerialPort *Sender, const char *Buffer, quint16 BufferLength)>;
using TReceiveErrorEvent = std::function<void(SerialPort *Sender, quint32 EventMask)>;
using TModemStateChangeEvent = std::function<void(SerialPort *Sender, quint32 ModemEvent)>;
using TNotifyEvent = std::function<void(SerialPort *Sender)>;
using TSendDataEmptyEvent = std::function<void(SerialPort *Sender)>;

/** State the component shares with its two threads while the port is open. */
struct CommChannel;

class SerialPort : public QObject
{
    Q_OBJECT
public:
    /** Event codes the threads post to the hidden notifier (the first user code 1024 plus 1..5). */
    enum EventCode {
        PWM_GOTCOMMDATA = 1025,
        PWM_RECEIVEERROR = 1026,
        PWM_REQUESTHANGUP = 1027,
        PWM_MODEMSTATECHANGE = 1028,
        PWM_SENDDATAEMPTY = 1029,
    };
    /** Read buffer size; also the largest chunk. */
    static constexpr int BufferSize = 4096;
    /** How long CloseComm waits for each thread before terminating it. */
    static constexpr int StopLimitMs = 10000;

    explicit SerialPort(QObject *parent = nullptr);
    /** Stops both threads and closes the port if it is still open. */
    ~SerialPort() override;

    /** Opens CommName; throws SerialPortError with the failure text. */
    void OpenComm();
    /** Same as OpenComm, but reports the failure as a value instead of throwing. */
    CommResult TryOpenComm();
    /** Stops both threads (unsent bytes are lost) and closes the port; nothing when closed. */
    void CloseComm();
    /** Queues a copy of the bytes and returns at once; False when closed, empty or not accepted. */
    bool SendData(const char *data, quint16 length);
    /** Overload for a byte array of at most 65535 bytes. */
    bool SendData(const QByteArray &bytes);
    /** True while the port is open. */
    bool isOpen() const { return m_channel != nullptr; }
    /** True while nothing waits for transmission (a hint only). */
    bool TxQueueEmpty() const { return m_txQueueEmpty.load(); }

    /** Device path for a port name: a name with "/" is a path, "COMn" is /dev/ttyS(n-1), else /dev/NAME. */
    static QString devicePath(const QString &name);

    // Event handlers; an event is raised only while its handler is set.
    TReceiveDataEvent OnReceiveData;
    TReceiveErrorEvent OnReceiveError;
    TModemStateChangeEvent OnModemStateChange;
    TNotifyEvent OnRequestHangup;
    TSendDataEmptyEvent OnSendDataEmpty;

    // Published properties. Setting a value equal to the current one does
    // nothing; a changed line or timeout property is applied at once while open.
    QString CommName() const { return m_commName; }
    void setCommName(const QString &name) { m_commName = name; }
    const CommLineSettings &lineSettings() const { return m_line; }
    qint32 BaudRate() const { return m_line.BaudRate; }
    void setBaudRate(qint32 v) { setLine(&CommLineSettings::BaudRate, v); }
    bool ParityCheck() const { return m_line.ParityCheck; }
    void setParityCheck(bool v) { setLine(&CommLineSettings::ParityCheck, v); }
    bool Outx_CtsFlow() const { return m_line.Outx_CtsFlow; }
    void setOutx_CtsFlow(bool v) { setLine(&CommLineSettings::Outx_CtsFlow, v); }
    bool Outx_DsrFlow() const { return m_line.Outx_DsrFlow; }
    void setOutx_DsrFlow(bool v) { setLine(&CommLineSettings::Outx_DsrFlow, v); }
    TDtrControl DtrControl() const { return m_line.DtrControl; }
    void setDtrControl(TDtrControl v) { setLine(&CommLineSettings::DtrControl, v); }
    bool DsrSensitivity() const { return m_line.DsrSensitivity; }
    void setDsrSensitivity(bool v) { setLine(&CommLineSettings::DsrSensitivity, v); }
    bool TxContinueOnXoff() const { return m_line.TxContinueOnXoff; }
    void setTxContinueOnXoff(bool v) { setLine(&CommLineSettings::TxContinueOnXoff, v); }
    bool Outx_XonXoffFlow() const { return m_line.Outx_XonXoffFlow; }
    void setOutx_XonXoffFlow(bool v) { setLine(&CommLineSettings::Outx_XonXoffFlow, v); }
    bool Inx_XonXoffFlow() const { return m_line.Inx_XonXoffFlow; }
    void setInx_XonXoffFlow(bool v) { setLine(&CommLineSettings::Inx_XonXoffFlow, v); }
    bool ReplaceWhenParityError() const { return m_line.ReplaceWhenParityError; }
    void setReplaceWhenParityError(bool v) { setLine(&CommLineSettings::ReplaceWhenParityError, v); }
    bool IgnoreNullChar() const { return m_line.IgnoreNullChar; }
    void setIgnoreNullChar(bool v) { setLine(&CommLineSettings::IgnoreNullChar, v); }
    TRtsControl RtsControl() const { return m_line.RtsControl; }
    void setRtsControl(TRtsControl v) { setLine(&CommLineSettings::RtsControl, v); }
    quint16 XonLimit() const { return m_line.XonLimit; }
    void setXonLimit(quint16 v) { setLine(&CommLineSettings::XonLimit, v); }
    quint16 XoffLimit() const { return m_line.XoffLimit; }
    void setXoffLimit(quint16 v) { setLine(&CommLineSettings::XoffLimit, v); }
    TByteSize ByteSize() const { return m_line.ByteSize; }
    void setByteSize(TByteSize v) { setLine(&CommLineSettings::ByteSize, v); }
    TParity Parity() const { return m_line.Parity; }
    void setParity(TParity v) { setLine(&CommLineSettings::Parity, v); }
    TStopBits StopBits() const { return m_line.StopBits; }
    void setStopBits(TStopBits v) { setLine(&CommLineSettings::StopBits, v); }
    quint8 XonChar() const { return m_line.XonChar; }
    void setXonChar(quint8 v) { setLine(&CommLineSettings::XonChar, v); }
    quint8 XoffChar() const { return m_line.XoffChar; }
    void setXoffChar(quint8 v) { setLine(&CommLineSettings::XoffChar, v); }
    quint8 ReplacedChar() const { return m_line.ReplacedChar; }
    void setReplacedChar(quint8 v) { setLine(&CommLineSettings::ReplacedChar, v); }

    CommTimeoutValues timeouts() const;
    quint32 ReadIntervalTimeout() const { return m_timeouts.ReadIntervalTimeout; }
    void setReadIntervalTimeout(quint32 v) { setTimeout(&CommTimeoutValues::ReadIntervalTimeout, v); }
    quint32 ReadTotalTimeoutMultiplier() const { return m_timeouts.ReadTotalTimeoutMultiplier; }
    void setReadTotalTimeoutMultiplier(quint32 v)
    {
        setTimeout(&CommTimeoutValues::ReadTotalTimeoutMultiplier, v);
    }
    quint32 ReadTotalTimeoutConstant() const { return m_timeouts.ReadTotalTimeoutConstant; }
    void setReadTotalTimeoutConstant(quint32 v)
    {
        setTimeout(&CommTimeoutValues::ReadTotalTimeoutConstant, v);
    }
    quint32 WriteTotalTimeoutMultiplier() const { return m_timeouts.WriteTotalTimeoutMultiplier; }
    void setWriteTotalTimeoutMultiplier(quint32 v)
    {
        setTimeout(&CommTimeoutValues::WriteTotalTimeoutMultiplier, v);
    }
    quint32 WriteTotalTimeoutConstant() const { return m_timeouts.WriteTotalTimeoutConstant; }
    void setWriteTotalTimeoutConstant(quint32 v)
    {
        setTimeout(&CommTimeoutValues::WriteTotalTimeoutConstant, v);
    }

    /** Sets the values the main window's serialPort carries: 2 stop bits, 20 ms chunk gap, no XON/XOFF. */
    void applyComm1Values();

private:
    template <typename T>
    void setLine(T CommLineSettings::*field, T value)
    {
        if (m_line.*field == value)
            return;
        m_line.*field = value;
        if (isOpen())
            applyLineSettings();
    }
    void setTimeout(quint32 CommTimeoutValues::*field, quint32 value);
    void applyLineSettings();
    void applyTimeouts();
    void dispatch(int code, const QByteArray &payload, quint32 value);
    void stopThreads();

    friend class CommNotifier;

    QString m_commName = QStringLiteral("COM2");
    CommLineSettings m_line;
    CommTimeoutValues m_timeouts;
    std::atomic<bool> m_txQueueEmpty{true};
    std::unique_ptr<QObject> m_notifier;
    std::shared_ptr<CommChannel> m_channel;
    std::unique_ptr<ReceiveThread> m_readThread;
    std::unique_ptr<TransmitThread> m_writeThread;
};

} // namespace korvel
