#pragma once
// SerialPort: a serial port opened by name. A thread of its own runs the line
// through Qt Serial Port: it gathers received bytes into chunks (a chunk ends
// after a set time without a byte) and sends queued blocks while the owner
// goes on. Everything it reports reaches the owner's thread as signals, one
// at a time, in the order it happened.

#include "link/serialsettings.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

class QThread;

namespace korvel {

class SerialWorker;

/** Outcome of SerialPort::open: ok, or the error text. */
struct SerialResult
{
    bool ok = true;
    QString error;
    explicit operator bool() const { return ok; }
};

class SerialPort : public QObject
{
    Q_OBJECT
public:
    /** The largest chunk. */
    static constexpr int BufferSize = 4096;
    /** How long close() waits for the line's thread before terminating it. */
    static constexpr int StopLimitMs = 10000;

    explicit SerialPort(QObject *parent = nullptr);
    /** Closes the port if it is still open. */
    ~SerialPort() override;

    /** Opens portName(): "Error opening serial port" when the device does not open or is locked by another
     * program, "Cannot setup comm buffer" when it is no serial port, "This serial port already opened". */
    SerialResult open();
    /** Ends the line's work (unsent bytes are lost, a partial chunk is dropped) and closes; nothing when
     * closed. */
    void close();
    /** Queues a copy of the bytes and returns at once; false when closed, empty or over 65535 bytes. */
    bool send(const QByteArray &bytes);
    bool isOpen() const { return m_thread != nullptr; }
    /** True while nothing waits for transmission (a hint only). */
    bool isTransmitQueueEmpty() const { return m_txQueueEmpty->load(); }

    /** The port name; used at the next open. */
    QString portName() const { return m_portName; }
    void setPortName(const QString &name) { m_portName = name; }

    const SerialLineSettings &lineSettings() const { return m_line; }
    /** Stores the settings; while open, changed settings go to the device at once. */
    void setLineSettings(const SerialLineSettings &settings);
    const SerialTimeouts &timeouts() const { return m_timeouts; }
    /** Stores the timeouts; while open, changed timeouts apply at once. */
    void setTimeouts(const SerialTimeouts &timeouts);
    /** Sets the clone link's settings and timeouts (cloneLineSettings, cloneTimeouts). */
    void configureForClone();

signals:
    /** A chunk of received bytes. */
    void dataReceived(const QByteArray &chunk);
    /** The line failed (device gone, read or write error); the port stays open until close(). */
    void lineLost();
    /** Every queued byte was handed to the device. */
    void transmitQueueEmpty();

private:
    QString m_portName = QStringLiteral("COM2");
    SerialLineSettings m_line;
    SerialTimeouts m_timeouts;
    std::shared_ptr<std::atomic<bool>> m_txQueueEmpty = std::make_shared<std::atomic<bool>>(true);
    QThread *m_thread = nullptr;
    SerialWorker *m_worker = nullptr;
};

} // namespace korvel
