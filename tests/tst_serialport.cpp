/*
 * Tests SerialPort against a pseudo-terminal: the component opens the slave by path while the test
 * writes and reads on the master, playing the radio. The cases cover default and clone settings,
 * port-name mapping, line settings as the device reports them through termios, the mapping to
 * QSerialPort values, how received bytes are split into chunks, sending, open and close errors,
 * far-end hangup, and destruction while open. Received data is collected from dataReceived by
 * ChunkLog, which also checks the thread it arrives on. Most cases call configureForClone before
 * opening, so the clone settings are the ones in effect.
 */
#include "testenv.h"

#include "link/serialport.h"

#include <QElapsedTimer>
#include <QThread>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

using namespace korvel;

namespace {

// A pseudo-terminal pair: the component opens the slave by path, the test
// plays the radio on the master side.
struct PtyPair
{
    int master = -1;
    QString slavePath;

    // When openpty fails, master stays -1 and slavePath empty, so the component's open fails and
    // reports it.
    PtyPair()
    {
        int slave = -1;
        char name[128] = {};
        // The slave descriptor is closed at once so the component alone holds the slave side.
        if (::openpty(&master, &slave, name, nullptr, nullptr) == 0) {
            slavePath = QString::fromLocal8Bit(name);
            ::close(slave);
        }
    }
    ~PtyPair() { closeMaster(); }
    // Safe to call twice; closing the master early is how a far-end hangup is produced.
    void closeMaster()
    {
        if (master >= 0)
            ::close(master);
        master = -1;
    }
    // Loops over partial writes, retrying on EINTR and EAGAIN and giving up on any other error.
    void write(const QByteArray &bytes) const
    {
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(master, bytes.constData() + done, size_t(bytes.size() - done));
            if (n > 0)
                done += n;
            else if (errno != EINTR && errno != EAGAIN)
                break;
        }
    }
    // Reads what the component sent until `count` bytes arrived or 5 s passed.
    QByteArray read(qsizetype count) const
    {
        QByteArray got;
        QElapsedTimer clock;
        clock.start();
        // Polls in 100 ms steps; it may return fewer than count bytes if the 5 s limit passes
        // first.
        while (got.size() < count && clock.elapsed() < 5000) {
            pollfd p{master, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0)
                continue;
            char buf[4096];
            const ssize_t n = ::read(master, buf, sizeof buf);
            if (n > 0)
                got.append(buf, n);
        }
        return got;
    }
    termios settings() const
    {
        termios t{};
        ::tcgetattr(master, &t); // the master side reports the slave's settings
        return t;
    }
};

// Byte i is (7i + seed) mod 256; seed 0 gives 0, 7, 14 and so on, repeating only every 256 bytes,
// so shifted or dropped bytes show up in comparisons.
QByteArray pattern(int length, int seed = 0)
{
    QByteArray b(length, '\0');
    for (int i = 0; i < length; ++i)
        b[i] = char((i * 7 + seed) & 0xFF);
    return b;
}

// Records every chunk the component delivers, and on which thread.
struct ChunkLog
{
    QList<QByteArray> chunks;
    bool allOnMainThread = true;

    void attach(SerialPort &comm)
    {
        // The functor has no context object, so it runs on the thread that emits dataReceived;
        // allOnMainThread therefore checks where the component emits.
        QObject::connect(&comm, &SerialPort::dataReceived, [this](const QByteArray &chunk) {
            chunks.append(chunk);
            allOnMainThread = allOnMainThread && QThread::currentThread() == qApp->thread();
        });
    }
    QList<int> sizes() const
    {
        QList<int> s;
        for (const QByteArray &c : chunks)
            s.append(int(c.size()));
        return s;
    }
    QByteArray joined() const { return chunks.join(); }
    // Waits until `total` bytes arrived, then a quiet spell so a late extra chunk would show.
    void waitFor(qsizetype total) const
    {
        QElapsedTimer clock;
        clock.start();
        while (joined().size() < total && clock.elapsed() < 5000)
            QTest::qWait(5);
        // The extra 150 ms lets a late, unexpected chunk arrive before the sizes are compared.
        QTest::qWait(150);
    }
};

// QVERIFY2 returns only from this helper; the failure is recorded and the calling case goes on.
void openOrFail(SerialPort &comm, const QString &path)
{
    comm.setPortName(path);
    const SerialResult r = comm.open();
    QVERIFY2(r.ok, qPrintable(r.error));
}

} // namespace

