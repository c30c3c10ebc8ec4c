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

    PtyPair()
    {
        int slave = -1;
        char name[128] = {};
        if (::openpty(&master, &slave, name, nullptr, nullptr) == 0) {
            slavePath = QString::fromLocal8Bit(name);
            ::close(slave);
        }
    }
    ~PtyPair() { closeMaster(); }
    void closeMaster()
    {
        if (master >= 0)
            ::close(master);
        master = -1;
    }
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
        comm.OnReceiveData = [this](SerialPort *, const char *buffer, quint16 length) {
            chunks.append(QByteArray(buffer, length));
            allOnMainThread = allOnMainThread && QThread::currentThread() == qApp->thread();
        };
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
        QTest::qWait(150);
    }
};

void openOrFail(SerialPort &comm, const QString &path)
{
    comm.setCommName(path);
    const CommResult r = comm.TryOpenComm();
    QVERIFY2(r.ok, qPrintable(r.error));
}

} // namespace

class TestSerialPort : public QObject
{
    Q_OBJECT
private slots:
    void defaultsAndComm1Values();
    void devicePath_data();
    void devicePath();
    void lineSettingsReachTheDevice();
    void termiosMapping_data();
    void termiosMapping();
    void chunking_data();
    void chunking();
    void changedTimeoutAppliesWhileOpen();
    void ignoreNullChar();
    void sendKeepsBlocksWholeAndInOrder();
    void sendRefused();
    void openTwiceRaises();
    void openFailures_data();
    void openFailures();
    void secondOpenOfSameDeviceRefused();
    void farEndClosePostsHangup();
    void closeWhenClosedDoesNothing();
    void equalValueDoesNotTouchPort();
    void destroyWhileOpen();
};

void TestSerialPort::defaultsAndComm1Values()
{
    SerialPort comm;
    QCOMPARE(comm.CommName(), QStringLiteral("COM2"));
    QCOMPARE(comm.BaudRate(), 9600);
    QVERIFY(comm.TxContinueOnXoff());
    QVERIFY(comm.Outx_XonXoffFlow());
    QVERIFY(comm.Inx_XonXoffFlow());
    QCOMPARE(comm.DtrControl(), TDtrControl::DtrEnable);
    QCOMPARE(comm.RtsControl(), TRtsControl::RtsEnable);
    QCOMPARE(comm.XonLimit(), quint16(500));
    QCOMPARE(comm.XoffLimit(), quint16(500));
    QCOMPARE(comm.ByteSize(), TByteSize::_8);
    QCOMPARE(comm.Parity(), TParity::None);
    QCOMPARE(comm.StopBits(), TStopBits::_1);
    QCOMPARE(comm.XonChar(), quint8(0x11));
    QCOMPARE(comm.XoffChar(), quint8(0x13));
    QCOMPARE(comm.ReadIntervalTimeout(), 100u);
    QVERIFY(comm.TxQueueEmpty());
    QVERIFY(!comm.isOpen());

    comm.applyComm1Values();
    QCOMPARE(comm.StopBits(), TStopBits::_2);
    QCOMPARE(comm.ReadIntervalTimeout(), 20u);
    QVERIFY(!comm.Outx_XonXoffFlow());
    QVERIFY(!comm.Inx_XonXoffFlow());
    QVERIFY(comm.TxContinueOnXoff());
}

void TestSerialPort::devicePath_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");
    QTest::newRow("COM1") << "COM1"
                          << "/dev/ttyS0";
    QTest::newRow("COM12") << "COM12"
                           << "/dev/ttyS11";
    QTest::newRow("lower-case com") << "com3"
                                    << "/dev/ttyS2";
    QTest::newRow("plain name") << "ttyUSB0"
                                << "/dev/ttyUSB0";
    QTest::newRow("path") << "/dev/pts/4"
                          << "/dev/pts/4";
    QTest::newRow("COM without number") << "COMX"
                                        << "/dev/COMX";
}

void TestSerialPort::devicePath()
{
    QFETCH(QString, name);
    QFETCH(QString, path);
    QCOMPARE(SerialPort::devicePath(name), path);
}

void TestSerialPort::lineSettingsReachTheDevice()
{
    PtyPair pty;
    SerialPort comm;
    comm.applyComm1Values();
    openOrFail(comm, pty.slavePath);
    termios t = pty.settings();
    QCOMPARE(cfgetospeed(&t), speed_t(B9600));
    QCOMPARE(t.c_cflag & CSIZE, tcflag_t(CS8));
    QVERIFY(t.c_cflag & CSTOPB);
    QVERIFY(!(t.c_cflag & PARENB));
    QVERIFY(!(t.c_iflag & (IXON | IXOFF)));
    QVERIFY(!(t.c_lflag & (ICANON | ECHO)));

    // A changed line property goes to the open port at once.
    comm.setStopBits(TStopBits::_1);
    comm.setBaudRate(19200);
    t = pty.settings();
    QVERIFY(!(t.c_cflag & CSTOPB));
    QCOMPARE(cfgetospeed(&t), speed_t(B19200));
    comm.CloseComm();
}

