#pragma once
// The receive and transmit threads of SerialPort and the state they share with it
// while a port is open. Only serialport.cpp uses this header.

#include "link/commline.h"

#include <QByteArray>
#include <QEvent>
#include <QThread>

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>

namespace korvel {

/** A notification posted by a thread to the component's hidden notifier. */
class CommEvent : public QEvent
{
public:
    CommEvent(int code, QByteArray payload = {}, quint32 value = 0)
        : QEvent(static_cast<QEvent::Type>(code)), m_payload(std::move(payload)), m_value(value)
    {
    }
    const QByteArray &payload() const { return m_payload; }
    quint32 value() const { return m_value; }

private:
    QByteArray m_payload;
    quint32 m_value;
};

/** Everything an open port shares between the component and its threads. */
struct CommChannel
{
    CommChannel() = default;
    CommChannel(const CommChannel &) = delete;
    CommChannel &operator=(const CommChannel &) = delete;
    /** Closes the descriptors that are still open. */
    ~CommChannel();

    int fd = -1;      // the port
    int closeFd = -1; // eventfd: written once at close and never drained, so it stays signalled
    int wakeFd = -1;  // eventfd: counts blocks queued for the transmit thread
    QObject *notifier = nullptr;
    std::atomic<bool> *txQueueEmpty = nullptr;

    std::atomic<quint32> readInterval{0};
    std::atomic<quint32> readTotalMultiplier{0};
    std::atomic<quint32> readTotalConstant{0};
    std::atomic<bool> ignoreNullChar{false};
    std::atomic<bool> rtsWhileSending{false};
    /** The device reports line events through interrupt counters (real UARTs, not pseudo-terminals). */
    bool hasLineCounters = false;

    std::mutex queueMutex;
    std::deque<QByteArray> sendQueue; // guarded by queueMutex, as is every write of *txQueueEmpty
    std::atomic<bool> writerRunning{true};

    /** Posts a notification to the main thread. */
    void post(int code, QByteArray payload = {}, quint32 value = 0) const;
    /** True once the close signal is set. */
    bool closing() const;
    /** Sets the close signal, which wakes both threads. */
    void signalClose() const;
};

/** Receive thread: gathers bytes into chunks and posts each chunk to the main thread. */
class ReceiveThread : public QThread
{
public:
    explicit ReceiveThread(std::shared_ptr<CommChannel> channel) : m_channel(std::move(channel)) {}

protected:
    void run() override;

private:
    void checkLineEvents();
    std::shared_ptr<CommChannel> m_channel;
    bool m_haveCounters = false;
    int m_counters[7] = {}; // cd, rng, frame, overrun, parity, brk, buf_overrun at the last look
};

/** Transmit thread: writes the queued blocks whole and in order. */
class TransmitThread : public QThread
{
public:
    explicit TransmitThread(std::shared_ptr<CommChannel> channel) : m_channel(std::move(channel)) {}

protected:
    void run() override;

private:
    bool writeBlock(const QByteArray &block);
    std::shared_ptr<CommChannel> m_channel;
};

} // namespace korvel
