#pragma once
// The object that runs an open SerialPort's line on the port's own thread.
// Only serialport.cpp uses this header.

#include "link/serialsettings.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <atomic>
#include <memory>

class QSerialPort;

namespace korvel {

class SerialWorker : public QObject
{
    Q_OBJECT
public:
    explicit SerialWorker(std::shared_ptr<std::atomic<bool>> txQueueEmpty);

    // Each of these runs on the worker's thread.
    /** Opens the device; on failure, the error text. */
    QString open(const QString &systemName, const SerialLineSettings &line, const SerialTimeouts &timeouts);
    void applyLineSettings(const SerialLineSettings &line);
    void applyTimeouts(const SerialTimeouts &timeouts);
    void send(const QByteArray &bytes);
    /** Drops unsent bytes and a partial chunk and closes the device. */
    void close();

signals:
    void chunkReady(const QByteArray &chunk);
    void lineLost();
    void transmitQueueEmpty();

private:
    void readAvailable();
    void gapOver();
    void totalOver();
    void deliver();
    void restartTotalTimer();
    void bytesWritten();
    void failed(int error);

    std::shared_ptr<std::atomic<bool>> m_txQueueEmpty;
    QSerialPort *m_port = nullptr;
    QTimer m_gapTimer;
    QTimer m_totalTimer;
    SerialTimeouts m_timeouts;
    bool m_ignoreNullChar = false;
    bool m_lost = false;
    QByteArray m_chunk;
};

} // namespace korvel