class TestSerialPort : public QObject
{
    Q_OBJECT
private slots:
    void defaultsAndCloneValues();
    void devicePath_data();
    void devicePath();
    void lineSettingsReachTheDevice();
    void qtMapping_data();
    void qtMapping();
    void chunking_data();
    void chunking();
    void changedTimeoutAppliesWhileOpen();
    void ignoreNullChar();
    void sendKeepsBlocksWholeAndInOrder();
    void sendRefused();
    void openTwiceFails();
    void openFailures_data();
    void openFailures();
    void secondOpenOfSameDeviceRefused();
    void farEndClosePostsHangup();
    void closeWhenClosedDoesNothing();
    void equalValueDoesNotTouchPort();
    void destroyWhileOpen();
};

void TestSerialPort::defaultsAndCloneValues()
{
    SerialPort comm;
    QCOMPARE(comm.portName(), QStringLiteral("COM2"));
    const SerialLineSettings line = comm.lineSettings();
    QCOMPARE(line.baudRate, 9600);
    QVERIFY(line.txContinueOnXoff);
    QVERIFY(line.xonXoffOutput);
    QVERIFY(line.xonXoffInput);
    QCOMPARE(line.dtrControl, DtrControl::Enable);
    QCOMPARE(line.rtsControl, RtsControl::Enable);
    QCOMPARE(line.xonLimit, quint16(500));
    QCOMPARE(line.xoffLimit, quint16(500));
    QCOMPARE(line.dataBits, DataBits::Eight);
    QCOMPARE(line.parity, Parity::None);
    QCOMPARE(line.stopBits, StopBits::One);
    QCOMPARE(line.xonChar, quint8(0x11));
    QCOMPARE(line.xoffChar, quint8(0x13));
    QCOMPARE(comm.timeouts().readInterval, 100u);
    QVERIFY(comm.isTransmitQueueEmpty());
    QVERIFY(!comm.isOpen());

    // Clone settings switch to two stop bits, a 20 ms read interval and no XON/XOFF in either
    // direction, keeping txContinueOnXoff.
    comm.configureForClone();
    QCOMPARE(comm.lineSettings().stopBits, StopBits::Two);
    QCOMPARE(comm.timeouts().readInterval, 20u);
    QVERIFY(!comm.lineSettings().xonXoffOutput);
    QVERIFY(!comm.lineSettings().xonXoffInput);
    QVERIFY(comm.lineSettings().txContinueOnXoff);
}

// On Unix COMn maps to /dev/ttyS(n-1) without regard to case, other names get /dev/ in front
// unless already a path, and COM0 or COMX are no COMn; on Windows every name passes unchanged.
void TestSerialPort::devicePath_data()
{
    QTest::addColumn<int>("platform");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");
    constexpr int unix = int(PortPlatform::Unix);
    constexpr int windows = int(PortPlatform::Windows);
    // clang-format off
    QTest::newRow("COM1")               << unix    << "COM1"       << "/dev/ttyS0";
    QTest::newRow("COM12")              << unix    << "COM12"      << "/dev/ttyS11";
    QTest::newRow("lower-case com")     << unix    << "com3"       << "/dev/ttyS2";
    QTest::newRow("plain name")         << unix    << "ttyUSB0"    << "/dev/ttyUSB0";
    QTest::newRow("path")               << unix    << "/dev/pts/4" << "/dev/pts/4";
    QTest::newRow("COM without number") << unix    << "COMX"       << "/dev/COMX";
    QTest::newRow("COM0 is no COMn")    << unix    << "COM0"       << "/dev/COM0";
    QTest::newRow("Windows COM1")       << windows << "COM1"       << "COM1";
    QTest::newRow("Windows COM12")      << windows << "COM12"      << "COM12";
    QTest::newRow("Windows other name") << windows << "ttyUSB0"    << "ttyUSB0";
    // clang-format on
}

void TestSerialPort::devicePath()
{
    QFETCH(int, platform);
    QFETCH(QString, name);
    QFETCH(QString, path);
    QCOMPARE(systemPortName(name, PortPlatform(platform)), path);
}

void TestSerialPort::lineSettingsReachTheDevice()
{
    PtyPair pty;
    SerialPort comm;
    comm.configureForClone();
    openOrFail(comm, pty.slavePath);
    termios t = pty.settings();
    // The clone settings keep 9600 baud and eight data bits.
    QCOMPARE(cfgetospeed(&t), speed_t(B9600));
    QCOMPARE(t.c_cflag & CSIZE, tcflag_t(CS8));
    QVERIFY(t.c_cflag & CSTOPB);
    QVERIFY(!(t.c_cflag & PARENB));
    // The line is raw: no software flow control, no canonical input and no echo.
    QVERIFY(!(t.c_iflag & (IXON | IXOFF)));
    QVERIFY(!(t.c_lflag & (ICANON | ECHO)));

    // A changed line property goes to the open port at once.
    SerialLineSettings line = comm.lineSettings();
    line.stopBits = StopBits::One;
    line.baudRate = 19200;
    comm.setLineSettings(line);
    t = pty.settings();
    QVERIFY(!(t.c_cflag & CSTOPB));
    QCOMPARE(cfgetospeed(&t), speed_t(B19200));
    comm.close();
}

