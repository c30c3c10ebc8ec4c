// Wall time of read and write sessions against the radio simulator at the
// line's real speed (9600 baud, 11 bit times per byte, both directions
// paced), from the click to the final message, against the floor that the
// line itself sets for the sessions the click runs:
//   floor = bytes on the line x 11 / 9600 s
//         + (20 ms chunk gap + the simulator's turnaround) per radio message
//         + the 300 ms wait before each handshake.
// A write with no read earlier in the run reads the radio first; a write
// with verify on reads it back afterwards: each is measured on its own.

#include "app/ui/mainwindow.h"
#include "common/ui/messagebox.h"
#include "link/ui/clonewindowhost.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace korvel;
using namespace korvel::ui;

namespace {

constexpr double ByteMs = 11.0 * 1000.0 / 9600.0;
constexpr double ChunkGapMs = 20.0;
constexpr double TurnaroundMs = 0.0;
constexpr double StartWaitMs = 300.0;

struct Shape
{
    const char *name;
    int programBytes;
    int radioBytes;
    int radioMessages;
    double floorMs() const
    {
        return (programBytes + radioBytes) * ByteMs + radioMessages * (ChunkGapMs + TurnaroundMs) +
               StartWaitMs;
    }
};

// Read: handshake, identity request, acknowledge, 16 requests and their
// acknowledges, 'E'; the radio: acknowledge, identity, acknowledge, 16
// answers of 68 bytes, 16 acknowledges, 'F'.
const Shape ReadShape{"read", 7 + 1 + 1 + 16 * 4 + 16 * 1 + 1, 1 + 8 + 1 + 16 * 68 + 16 * 1 + 1,
                      3 + 16 * 2 + 1};
// Write: handshake, identity request, acknowledge, 48 blocks of 20 bytes, the
// short block of 12, the end message of 20; the radio: acknowledge, identity,
// acknowledge, 49 block acknowledges, 'F'.
const Shape WriteShape{"write", 7 + 1 + 1 + 48 * 20 + 12 + 20, 1 + 8 + 1 + 49 + 1, 3 + 49 + 1};

/** What one click runs: its sessions in order, and whether the radio was read earlier in the run. */
struct Case
{
    const char *name;
    std::vector<Shape> sessions;
    bool readEarlier;
    bool verify;

    double floorMs() const
    {
        double sum = 0;
        for (const Shape &s : sessions)
            sum += s.floorMs();
        return sum;
    }
    int bytes() const
    {
        int sum = 0;
        for (const Shape &s : sessions)
            sum += s.programBytes + s.radioBytes;
        return sum;
    }
};

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    qputenv("XDG_CONFIG_HOME", dir.filePath("config").toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", dir.path().toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;

    QFile image(dir.filePath("radio.bin"));
    image.open(QIODevice::WriteOnly);
    image.write(QByteArray(1024, char(0xFF)));
    image.close();

    QProcess sim;
    // Further arguments go to the simulator (such as --verbose or --turnaround).
    QStringList simArguments{"--image", image.fileName()};
    for (int i = 2; i < argc; ++i)
        simArguments << QString::fromLocal8Bit(argv[i]);
    sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    sim.start(QStringLiteral(KORVEL_RADIOSIM_PATH), simArguments);
    if (!sim.waitForReadyRead(5000)) {
        std::fprintf(stderr, "the simulator did not start\n");
        return 1;
    }
    const QString device = QString::fromLocal8Bit(sim.readLine()).trimmed();

    QElapsedTimer clock;
    qint64 answeredAt = -1;
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    setMessageHandler([&](const MessageRequest &request) {
        answeredAt = clock.elapsed();
        loop.quit();
        if (request.buttons.testFlag(QMessageBox::Retry))
            std::fprintf(stderr, "timeout: %s\n", qPrintable(request.text));
        return QMessageBox::Ok;
    });

    std::printf("clone sessions against korvel-radiosim, 9600 baud, 11 bits a byte, %d runs each\n", runs);
    const bool onlyRead = qEnvironmentVariableIsSet("KORVEL_BENCH_READ_ONLY");
    const std::vector<Case> cases = {
        {"read", {ReadShape}, false, false},
        {"write", {WriteShape}, true, false},
        {"write, read first", {ReadShape, WriteShape}, false, false},
        {"write, verify", {WriteShape, ReadShape}, true, true},
        {"write, read first, verify", {ReadShape, WriteShape, ReadShape}, false, true},
    };
    for (const Case &c : cases) {
        if (onlyRead && c.name != cases.front().name)
            continue;
        QList<qint64> times;
        for (int i = 0; i < runs; ++i) {
            // A window of its own for each run: whether the radio was read earlier decides the sessions.
            MainWindow form(nullptr, dir.filePath("settings"));
            form.createDialogs();
            form.state().PortName = device;
            form.verifyWriteAction->setChecked(c.verify);
            if (c.readEarlier) {
                answeredAt = -1;
                form.startRead();
                limit.start(20000);
                loop.exec();
                limit.start(100);
                loop.exec();
            }
            answeredAt = -1;
            clock.start();
            if (c.sessions.size() == 1 && !c.readEarlier)
                form.startRead();
            else
                form.startWrite();
            if (answeredAt < 0) {
                limit.start(30000);
                loop.exec();
            }
            // Let the session finish closing before the next one.
            limit.start(100);
            loop.exec();
            if (answeredAt < 0) {
                std::fprintf(stderr, "%s did not finish\n", c.name);
                return 1;
            }
            times << answeredAt;
        }
        std::sort(times.begin(), times.end());
        const double median = double(times.at(times.size() / 2));
        const double floor = c.floorMs();
        std::printf(
            "%-26s median %6.0f ms (min %lld, max %lld)  floor %6.1f ms  (%d bytes)  over floor %+.1f %%\n",
            c.name, median, times.first(), times.last(), floor, c.bytes(), (median / floor - 1.0) * 100.0);
    }
    sim.terminate();
    sim.waitForFinished();
    return 0;
}
