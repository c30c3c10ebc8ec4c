#include "link/serialport.h"

#include "link/serialthreads.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>
#include <QtDebug>

#include <cerrno>
#include <cstdint>
#include <exception>
#include <fcntl.h>
#include <linux/serial.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace korvel {

namespace {

const char *const TextAlreadyOpen = "This serial port already opened";
const char *const TextOpenFailed = "Error opening serial port";
const char *const TextBufferFailed = "Cannot setup comm buffer";
const char *const TextEventFailed = "Unable to create event";
const char *const TextReadThreadFailed = "Unable to create read thread";
const char *const TextWriteThreadFailed = "Unable to create write thread";

CommResult failure(const char *text)
{
    return {false, QString::fromLatin1(text)};
}

// Reserves the notification codes so no other part of the program hands
// them out for its own events.
void reserveEventCodes()
{
    static const bool reserved = [] {
        for (int code = SerialPort::PWM_GOTCOMMDATA; code <= SerialPort::PWM_SENDDATAEMPTY; ++code)
            QEvent::registerEventType(code);
        return true;
    }();
    Q_UNUSED(reserved);
}

bool started(QThread &thread)
{
    return thread.isRunning() || thread.isFinished();
}

// Waits for a thread within the stop limit; one that hangs is terminated.
void stopThread(QThread &thread)
{
    if (!thread.wait(QDeadlineTimer(SerialPort::StopLimitMs))) {
        thread.terminate();
        thread.wait();
    }
}

} // namespace

SerialPortError::SerialPortError(const QString &message)
    : std::runtime_error(message.toStdString()), m_message(message)
{
}

/** The hidden receiver of the threads' notifications; lives on the owner's thread. */
class CommNotifier : public QObject
{
public:
    explicit CommNotifier(SerialPort *owner) : m_owner(owner) {}

    bool event(QEvent *e) override
    {
        const int code = e->type();
        if (code < SerialPort::PWM_GOTCOMMDATA || code > SerialPort::PWM_SENDDATAEMPTY)
            return QObject::event(e);
        const auto *ce = dynamic_cast<const CommEvent *>(e);
        if (ce == nullptr)
            return QObject::event(e);
        // A handler's exception must not unwind through the event loop.
        try {
            m_owner->dispatch(code, ce->payload(), ce->value());
        } catch (const std::exception &ex) {
            qCritical("Serial port event handler failed: %s", ex.what());
        }
        return true; // the posted copy is freed with the event in any case
    }

private:
    SerialPort *m_owner;
};

SerialPort::SerialPort(QObject *parent) : QObject(parent), m_notifier(std::make_unique<CommNotifier>(this))
{
    reserveEventCodes();
}

SerialPort::~SerialPort()
{
    CloseComm();
}