void TestSerialPort::qtMapping_data()
{
    // Pseudo-terminals force 8 bits without parity, so these are checked on the mapping itself.
    QTest::addColumn<int>("parity");
    QTest::addColumn<int>("dataBits");
    QTest::addColumn<int>("stopBits");
    QTest::addColumn<bool>("cts");
    QTest::addColumn<bool>("xonXoff");
    QTest::addColumn<int>("dtr");
    QTest::addColumn<int>("rts");
    QTest::addColumn<int>("qtParity");
    QTest::addColumn<int>("qtStopBits");
    QTest::addColumn<int>("qtFlow");
    QTest::addColumn<bool>("qtDtr");
    QTest::addColumn<bool>("qtRts");
    using Q = QSerialPort;
    // clang-format off
    QTest::newRow("clone link")   << int(Parity::None)  << 8 << int(StopBits::Two)        << false << false << int(DtrControl::Enable)    << int(RtsControl::Enable)       << int(Q::NoParity)    << int(Q::TwoStop)        << int(Q::NoFlowControl)   << true  << true;
    // The rows show the rules: CTS output flow or a DTR or RTS handshake gives HardwareControl
    // even when XON/XOFF is also set, XON/XOFF alone gives SoftwareControl, and DTR Disable or RTS
    // WhileSending leave that line low.
    QTest::newRow("odd, 7")       << int(Parity::Odd)   << 7 << int(StopBits::One)        << false << true  << int(DtrControl::Disable)   << int(RtsControl::Disable)      << int(Q::OddParity)   << int(Q::OneStop)        << int(Q::SoftwareControl) << false << false;
    QTest::newRow("even, 6")      << int(Parity::Even)  << 6 << int(StopBits::OneAndHalf) << true  << true  << int(DtrControl::Handshake) << int(RtsControl::Enable)       << int(Q::EvenParity)  << int(Q::OneAndHalfStop) << int(Q::HardwareControl) << true  << true;
    QTest::newRow("mark, 5")      << int(Parity::Mark)  << 5 << int(StopBits::Two)        << false << false << int(DtrControl::Enable)    << int(RtsControl::Handshake)    << int(Q::MarkParity)  << int(Q::TwoStop)        << int(Q::HardwareControl) << true  << true;
    QTest::newRow("space, 8")     << int(Parity::Space) << 8 << int(StopBits::One)        << false << false << int(DtrControl::Enable)    << int(RtsControl::WhileSending) << int(Q::SpaceParity) << int(Q::OneStop)        << int(Q::NoFlowControl)   << true  << false;
    // clang-format on
}

void TestSerialPort::qtMapping()
{
    QFETCH(int, parity);
    QFETCH(int, dataBits);
    QFETCH(int, stopBits);
    QFETCH(bool, cts);
    QFETCH(bool, xonXoff);
    QFETCH(int, dtr);
    QFETCH(int, rts);
    SerialLineSettings s;
    s.baudRate = 4800;
    s.parity = Parity(parity);
    s.dataBits = DataBits(dataBits);
    s.stopBits = StopBits(stopBits);
    s.ctsOutputFlow = cts;
    s.xonXoffOutput = xonXoff;
    // Input XON/XOFF is kept off so only the output flag decides software flow.
    s.xonXoffInput = false;
    s.dtrControl = DtrControl(dtr);
    s.rtsControl = RtsControl(rts);
    const QtLineSettings q = toQt(s);
    QCOMPARE(q.baudRate, 4800);
    QCOMPARE(int(q.dataBits), dataBits);
    QTEST(int(q.parity), "qtParity");
    QTEST(int(q.stopBits), "qtStopBits");
    QTEST(int(q.flowControl), "qtFlow");
    QTEST(q.dtr, "qtDtr");
    QTEST(q.rts, "qtRts");
}

