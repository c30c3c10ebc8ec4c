// korvel-cli sessions against a simulated radio that misbehaves: answers for
// the wrong block, answers sent twice, devices that know a single token, an
// identity that arrives in two pieces. A session either ends well with the
// radio's exact bytes or fails and leaves no file behind.

#include "testenv.h"

#include "clirun.h"

#include "imagedump.h"

#include <QProcess>
#include <QTemporaryDir>

using namespace korvel;

class TestCliFaults : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void simulatorTakesTheFaultOptions();
    void readEndsWellOrLeavesNoFile_data();
    void readEndsWellOrLeavesNoFile();
    void writeToATokenDeviceFails_data();
    void writeToATokenDeviceFails();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestCliFaults::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestCliFaults::simulatorTakesTheFaultOptions()
{
    QProcess help;
    help.start(QStringLiteral(KORVEL_RADIOSIM_PATH), {QStringLiteral("--help")});
    QVERIFY(help.waitForFinished(10000));
    const QString text = QString::fromUtf8(help.readAllStandardOutput());
    for (const char *option : {"--wrong-address", "--repeat", "--token-only", "--split-identity"})
        QVERIFY2(text.contains(QLatin1String(option)), option);
    // A token it does not know is refused.
    QProcess bad;
    bad.start(QStringLiteral(KORVEL_RADIOSIM_PATH), {QStringLiteral("--token-only"), QStringLiteral("nak")});
    QVERIFY(bad.waitForFinished(10000));
    QCOMPARE(bad.exitCode(), 2);
}

void TestCliFaults::readEndsWellOrLeavesNoFile_data()
{
    QTest::addColumn<QStringList>("fault");
    QTest::addColumn<bool>("mustFail");
    // --wrong-address counts read requests (16 in a read); --repeat counts all answers: the handshake's,
    // the identity, the acknowledgement, then those of the blocks.
    // clang-format off
    QTest::newRow("wrong address, first block")  << QStringList{"--wrong-address", "1"}    << true;
    QTest::newRow("wrong address, mid-read")     << QStringList{"--wrong-address", "8"}    << true;
    QTest::newRow("wrong address, last block")   << QStringList{"--wrong-address", "16"}   << true;
    QTest::newRow("repeated answer mid-read")    << QStringList{"--repeat", "10"}          << false;
    QTest::newRow("repeated acknowledgement")    << QStringList{"--repeat", "11"}          << false;
    QTest::newRow("repeated identity")           << QStringList{"--repeat", "2"}           << false;
    QTest::newRow("only 0x06")                   << QStringList{"--token-only", "ack"}     << true;
    QTest::newRow("only the identity")           << QStringList{"--token-only", "identity"} << true;
    QTest::newRow("only F")                      << QStringList{"--token-only", "finish"}  << true;
    QTest::newRow("identity in two pieces, 1+7") << QStringList{"--split-identity", "1"}   << false;
    QTest::newRow("identity in two pieces, 5+3") << QStringList{"--split-identity", "5"}   << false;
    // clang-format on
}

void TestCliFaults::readEndsWellOrLeavesNoFile()
{
    QFETCH(QStringList, fault);
    QFETCH(bool, mustFail);
    const QString radio = path("radio.bin");
    const QByteArray memory = test::loadDump(QStringLiteral("canonical.hex"));
    QCOMPARE(memory.size(), 1024);
    QVERIFY(writeFile(radio, memory));
    RadioSim sim;
    QVERIFY(sim.start(radio, fault));

    const CliRun run = runCli({"read", sim.device(), "-o", path("read.rk"), "--image", path("read.bin")});
    sim.stop();
    QVERIFY2(run.exitCode == 0 || run.exitCode == 1, qPrintable(run.errText()));
    if (run.exitCode == 0) {
        QVERIFY2(!mustFail, qPrintable(run.errText()));
        // Success means the radio's exact bytes and the data file they decode to.
        QCOMPARE(readFile(path("read.bin")), memory);
        const CliRun decode = runCli({"decode", radio, "-o", path("expected.rk")});
        QCOMPARE(decode.exitCode, 0);
        QCOMPARE(readFile(path("read.rk")), readFile(path("expected.rk")));
    } else {
        QVERIFY2(!run.errText().contains(QStringLiteral("读取成功")), qPrintable(run.errText()));
        QVERIFY(!QFile::exists(path("read.rk")));
        QVERIFY(!QFile::exists(path("read.bin")));
    }
    // A read never changes the radio.
    QCOMPARE(readFile(radio), memory);
}

void TestCliFaults::writeToATokenDeviceFails_data()
{
    QTest::addColumn<QString>("token");
    QTest::newRow("only 0x06") << "ack";
    QTest::newRow("only the identity") << "identity";
    QTest::newRow("only F") << "finish";
}

void TestCliFaults::writeToATokenDeviceFails()
{
    QFETCH(QString, token);
    const QByteArray memory = test::loadDump(QStringLiteral("canonical.hex"));
    QVERIFY(writeFile(path("base.bin"), memory));
    QCOMPARE(runCli({"decode", path("base.bin"), "-o", path("data.rk")}).exitCode, 0);
    QVERIFY(writeFile(path("radio.bin"), memory));
    RadioSim sim;
    QVERIFY(sim.start(path("radio.bin"), {"--token-only", token}));
    // With a base the write starts at once; without one it reads the radio first.
    for (const QStringList &extra : {QStringList{"--base", path("base.bin")}, QStringList{}}) {
        const CliRun run = runCli(QStringList{"write", sim.device(), path("data.rk")} + extra);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(!run.errText().contains(QStringLiteral("写入成功")), qPrintable(run.errText()));
    }
    sim.stop();
    QCOMPARE(readFile(path("radio.bin")), memory);
}

KORVEL_TEST_MAIN(TestCliFaults)
#include "tst_clifaults.moc"
