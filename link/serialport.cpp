#include "link/serialport.h"

#include "link/serialworker.h"

#include <QDeadlineTimer>
#include <QSerialPort>
#include <QThread>

#include <algorithm>
#include <climits>

namespace korvel {

namespace {

const char *const TextAlreadyOpen = "This serial port already opened";
const char *const TextOpenFailed = "Error opening serial port";
const char *const TextNotSerial = "Cannot setup comm buffer";
const char *const TextThreadFailed = "Unable to create read thread";

// An interval of all bits set with no total limit returns every read at once.
constexpr quint32 ReturnImmediately = 0xFFFFFFFFu;

} // namespace

// ---------------------------------------------------------------------------
// The worker, on the port's thread

SerialWorker::SerialWorker(std::shared_ptr<std::atomic<bool>> txQueueEmpty)
    : m_txQueueEmpty(std::move(txQueueEmpty)), m_gapTimer(this), m_totalTimer(this)
{
    // The chunk gap is 20 ms: a coarse timer could stretch it by 5 %.
    m_gapTimer.setTimerType(Qt::PreciseTimer);
    m_gapTimer.setSingleShot(true);
    m_totalTimer.setTimerType(Qt::PreciseTimer);
    m_totalTimer.setSingleShot(true);
    connect(&m_gapTimer, &QTimer::timeout, this, &SerialWorker::gapOver);
    connect(&m_totalTimer, &QTimer::timeout, this, &SerialWorker::totalOver);
}

QString SerialWorker::open(const QString &systemName, const SerialLineSettings &line,
                           const SerialTimeouts &timeouts)
{
    m_port = new QSerialPort(systemName, this);
    // Qt Serial Port takes a lock file for the device, which keeps a second
    // program out even when it runs as root.
    if (!m_port->open(QIODevice::ReadWrite)) {
        const QSerialPort::SerialPortError error = m_port->error();
        delete m_port;
        m_port = nullptr;
        switch (error) {
        case QSerialPort::DeviceNotFoundError:
        case QSerialPort::PermissionError:
        case QSerialPort::OpenError:
            return QString::fromLatin1(TextOpenFailed);
        default:
            return QString::fromLatin1(TextNotSerial); // it opened but takes no line settings
        }
    }
    m_port->clear(QSerialPort::AllDirections);
    connect(m_port, &QSerialPort::readyRead, this, &SerialWorker::readAvailable);
    connect(m_port, &QSerialPort::bytesWritten, this, &SerialWorker::bytesWritten);
    connect(m_port, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError e) { failed(e); });
    applyTimeouts(timeouts);
    applyLineSettings(line);
    emit transmitQueueEmpty();
    return {};
}

void SerialWorker::applyLineSettings(const SerialLineSettings &line)
{
    m_ignoreNullChar = line.ignoreNullChar;
    if (m_port == nullptr)
        return;
    const QtLineSettings q = toQt(line);
    // A setting the device cannot take leaves it as it was: pseudo-terminals
    // have no modem lines, and 1.5 stop bits exist on a UART only with 5 data
    // bits, where two stop bits give them.
    m_port->setBaudRate(q.baudRate);
    m_port->setDataBits(q.dataBits);
    m_port->setParity(q.parity);
    if (!m_port->setStopBits(q.stopBits) && q.stopBits == QSerialPort::OneAndHalfStop)
        m_port->setStopBits(QSerialPort::TwoStop);
    m_port->setFlowControl(q.flowControl);
    m_port->setDataTerminalReady(q.dtr);
    if (q.flowControl != QSerialPort::HardwareControl)
        m_port->setRequestToSend(q.rts);
    m_port->clearError();
}

void SerialWorker::applyTimeouts(const SerialTimeouts &timeouts)
{
    m_timeouts = timeouts;
    if (m_port != nullptr)
        restartTotalTimer();
}

void SerialWorker::restartTotalTimer()
{
    const quint64 total =
        quint64(m_timeouts.readTotalMultiplier) * SerialPort::BufferSize + m_timeouts.readTotalConstant;
    if (total == 0)
        m_totalTimer.stop();
    else
        m_totalTimer.start(int(std::min<quint64>(total, INT_MAX)));
}

void SerialWorker::readAvailable()
{
    if (m_port == nullptr)
        return;
    QByteArray bytes = m_port->readAll();
    if (m_ignoreNullChar)
        bytes.removeIf([](char c) { return c == '\0'; });
    if (bytes.isEmpty())
        return;
    m_chunk += bytes;
    while (m_chunk.size() >= SerialPort::BufferSize) {
        emit chunkReady(m_chunk.left(SerialPort::BufferSize));
        m_chunk.remove(0, SerialPort::BufferSize);
        restartTotalTimer();
    }
    const quint32 interval = m_timeouts.readInterval;
    const bool totalLimit = m_timeouts.readTotalMultiplier != 0 || m_timeouts.readTotalConstant != 0;
    if (interval == ReturnImmediately && !totalLimit) {
        deliver();
        return;
    }
    // The gap counts from the last byte.
    if (!m_chunk.isEmpty() && interval != 0 && interval != ReturnImmediately)
        m_gapTimer.start(int(std::min<quint32>(interval, INT_MAX)));
}

void SerialWorker::gapOver()
{
    // Bytes that came while this thread was kept from running belong to the
    // chunk: a burst that arrived in one piece must not be split.
    if (m_port != nullptr && m_port->waitForReadyRead(0))
        return; // readAvailable ran and started the gap again
    if (m_port != nullptr)
        m_port->clearError(); // the zero wait reports a timeout
    deliver();
}