void TestSerialPort::termiosMapping_data()
{
    // Pseudo-terminals force 8 bits without parity, so these are checked on the mapping itself.
    QTest::addColumn<int>("parity");
    QTest::addColumn<int>("byteSize");
    QTest::addColumn<uint>("set");
    QTest::addColumn<uint>("clear");
    QTest::newRow("none, 8") << int(TParity::None) << int(TByteSize::_8) << uint(CS8)
                             << uint(PARENB | CMSPAR);
    QTest::newRow("odd, 7") << int(TParity::Odd) << int(TByteSize::_7) << uint(CS7 | PARENB | PARODD)
                            << uint(CMSPAR);
    QTest::newRow("even, 6") << int(TParity::Even) << int(TByteSize::_6) << uint(CS6 | PARENB)
                             << uint(PARODD | CMSPAR);
    QTest::newRow("mark, 5") << int(TParity::Mark) << int(TByteSize::_5)
                             << uint(CS5 | PARENB | PARODD | CMSPAR) << uint(0);
    QTest::newRow("space, 8") << int(TParity::Space) << int(TByteSize::_8) << uint(CS8 | PARENB | CMSPAR)
                              << uint(PARODD);
}

void TestSerialPort::termiosMapping()
{
    QFETCH(int, parity);
    QFETCH(int, byteSize);
    QFETCH(uint, set);
    QFETCH(uint, clear);
    CommLineSettings s;
    s.Parity = TParity(parity);
    s.ByteSize = TByteSize(byteSize);
    termios t{};
    t.c_cflag = CS8 | PARENB | PARODD | CMSPAR; // whatever the device had before
    t.c_cflag &= ~tcflag_t(set & ~CSIZE);
    applyToTermios(s, t);
    QCOMPARE(uint(t.c_cflag & CSIZE), set & CSIZE);
    QCOMPARE(uint(t.c_cflag & (set & ~CSIZE)), set & ~CSIZE);
    QCOMPARE(uint(t.c_cflag & clear), 0u);
    QVERIFY(t.c_cflag & (CREAD | CLOCAL));
    QVERIFY(t.c_iflag & (IXON)); // the component's default obeys XON/XOFF
    QCOMPARE(t.c_cc[VMIN], cc_t(0));
    QCOMPARE(t.c_cc[VTIME], cc_t(0));
}

void TestSerialPort::chunking_data()
{
    // Each write is followed by its pause in ms; a pause of 40 ms or more splits.
    QTest::addColumn<QList<int>>("writes");
    QTest::addColumn<QList<int>>("pauses");
    QTest::addColumn<QList<int>>("chunks");
    QTest::newRow("68 at once") << QList<int>{68} << QList<int>{0} << QList<int>{68};
    QTest::newRow("40, pause, 28") << QList<int>{40, 28} << QList<int>{40, 0} << QList<int>{40, 28};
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
    comm.applyComm1Values();
    ChunkLog log;
    log.attach(comm);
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
    log.waitFor(sent.size());
    QCOMPARE(log.sizes(), chunks);
    QCOMPARE(log.joined(), sent);
    QVERIFY(log.allOnMainThread);
    comm.CloseComm();
}

void TestSerialPort::changedTimeoutAppliesWhileOpen()
{
    PtyPair pty;
    SerialPort comm;
    comm.applyComm1Values();
    ChunkLog log;
    log.attach(comm);
    openOrFail(comm, pty.slavePath);
    comm.setReadIntervalTimeout(400);
    pty.write(pattern(40));
    QThread::msleep(40);
    pty.write(pattern(28));
    log.waitFor(68);
    QTRY_COMPARE(log.sizes(), QList<int>{68});
    comm.CloseComm();
}

void TestSerialPort::ignoreNullChar()
{
    PtyPair pty;
    SerialPort comm;
    comm.applyComm1Values();
    comm.setIgnoreNullChar(true);
    ChunkLog log;
    log.attach(comm);
    openOrFail(comm, pty.slavePath);
    pty.write(QByteArray("a\0b\0\0c", 6));
    log.waitFor(3);
    QCOMPARE(log.joined(), QByteArray("abc"));
    comm.CloseComm();
}

void TestSerialPort::sendKeepsBlocksWholeAndInOrder()
{
    PtyPair pty;
    SerialPort comm;
    comm.applyComm1Values();
    int emptyNotices = 0;
    comm.OnSendDataEmpty = [&](SerialPort *) { ++emptyNotices; };
    openOrFail(comm, pty.slavePath);

    QByteArray expected;
    for (int size : {7, 64, 3000, 1, 777}) {
        const QByteArray block = pattern(size, size);
        QVERIFY(comm.SendData(block.constData(), quint16(block.size())));
        expected += block;
    }
    QCOMPARE(pty.read(expected.size()), expected);
    QTRY_VERIFY(comm.TxQueueEmpty());
    QTRY_VERIFY(emptyNotices >= 1);
    comm.CloseComm();
}