QString SerialPort::devicePath(const QString &name)
{
    if (name.contains(QLatin1Char('/')))
        return name;
    static const QRegularExpression com(QStringLiteral("^COM([1-9][0-9]*)$"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = com.match(name);
    if (m.hasMatch())
        return QStringLiteral("/dev/ttyS%1").arg(m.captured(1).toLongLong() - 1);
    return QStringLiteral("/dev/") + name;
}

void SerialPort::applyComm1Values()
{
    setStopBits(TStopBits::_2);
    setReadIntervalTimeout(20);
    setOutx_XonXoffFlow(false);
    setInx_XonXoffFlow(false);
}

void SerialPort::OpenComm()
{
    const CommResult r = TryOpenComm();
    if (!r)
        throw SerialPortError(r.error);
}

CommResult SerialPort::TryOpenComm()
{
    if (isOpen())
        return failure(TextAlreadyOpen);

    // Open exclusively: TIOCEXCL keeps other openers out (except root), the
    // advisory lock also refuses a second program that runs as root.
    const QByteArray path = QFile::encodeName(devicePath(m_commName));
    auto channel = std::make_shared<CommChannel>();
    channel->fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (channel->fd < 0 || ::flock(channel->fd, LOCK_EX | LOCK_NB) != 0)
        return failure(TextOpenFailed);
    // Only a terminal device can be set up as a serial port.
    termios probe{};
    if (::tcgetattr(channel->fd, &probe) != 0)
        return failure(TextBufferFailed);
    (void)::ioctl(channel->fd, TIOCEXCL);

    ::tcflush(channel->fd, TCIOFLUSH);
    m_txQueueEmpty.store(true);
    channel->notifier = m_notifier.get();
    channel->txQueueEmpty = &m_txQueueEmpty;
    serial_icounter_struct counters{};
    channel->hasLineCounters = ::ioctl(channel->fd, TIOCGICOUNT, &counters) == 0;
    m_channel = channel;
    applyTimeouts();
    applyLineSettings();

    auto undo = [this](const char *text) {
        (void)::ioctl(m_channel->fd, TIOCNXCL);
        m_channel.reset(); // closes the descriptors, which drops the lock
        return failure(text);
    };
    channel->closeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    channel->wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (channel->closeFd < 0 || channel->wakeFd < 0)
        return undo(TextEventFailed);

    m_readThread = std::make_unique<ReceiveThread>(channel);
    m_readThread->start(QThread::HighestPriority);
    if (!started(*m_readThread)) {
        m_readThread.reset();
        return undo(TextReadThreadFailed);
    }
    m_writeThread = std::make_unique<TransmitThread>(channel);
    m_writeThread->start(QThread::HighPriority);
    if (!started(*m_writeThread)) {
        m_writeThread.reset();
        channel->signalClose();
        stopThread(*m_readThread);
        m_readThread.reset();
        return undo(TextWriteThreadFailed);
    }
    return {};
}

void SerialPort::stopThreads()
{
    CommChannel &ch = *m_channel;
    ch.signalClose();
    ::tcflush(ch.fd, TCIFLUSH);
    if (m_readThread) {
        stopThread(*m_readThread);
        m_readThread.reset();
    }
    // Bytes not yet sent are discarded with the transmit queue.
    ::tcflush(ch.fd, TCOFLUSH);
    m_txQueueEmpty.store(true);
    if (m_writeThread) {
        stopThread(*m_writeThread);
        m_writeThread.reset();
    }
}

void SerialPort::CloseComm()
{
    if (!isOpen())
        return;
    stopThreads();
    // A pseudo-terminal keeps TIOCEXCL after the descriptor is gone, which
    // would refuse the next open; clear it first.
    (void)::ioctl(m_channel->fd, TIOCNXCL);
    m_channel.reset();
}

bool SerialPort::SendData(const char *data, quint16 length)
{
    if (!isOpen() || length == 0 || data == nullptr)
        return false;
    CommChannel &ch = *m_channel;
    {
        std::lock_guard lock(ch.queueMutex);
        if (!ch.writerRunning.load())
            return false;
        ch.sendQueue.emplace_back(data, length);
        m_txQueueEmpty.store(false);
    }
    const std::uint64_t one = 1;
    return ::write(ch.wakeFd, &one, sizeof one) == sizeof one;
}

bool SerialPort::SendData(const QByteArray &bytes)
{
    if (bytes.size() > 0xFFFF)
        return false;
    return SendData(bytes.constData(), quint16(bytes.size()));
}

CommTimeoutValues SerialPort::timeouts() const
{
    return m_timeouts;
}

void SerialPort::setTimeout(quint32 CommTimeoutValues::*field, quint32 value)
{
    if (m_timeouts.*field == value)
        return;
    m_timeouts.*field = value;
    if (isOpen())
        applyTimeouts();
}

void SerialPort::applyTimeouts()
{
    // The receive thread reads these before every wait. The write limits only
    // end one write attempt early, and the transmit thread writes the rest of
    // a block anyway, so blocks always leave whole without them.
    m_channel->readInterval.store(m_timeouts.ReadIntervalTimeout);
    m_channel->readTotalMultiplier.store(m_timeouts.ReadTotalTimeoutMultiplier);
    m_channel->readTotalConstant.store(m_timeouts.ReadTotalTimeoutConstant);
}

void SerialPort::applyLineSettings()
{
    const int fd = m_channel->fd;
    termios t{};
    if (::tcgetattr(fd, &t) == 0) {
        applyToTermios(m_line, t);
        // A setting the device cannot take leaves it as it was.
        (void)::tcsetattr(fd, TCSANOW, &t);
    }
    applyModemLines(fd, m_line);
    m_channel->ignoreNullChar.store(m_line.IgnoreNullChar);
    m_channel->rtsWhileSending.store(m_line.RtsControl == TRtsControl::RtsTransmissionAvailable);
}

void SerialPort::dispatch(int code, const QByteArray &payload, quint32 value)
{
    switch (code) {
    case PWM_GOTCOMMDATA:
        if (OnReceiveData) {
            // The handler sees a terminated copy that lives for the call only.
            OnReceiveData(this, payload.constData(), quint16(payload.size()));
        }
        break;
    case PWM_RECEIVEERROR:
        if (OnReceiveError)
            OnReceiveError(this, value);
        break;
    case PWM_REQUESTHANGUP:
        if (OnRequestHangup)
            OnRequestHangup(this);
        break;
    case PWM_MODEMSTATECHANGE:
        if (OnModemStateChange)
            OnModemStateChange(this, value);
        break;
    case PWM_SENDDATAEMPTY:
        if (OnSendDataEmpty)
            OnSendDataEmpty(this);
        break;
    default:
        break;
    }
}

} // namespace korvel