void TestSerialPort::chunking_data()
{
    // Each write is followed by its pause in ms; a pause of 40 ms or more splits.
    QTest::addColumn<QList<int>>("writes");
    QTest::addColumn<QList<int>>("pauses");
    QTest::addColumn<QList<int>>("chunks");
    QTest::newRow("68 at once") << QList<int>{68} << QList<int>{0} << QList<int>{68};
    QTest::newRow("40, pause, 28") << QList<int>{40, 28} << QList<int>{40, 0} << QList<int>{40, 28};
    // 4196 bytes written at once arrive as a full 4096-byte chunk followed by the remaining 100.
    QTest::newRow("full buffer ends a chunk") << QList<int>{4196} << QList<int>{0} << QList<int>{4096, 100};
    QTest::newRow("1 byte") << QList<int>{1} << QList<int>{0} << QList<int>{1};
}

void TestSerialPort::chunking()
{
    QFETCH(QList<int>, writes);
    QFETCH(QList<int>, pauses);
    QFETCH(QList<int>, chunks);
    PtyPair pty;
    SerialPort comm;
    comm.configureForClone();
    ChunkLog log;
    log.attach(comm);
    // The log is attached before opening so no early chunk is missed.
    openOrFail(comm, pty.slavePath);

    QByteArray sent;
    for (int i = 0; i < writes.size(); ++i) {
        const QByteArray part = pattern(writes[i], i);
        pty.write(part);
        sent += part;
        // A pause lasts its time and, on a loaded machine, until the chunk
        // so far has come through, so it really is a pause for the reader.
        if (pauses[i] > 0) {
            QThread::msleep(pauses[i]);
            log.waitFor(sent.size());
        }
    }
    // Waits until every byte sent has arrived before comparing chunk sizes.
    log.waitFor(sent.size());
    QCOMPARE(log.sizes(), chunks);
    QCOMPARE(log.joined(), sent);
    QVERIFY(log.allOnMainThread);
    comm.close();
}

void TestSerialPort::changedTimeoutAppliesWhileOpen()
{
    PtyPair pty;
    SerialPort comm;
    comm.configureForClone();
    ChunkLog log;
    log.attach(comm);
    openOrFail(comm, pty.slavePath);
    SerialTimeouts timeouts = comm.timeouts();
    timeouts.readInterval = 400;
    // The interval is raised after opening; the 40 ms pause that splits under clone settings must
    // then leave 68 bytes in one chunk.
    comm.setTimeouts(timeouts);
    pty.write(pattern(40));
    QThread::msleep(40);
    pty.write(pattern(28));
    log.waitFor(68);
    QTRY_COMPARE(log.sizes(), QList<int>{68});
    comm.close();
}

void TestSerialPort::ignoreNullChar()
{
    PtyPair pty;
    SerialPort comm;
    comm.configureForClone();
    SerialLineSettings line = comm.lineSettings();
    line.ignoreNullChar = true;
    // The flag is set before opening; the six bytes written hold three nulls, so only "abc" is
    // delivered.
    comm.setLineSettings(line);
    ChunkLog log;
    log.attach(comm);
    openOrFail(comm, pty.slavePath);
    pty.write(QByteArray("a\0b\0\0c", 6));
    log.waitFor(3);
    QCOMPARE(log.joined(), QByteArray("abc"));
    comm.close();
}

void TestSerialPort::sendKeepsBlocksWholeAndInOrder()
{
    PtyPair pty;
    SerialPort comm;
    comm.configureForClone();
    int emptyNotices = 0;
    QObject::connect(&comm, &SerialPort::transmitQueueEmpty, [&] { ++emptyNotices; });
    openOrFail(comm, pty.slavePath);

    QByteArray expected;
    // 3849 bytes in five blocks of different sizes must reach the master whole and in the order
    // they were sent.
    for (int size : {7, 64, 3000, 1, 777}) {
        const QByteArray block = pattern(size, size);
        QVERIFY(comm.send(block));
        expected += block;
    }
    QCOMPARE(pty.read(expected.size()), expected);
    QTRY_VERIFY(comm.isTransmitQueueEmpty());
    // transmitQueueEmpty fires at least once after the queue drains.
    QTRY_VERIFY(emptyNotices >= 1);
    comm.close();
}

void TestSerialPort::sendRefused()
{
    PtyPair pty;
    SerialPort comm;
    QVERIFY(!comm.send("abc")); // closed
    openOrFail(comm, pty.slavePath);
    QVERIFY(!comm.send(QByteArray()));
    // 0x10000 bytes is refused and 0xFFFF accepted, so a block may hold at most 0xFFFF bytes; an
    // empty block is refused too.
    QVERIFY(!comm.send(QByteArray(0x10000, 'x'))); // longer than a block may be
    QVERIFY(comm.send(QByteArray(0xFFFF, 'x')));
    comm.close();
    QVERIFY(!comm.send("abc"));
}

