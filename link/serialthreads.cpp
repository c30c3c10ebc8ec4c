#include "link/serialthreads.h"

#include "link/serialport.h"

#include <QCoreApplication>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <linux/serial.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace korvel {

namespace {

using Clock = std::chrono::steady_clock;

// Line error flags reported with a receive error, as the program's callers know them.
constexpr quint32 CE_RXOVER = 0x0001;
constexpr quint32 CE_OVERRUN = 0x0002;
constexpr quint32 CE_RXPARITY = 0x0004;
constexpr quint32 CE_FRAME = 0x0008;
constexpr quint32 CE_BREAK = 0x0010;
// Modem state change values: carrier detect changed, ring.
constexpr quint32 ModemCarrierDetect = 8;
constexpr quint32 ModemRing = 4;

// An interval timeout of all bits set with no total limit means "return what
// is there at once", so every read is its own chunk.
constexpr quint32 ReturnImmediately = 0xFFFFFFFFu;
// Real UARTs are checked for line events this often; pseudo-terminals have
// no line events and then the receive thread sleeps until a byte or the close.
constexpr int LineEventPollMs = 100;

// poll() with a timeout given as a time point (none: wait without limit).
int waitFor(pollfd *fds, nfds_t count, const Clock::time_point *until)
{
    if (until == nullptr)
        return ::ppoll(fds, count, nullptr, nullptr);
    const auto left = std::max(Clock::duration::zero(), *until - Clock::now());
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
    const timespec ts{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
    return ::ppoll(fds, count, &ts, nullptr);
}

} // namespace

CommChannel::~CommChannel()
{
    for (int d : {wakeFd, closeFd, fd}) {
        if (d >= 0)
            ::close(d);
    }
}

void CommChannel::post(int code, QByteArray payload, quint32 value) const
{
    QCoreApplication::postEvent(notifier, new CommEvent(code, std::move(payload), value));
}

bool CommChannel::closing() const
{
    pollfd p{closeFd, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0;
}

void CommChannel::signalClose() const
{
    const std::uint64_t one = 1;
    (void)::write(closeFd, &one, sizeof one);
}

// ---------------------------------------------------------------------------
// Receive thread

void ReceiveThread::checkLineEvents()
{
    serial_icounter_struct c{};
    if (::ioctl(m_channel->fd, TIOCGICOUNT, &c) != 0)
        return;
    const int now[7] = {c.dcd, c.rng, c.frame, c.overrun, c.parity, c.brk, c.buf_overrun};
    if (m_haveCounters) {
        auto changed = [&](int i) { return now[i] != m_counters[i]; };
        quint32 errors = 0;
        if (changed(2))
            errors |= CE_FRAME;
        if (changed(3))
            errors |= CE_OVERRUN;
        if (changed(4))
            errors |= CE_RXPARITY;
        if (changed(5))
            errors |= CE_BREAK;
        if (changed(6))
            errors |= CE_RXOVER;
        if (errors != 0)
            m_channel->post(SerialPort::PWM_RECEIVEERROR, {}, errors);
        const quint32 modem = (changed(0) ? ModemCarrierDetect : 0) | (changed(1) ? ModemRing : 0);
        if (modem != 0)
            m_channel->post(SerialPort::PWM_MODEMSTATECHANGE, {}, modem);
    }
    std::copy(std::begin(now), std::end(now), std::begin(m_counters));
    m_haveCounters = true;
}

void ReceiveThread::run()
{
    CommChannel &ch = *m_channel;
    char buffer[SerialPort::BufferSize];
    int have = 0;
    Clock::time_point lastByte;
    Clock::time_point readStart = Clock::now();
    Clock::time_point nextLineCheck = readStart;
    if (ch.hasLineCounters)
        checkLineEvents();

    // Hands the gathered bytes to the main thread as one chunk (a copy) and
    // starts the next read.
    auto deliver = [&] {
        if (have > 0)
            ch.post(SerialPort::PWM_GOTCOMMDATA, QByteArray(buffer, have));
        have = 0;
        readStart = Clock::now();
    };

    for (;;) {
        const quint32 interval = ch.readInterval.load();
        const quint64 total =
            quint64(ch.readTotalMultiplier.load()) * SerialPort::BufferSize + ch.readTotalConstant.load();

        // The earliest moment something is due: the end of the chunk gap,
        // the total read limit, or the next look at the line counters.
        bool timed = false;
        Clock::time_point until;
        auto consider = [&](Clock::time_point t) {
            if (!timed || t < until)
                until = t;
            timed = true;
        };
        if (have > 0 && interval != 0 && interval != ReturnImmediately)
            consider(lastByte + std::chrono::milliseconds(interval));
        if (total != 0)
            consider(readStart + std::chrono::milliseconds(total));
        if (ch.hasLineCounters)
            consider(nextLineCheck);

        // A deadline already passed gives a zero wait, so bytes that are
        // waiting are still read into the chunk first: a thread that was
        // kept from running must not split a burst that arrived in one piece.
        pollfd fds[2] = {{ch.fd, POLLIN, 0}, {ch.closeFd, POLLIN, 0}};
        const int rc = waitFor(fds, 2, timed ? &until : nullptr);
        if (rc < 0) {
            if (errno == EINTR)
                continue;
            ch.post(SerialPort::PWM_REQUESTHANGUP);
            return;
        }
        if (fds[1].revents != 0)
            return; // closing: a partial chunk is discarded with the receive queue
        const Clock::time_point now = Clock::now();
        if (ch.hasLineCounters && now >= nextLineCheck) {
            checkLineEvents();
            nextLineCheck = now + std::chrono::milliseconds(LineEventPollMs);
        }
        if (rc > 0 && fds[0].revents != 0) {
            if (fds[0].revents & POLLNVAL)
                return; // the port was closed under the thread
            const ssize_t n = ::read(ch.fd, buffer + have, SerialPort::BufferSize - have);
            if (n > 0) {
                int kept = int(n);
                if (ch.ignoreNullChar.load())
                    kept = int(std::remove(buffer + have, buffer + have + n, '\0') - (buffer + have));
                have += kept;
                lastByte = now;
                if (have == SerialPort::BufferSize || (interval == ReturnImmediately && total == 0))
                    deliver();
            } else {
                const int err = n < 0 ? errno : 0;
                if (err == EBADF)
                    return; // the port was closed under the thread
                if (n == 0 || (err != EINTR && err != EAGAIN) || (fds[0].revents & (POLLHUP | POLLERR))) {
                    // End of file (a pty whose other side closed), EIO or
                    // ENXIO (a USB adapter pulled), or any other failure:
                    // keep what arrived, ask the owner to hang up, and end.
                    deliver();
                    ch.post(SerialPort::PWM_REQUESTHANGUP);
                    return;
                }
            }
        }
        // A gap that has run out with nothing more to read ends the chunk. A total
        // limit that passes without a byte just starts the next read, since
        // ending the thread there would stop all reception silently.
        const bool gapOver =
            have > 0 && interval != 0 && now >= lastByte + std::chrono::milliseconds(interval);
        const bool totalOver = total != 0 && now >= readStart + std::chrono::milliseconds(total);
        if (gapOver || totalOver)
            deliver();
    }
}

// ---------------------------------------------------------------------------
// Transmit thread

bool TransmitThread::writeBlock(const QByteArray &block)
{
    CommChannel &ch = *m_channel;
    const bool toggleRts = ch.rtsWhileSending.load();
    int rts = TIOCM_RTS;
    if (toggleRts)
        (void)::ioctl(ch.fd, TIOCMBIS, &rts);
    const char *p = block.constData();
    qsizetype left = block.size();
    bool ok = true;
    while (left > 0) {
        const ssize_t n = ::write(ch.fd, p, size_t(left));
        if (n > 0) {
            p += n;
            left -= n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN) {
            // The driver's queue is full: wait until it drains or the port closes.
            pollfd fds[2] = {{ch.fd, POLLOUT, 0}, {ch.closeFd, POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0 && errno != EINTR) {
                ch.post(SerialPort::PWM_REQUESTHANGUP);
                ok = false;
                break;
            }
            if (fds[1].revents != 0 || (fds[0].revents & POLLNVAL)) {
                ok = false;
                break;
            }
            continue;
        }
        if (!(n < 0 && errno == EBADF))
            ch.post(SerialPort::PWM_REQUESTHANGUP);
        ok = false;
        break;
    }
    if (toggleRts) {
        if (ok)
            ::tcdrain(ch.fd);
        (void)::ioctl(ch.fd, TIOCMBIC, &rts);
    }
    return ok;
}

void TransmitThread::run()
{
    CommChannel &ch = *m_channel;
    bool sentSinceEmptyNotice = true;
    for (;;) {
        QByteArray block;
        bool haveBlock = false;
        {
            std::lock_guard lock(ch.queueMutex);
            if (ch.sendQueue.empty()) {
                ch.txQueueEmpty->store(true);
            } else {
                block = std::move(ch.sendQueue.front());
                ch.sendQueue.pop_front();
                haveBlock = true;
            }
        }
        if (!haveBlock) {
            if (sentSinceEmptyNotice) {
                ch.post(SerialPort::PWM_SENDDATAEMPTY);
                sentSinceEmptyNotice = false;
            }
            pollfd fds[2] = {{ch.closeFd, POLLIN, 0}, {ch.wakeFd, POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0) {
                if (errno == EINTR)
                    continue;
                ch.post(SerialPort::PWM_REQUESTHANGUP);
                break;
            }
            if (fds[0].revents != 0)
                break;
            std::uint64_t count = 0;
            (void)::read(ch.wakeFd, &count, sizeof count);
            continue;
        }
        if (ch.closing() || !writeBlock(block))
            break;
        sentSinceEmptyNotice = true;
    }
    // Ending: blocks still queued are dropped; SendData refuses new ones.
    std::lock_guard lock(ch.queueMutex);
    ch.writerRunning.store(false);
    ch.sendQueue.clear();
    ch.txQueueEmpty->store(true);
}

} // namespace korvel