void SerialWorker::totalOver()
{
    // A total limit that passes without a byte just starts the next read.
    deliver();
}

void SerialWorker::deliver()
{
    m_gapTimer.stop();
    if (!m_chunk.isEmpty())
        emit chunkReady(m_chunk);
    m_chunk.clear();
    restartTotalTimer();
}

void SerialWorker::send(const QByteArray &bytes)
{
    if (m_port == nullptr || m_port->write(bytes) != bytes.size()) {
        m_txQueueEmpty->store(m_port == nullptr || m_port->bytesToWrite() == 0);
        return;
    }
}

void SerialWorker::bytesWritten()
{
    if (m_port != nullptr && m_port->bytesToWrite() == 0) {
        m_txQueueEmpty->store(true);
        emit transmitQueueEmpty();
    }
}

void SerialWorker::failed(int error)
{
    switch (error) {
    case QSerialPort::NoError:
        return; // clearError() reports this too
    case QSerialPort::ResourceError:
    case QSerialPort::ReadError:
    case QSerialPort::WriteError:
        break;
    default:
        // Timeouts of a zero wait and modem-line calls a pseudo-terminal
        // refuses are no failure of the line.
        if (m_port != nullptr)
            m_port->clearError();
        return;
    }
    if (m_lost)
        return;
    // A pulled adapter or a far end that closed: keep what arrived, report it
    // once, and stop watching the dead device so the thread does not spin.
    m_lost = true;
    deliver();
    m_totalTimer.stop();
    emit lineLost();
    m_port->close();
}

void SerialWorker::close()
{
    m_gapTimer.stop();
    m_totalTimer.stop();
    m_chunk.clear();
    if (m_port != nullptr) {
        if (m_port->isOpen()) {
            m_port->clear(QSerialPort::AllDirections);
            m_port->close();
        }
        delete m_port;
        m_port = nullptr;
    }
    m_txQueueEmpty->store(true);
}

// ---------------------------------------------------------------------------
// The port, on the owner's thread

SerialPort::SerialPort(QObject *parent) : QObject(parent) {}

SerialPort::~SerialPort()
{
    close();
}

void SerialPort::configureForClone()
{
    setLineSettings(cloneLineSettings());
    setTimeouts(cloneTimeouts());
}

SerialResult SerialPort::open()
{
    if (isOpen())
        return {false, QString::fromLatin1(TextAlreadyOpen)};
    auto thread = std::make_unique<QThread>();
    auto worker = std::make_unique<SerialWorker>(m_txQueueEmpty);
    worker->moveToThread(thread.get());
    thread->start(QThread::HighestPriority);
    if (!thread->isRunning() && !thread->isFinished())
        return {false, QString::fromLatin1(TextThreadFailed)};

    QString error;
    const QString device = systemPortName(m_portName);
    QMetaObject::invokeMethod(
        worker.get(), [&] { error = worker->open(device, m_line, m_timeouts); },
        Qt::BlockingQueuedConnection);
    if (!error.isEmpty()) {
        thread->quit();
        thread->wait();
        return {false, error}; // the worker goes with its thread ended
    }
    // Queued: the signals reach this thread in the order the worker sent them.
    connect(worker.get(), &SerialWorker::chunkReady, this, &SerialPort::dataReceived, Qt::QueuedConnection);
    connect(worker.get(), &SerialWorker::lineLost, this, &SerialPort::lineLost, Qt::QueuedConnection);
    connect(worker.get(), &SerialWorker::transmitQueueEmpty, this, &SerialPort::transmitQueueEmpty,
            Qt::QueuedConnection);
    m_txQueueEmpty->store(true);
    m_worker = worker.release();
    m_thread = thread.release();
    return {};
}

void SerialPort::close()
{
    if (!isOpen())
        return;
    SerialWorker *worker = m_worker;
    QMetaObject::invokeMethod(
        worker, [worker] { worker->close(); }, Qt::BlockingQueuedConnection);
    m_thread->quit();
    if (!m_thread->wait(QDeadlineTimer(StopLimitMs))) {
        m_thread->terminate();
        m_thread->wait();
    }
    // The thread has ended, so nothing runs on the worker any more.
    delete m_worker;
    m_worker = nullptr;
    delete m_thread;
    m_thread = nullptr;
    m_txQueueEmpty->store(true);
}

bool SerialPort::send(const QByteArray &bytes)
{
    if (!isOpen() || bytes.isEmpty() || bytes.size() > 0xFFFF)
        return false;
    m_txQueueEmpty->store(false);
    SerialWorker *worker = m_worker;
    return QMetaObject::invokeMethod(
        worker, [worker, bytes] { worker->send(bytes); }, Qt::QueuedConnection);
}

void SerialPort::setLineSettings(const SerialLineSettings &settings)
{
    if (settings == m_line)
        return;
    m_line = settings;
    if (isOpen()) {
        SerialWorker *worker = m_worker;
        QMetaObject::invokeMethod(
            worker, [worker, settings] { worker->applyLineSettings(settings); },
            Qt::BlockingQueuedConnection);
    }
}

void SerialPort::setTimeouts(const SerialTimeouts &timeouts)
{
    if (timeouts == m_timeouts)
        return;
    m_timeouts = timeouts;
    if (isOpen()) {
        SerialWorker *worker = m_worker;
        QMetaObject::invokeMethod(
            worker, [worker, timeouts] { worker->applyTimeouts(timeouts); }, Qt::BlockingQueuedConnection);
    }
}

} // namespace korvel