void TestSerialPort::openTwiceFails()
{
    PtyPair pty;
    SerialPort comm;
    openOrFail(comm, pty.slavePath);
    const SerialResult again = comm.open();
    QVERIFY(!again.ok);
    // The exact message text is compared, so changing it in SerialPort breaks this case.
    QCOMPARE(again.error, QStringLiteral("This serial port already opened"));
    QVERIFY(comm.isOpen()); // the first open is untouched
    comm.close();
}

void TestSerialPort::openFailures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("error");
    QTest::newRow("missing device") << "/dev/korvel-no-such-port"
                                    << "Error opening serial port";
    // COM250 maps to /dev/ttyS249, which is not expected to exist.
    QTest::newRow("missing COM port") << "COM250"
                                      << "Error opening serial port";
    // /dev/null opens but is not a terminal, so the later setup step fails with its own message.
    QTest::newRow("not a terminal") << "/dev/null"
                                    << "Cannot setup comm buffer";
}

void TestSerialPort::openFailures()
{
    QFETCH(QString, name);
    QFETCH(QString, error);
    SerialPort comm;
    comm.setPortName(name);
    const SerialResult result = comm.open();
    QVERIFY(!result.ok);
    QCOMPARE(result.error, error);
    QVERIFY(!comm.isOpen());
}

void TestSerialPort::secondOpenOfSameDeviceRefused()
{
    PtyPair pty;
    SerialPort first;
    SerialPort second;
    openOrFail(first, pty.slavePath);
    second.setPortName(pty.slavePath);
    // While one component holds the device, a second open of the same path fails.
    QCOMPARE(second.open().error, QStringLiteral("Error opening serial port"));
    first.close();
    // Released on close: the port can be opened again, by either component.
    openOrFail(second, pty.slavePath);
    second.close();
    openOrFail(first, pty.slavePath);
    first.close();
}

void TestSerialPort::farEndClosePostsHangup()
{
    PtyPair pty;
    SerialPort comm;
    comm.configureForClone();
    int hangups = 0;
    QObject::connect(&comm, &SerialPort::lineLost, [&] { ++hangups; });
    openOrFail(comm, pty.slavePath);
    pty.closeMaster();
    QTRY_COMPARE(hangups, 1);
    QTest::qWait(100);
    QCOMPARE(hangups, 1); // the thread ended instead of spinning on the dead device
    // A hangup posts lineLost but leaves the port open until close is called.
    QVERIFY(comm.isOpen());
    comm.close();
    QVERIFY(!comm.isOpen());
}

void TestSerialPort::closeWhenClosedDoesNothing()
{
    SerialPort comm;
    // Closing a port that was never opened does nothing; the second close after an open likewise.
    comm.close();
    QVERIFY(!comm.isOpen());
    PtyPair pty;
    openOrFail(comm, pty.slavePath);
    comm.close();
    comm.close();
    QVERIFY(!comm.isOpen());
    QVERIFY(comm.isTransmitQueueEmpty());
}

void TestSerialPort::equalValueDoesNotTouchPort()
{
    PtyPair pty;
    SerialPort comm;
    comm.configureForClone();
    openOrFail(comm, pty.slavePath);
    // Change the device behind the component's back, then store equal values:
    // the device must keep what it was given.
    termios t = pty.settings();
    cfsetspeed(&t, B19200);
    t.c_cflag &= ~CSTOPB;
    QCOMPARE(::tcsetattr(pty.master, TCSANOW, &t), 0);
    // The clone values equal what the component already holds, so nothing is written and the
    // device keeps the speed and stop bits changed directly on it.
    comm.setLineSettings(cloneLineSettings());
    comm.setTimeouts(cloneTimeouts());
    // The assignment inside the call rereads the device settings before checking the speed.
    QCOMPARE(cfgetospeed(&(t = pty.settings())), speed_t(B19200));
    QVERIFY(!(t.c_cflag & CSTOPB));
    // A different value rewrites the whole line setting.
    SerialLineSettings slower = cloneLineSettings();
    slower.baudRate = 4800;
    comm.setLineSettings(slower);
    t = pty.settings();
    QCOMPARE(cfgetospeed(&t), speed_t(B4800));
    QVERIFY(t.c_cflag & CSTOPB);
    comm.close();
}

void TestSerialPort::destroyWhileOpen()
{
    PtyPair pty;
    {
        SerialPort comm;
        openOrFail(comm, pty.slavePath);
        // A block is queued just before destruction; reopening the device afterwards shows the
        // destructor released it.
        QVERIFY(comm.send("xyz"));
    }
    SerialPort again;
    openOrFail(again, pty.slavePath);
    again.close();
}

KORVEL_TEST_MAIN(TestSerialPort)
#include "tst_serialport.moc"