void TestSerialPort::sendRefused()
{
    PtyPair pty;
    SerialPort comm;
    QVERIFY(!comm.SendData("abc", 3)); // closed
    openOrFail(comm, pty.slavePath);
    QVERIFY(!comm.SendData("abc", 0));
    QVERIFY(!comm.SendData(QByteArray()));
    comm.CloseComm();
    QVERIFY(!comm.SendData("abc", 3));
}

void TestSerialPort::openTwiceRaises()
{
    PtyPair pty;
    SerialPort comm;
    openOrFail(comm, pty.slavePath);
    try {
        comm.OpenComm();
        QFAIL("second open did not raise");
    } catch (const SerialPortError &e) {
        QCOMPARE(e.message(), QStringLiteral("This serial port already opened"));
    }
    QVERIFY(comm.isOpen()); // the first open is untouched
    comm.CloseComm();
}

void TestSerialPort::openFailures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("error");
    QTest::newRow("missing device") << "/dev/korvel-no-such-port"
                                    << "Error opening serial port";
    QTest::newRow("missing COM port") << "COM250"
                                      << "Error opening serial port";
    QTest::newRow("not a terminal") << "/dev/null"
                                    << "Cannot setup comm buffer";
}

void TestSerialPort::openFailures()
{
    QFETCH(QString, name);
    QFETCH(QString, error);
    SerialPort comm;
    comm.setCommName(name);
    QCOMPARE(comm.TryOpenComm().error, error);
    QVERIFY(!comm.isOpen());
    QVERIFY_THROWS_EXCEPTION(SerialPortError, comm.OpenComm());
}

void TestSerialPort::secondOpenOfSameDeviceRefused()
{
    PtyPair pty;
    SerialPort first;
    SerialPort second;
    openOrFail(first, pty.slavePath);
    second.setCommName(pty.slavePath);
    QCOMPARE(second.TryOpenComm().error, QStringLiteral("Error opening serial port"));
    first.CloseComm();
    // Released on close: the port can be opened again, by either component.
    openOrFail(second, pty.slavePath);
    second.CloseComm();
    openOrFail(first, pty.slavePath);
    first.CloseComm();
}

void TestSerialPort::farEndClosePostsHangup()
{
    PtyPair pty;
    SerialPort comm;
    comm.applyComm1Values();
    int hangups = 0;
    comm.OnRequestHangup = [&](SerialPort *sender) {
        QCOMPARE(sender, &comm);
        ++hangups;
    };
    openOrFail(comm, pty.slavePath);
    pty.closeMaster();
    QTRY_COMPARE(hangups, 1);
    QTest::qWait(100);
    QCOMPARE(hangups, 1); // the thread ended instead of spinning on the dead device
    QVERIFY(comm.isOpen());
    comm.CloseComm();
    QVERIFY(!comm.isOpen());
}

void TestSerialPort::closeWhenClosedDoesNothing()
{
    SerialPort comm;
    comm.CloseComm();
    QVERIFY(!comm.isOpen());
    PtyPair pty;
    openOrFail(comm, pty.slavePath);
    comm.CloseComm();
    comm.CloseComm();
    QVERIFY(!comm.isOpen());
    QVERIFY(comm.TxQueueEmpty());
}

void TestSerialPort::equalValueDoesNotTouchPort()
{
    PtyPair pty;
    SerialPort comm;
    comm.applyComm1Values();
    openOrFail(comm, pty.slavePath);
    // Change the device behind the component's back, then store equal values:
    // the device must keep what it was given.
    termios t = pty.settings();
    cfsetspeed(&t, B19200);
    t.c_cflag &= ~CSTOPB;
    QCOMPARE(::tcsetattr(pty.master, TCSANOW, &t), 0);
    comm.setBaudRate(9600);
    comm.setStopBits(TStopBits::_2);
    comm.setReadIntervalTimeout(20);
    QCOMPARE(cfgetospeed(&(t = pty.settings())), speed_t(B19200));
    QVERIFY(!(t.c_cflag & CSTOPB));
    // A different value rewrites the whole line setting.
    comm.setBaudRate(4800);
    t = pty.settings();
    QCOMPARE(cfgetospeed(&t), speed_t(B4800));
    QVERIFY(t.c_cflag & CSTOPB);
    comm.CloseComm();
}

void TestSerialPort::destroyWhileOpen()
{
    PtyPair pty;
    {
        SerialPort comm;
        openOrFail(comm, pty.slavePath);
        QVERIFY(comm.SendData("xyz", 3));
    }
    SerialPort again;
    openOrFail(again, pty.slavePath);
    again.CloseComm();
}

KORVEL_TEST_MAIN(TestSerialPort)
#include "tst_serialport.moc"
