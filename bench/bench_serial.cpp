// Serial port figures over a pseudo-terminal, with the port set up as the
// main window's serialPort (20 ms chunk gap):
//  1. the delay from the last byte of a 68-byte burst to its chunk's event
//     on the main thread, median of 100 bursts;
//  2. the CPU time the whole process uses while the port is open and idle
//     for 10 s.

#include "link/serialport.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <pty.h>
#include <unistd.h>
#include <vector>

using namespace korvel;
using Clock = std::chrono::steady_clock;

namespace {

double processCpuMs()
{
    timespec ts{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5));
    return v[i];
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    int master = -1;
    int slave = -1;
    char name[128] = {};
    if (::openpty(&master, &slave, name, nullptr, nullptr) != 0) {
        std::perror("openpty");
        return 1;
    }
    ::close(slave);

    SerialPort comm;
    comm.configureForClone();
    comm.setPortName(QString::fromLocal8Bit(name));
    const SerialResult opened = comm.open();
    if (!opened) {
        std::fprintf(stderr, "open %s: %s\n", name, qPrintable(opened.error));
        return 1;
    }

    // 1. Burst-to-event delay.
    constexpr int Bursts = 100;
    const QByteArray burst(68, '\x5A');
    std::vector<double> delays;
    QEventLoop loop;
    Clock::time_point lastByte;
    int badChunks = 0;
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, &loop, &QEventLoop::quit);
    const QMetaObject::Connection receiving =
        QObject::connect(&comm, &SerialPort::dataReceived, [&](const QByteArray &chunk) {
            delays.push_back(std::chrono::duration<double, std::milli>(Clock::now() - lastByte).count());
            if (chunk.size() != burst.size())
                ++badChunks;
            loop.quit();
        });
    for (int i = 0; i < Bursts; ++i) {
        if (::write(master, burst.constData(), size_t(burst.size())) != burst.size()) {
            std::perror("write");
            return 1;
        }
        // A pty hands the bytes over inside write(): its return is the last byte's arrival.
        lastByte = Clock::now();
        giveUp.start(2000);
        loop.exec();
        giveUp.stop();
        QThread::msleep(10);
    }
    QObject::disconnect(receiving);
    if (delays.size() != size_t(Bursts)) {
        std::fprintf(stderr, "only %zu of %d chunks arrived\n", delays.size(), Bursts);
        return 1;
    }
    std::printf("burst-to-event delay over %d bursts of 68 bytes (gap 20 ms): median %.2f ms, "
                "min %.2f ms, p90 %.2f ms, max %.2f ms; chunks not 68 bytes: %d\n",
                Bursts, percentile(delays, 0.5), percentile(delays, 0.0), percentile(delays, 0.9),
                percentile(delays, 1.0), badChunks);

    // 2. CPU time of an open, idle port (the process includes the idle event loop).
    constexpr int IdleMs = 10000;
    const double cpuBefore = processCpuMs();
    QTimer::singleShot(IdleMs, &loop, &QEventLoop::quit);
    loop.exec();
    const double cpuUsed = processCpuMs() - cpuBefore;
    std::printf("CPU time of the process with the port open and idle for %d s: %.3f ms\n", IdleMs / 1000,
                cpuUsed);

    comm.close();
    ::close(master);
    return 0;
}
