/*
 * Drives CloneSession through whole read and write sessions with a scripted host and radio, and
 * checks the bytes it sends, the images it fills and the order of its calls on the host. FakeHost
 * implements CloneHost by recording every call into a log and a set of state fields. Radio turns
 * each sent message into the reply a radio would give, and runRadio feeds those replies back
 * through receive until the exchange stops. Timeouts and hangups are driven by calling
 * responseTimedOut, lineLost and answerTimeout directly, because the fake timer only records that
 * it was started. The last tests call describeOpenFailure and probeOpenFailure on their own, with
 * no session.
 */
#include "testenv.h"

#include "link/clonesession.h"
#include "link/portfailure.h"

#include <QTemporaryFile>

#include <cerrno>

using namespace korvel;

namespace {

/** Records what the session does; answers nothing by itself. */
class FakeHost : public CloneHost
{
public:
    // Chinese by default, so most tests check the Chinese captions and texts; englishMessages and
    // openFailures switch it before starting a session.
    Language lang = Language::Chinese;
    // Ordered trace of host calls as short entries such as "open", "send:" with the first four
    // bytes in hex, or "button6:1"; tests compare positions in it to check call order.
    QStringList log;
    // Every message the session sent, in order; runRadio and the tests pick the replies off this
    // list.
    QList<QByteArray> sent;
    QList<SessionMessage> messages;
    QStringList failures;   // what validateEditors reports
    int failOpenNumber = 0; // the n-th reopenPort fails (0: none)
    int opens = 0;
    bool portOpen = false;
    // Only records the request; nothing here ever fires, so tests call responseTimedOut themselves
    // while this is true.
    bool timerRunning = false;
    int timerMs = 0;
    bool mainEnabled = true;
    bool progressShown = false;
    int progressMaximum = 0;
    // Keeps every position the session set, so tests can check both the last one and how often a
    // value was reached.
    QList<int> progressPositions;
    QList<int> encodedModels;
    int decodes = 0;
    // Counts askRetry calls, which lets tests check that a timeout or hangup asks exactly once.
    int asks = 0;

    Language language() const override { return lang; }
    PortOpenResult reopenPort() override
    {
        ++opens;
        log << QStringLiteral("open");
        // The count is raised before this check: with 2, the first call opens and the second
        // fails; with 0 no call fails, since opens is at least 1 here.
        portOpen = opens != failOpenNumber;
        // The failure reason is fixed, and openFailures expects it back as the message's
        // informative text.
        return portOpen ? PortOpenResult{} : PortOpenResult{false, QStringLiteral("no such device")};
    }
    void closePort() override
    {
        portOpen = false;
        log << QStringLiteral("closePort");
    }
    void sendBytes(const QByteArray &bytes) override
    {
        sent << bytes;
        // Only the first four bytes are logged: for "PROGRAM" that is "send:50524f47", and for a
        // write block it is the 'W', address and length header.
        log << QStringLiteral("send:") + QString::fromLatin1(bytes.left(4).toHex());
    }
    void startTimer(int ms) override
    {
        timerRunning = true;
        timerMs = ms;
    }
    void stopTimer() override { timerRunning = false; }
    // Logged rather than slept, so tests can check the pause before the handshake (300 ms for a
    // read start, 100 ms when a write is retried) without waiting.
    void waitMs(int ms) override { log << QStringLiteral("wait:%1").arg(ms); }
    void letEventsRun() override {}
    void setProgressCaption(const QString &caption) override { log << QStringLiteral("caption:") + caption; }
    void setProgressText(const QString &) override {}
    void setProgressRange(int, int maximum) override { progressMaximum = maximum; }
    void setProgressPosition(int position) override { progressPositions << position; }
    void showProgress() override
    {
        progressShown = true;
        log << QStringLiteral("showProgress");
    }
    void closeProgress() override
    {
        progressShown = false;
        log << QStringLiteral("closeProgress");
    }
    void setMainWindowEnabled(bool enabled) override
    {
        mainEnabled = enabled;
        log << QStringLiteral("enable:%1").arg(enabled);
    }
    void setSessionButtonDown(SessionKind kind, bool down) override
    {
        // Write is logged as button6 and any other kind as button7, matching the entries the tests
        // look for.
        log << QStringLiteral("button%1:%2").arg(kind == SessionKind::Write ? 6 : 7).arg(down);
    }
    void commitEdits() override {}
    void closeDialogs() override {}
    void inform(const SessionMessage &message) override
    {
        messages << message;
        log << QStringLiteral("inform:") + message.text;
    }
    void askRetry(const SessionMessage &message) override
    {
        ++asks;
        messages << message;
        log << QStringLiteral("ask");
    }
    // Returns whatever a test put in failures; validationFailureSendsNothing relies on any entry
    // stopping startWrite before the port is opened.
    QStringList validateEditors() override { return failures; }
    void encode(int modelCode) override
    {
        encodedModels << modelCode;
        log << QStringLiteral("encode");
    }
    void refreshFeatureStates() override { log << QStringLiteral("refresh"); }
    void decode() override
    {
        ++decodes;
        log << QStringLiteral("decode");
    }

    // Gives -1 when the entry is absent.
    int indexOf(const QString &entry) const { return log.indexOf(entry); }
};

/** Plays the radio against the fake host: answers each message the session sent. */
struct Radio
{
    // Filled by init with pattern1024 and changed by write blocks; every read answer is cut from
    // it.
    std::array<std::uint8_t, 1024> memory{};
    // Returned for the 0x02 request: 'W3207' plus three zero bytes, which the write tests expect
    // to yield model code 1.
    QByteArray identity = QByteArray("W3207") + QByteArray(3, '\0');
    // Cleared by missingFinishEndsInQuestion so the end message gets no reply and the session
    // keeps waiting.
    bool answerFinish = true;

    // Replies by whole message or first byte: the handshake and acknowledgements get 0x06, 0x02
    // gets the identity, 'R' gets a 68-byte answer, 'W' stores its payload and gets 0x06, and 'E'
    // gets "F"; anything else gets an empty reply, which runRadio does not deliver.
    QByteArray answer(const QByteArray &message)
    {
        const auto byte = [&](int i) { return std::uint8_t(message.at(i)); };
        if (message == "PROGRAM" || message == QByteArray(1, 0x06))
            return QByteArray(1, 0x06);
        if (message == QByteArray(1, 0x02))
            return identity;
        if (message.at(0) == 'R') {
            // The address is big-endian in bytes 1 and 2; for a request 'R', 0x01, 0xC0, 0x40 it
            // is 0x1C0 = 448.
            const int address = byte(1) << 8 | byte(2);
            // The answer echoes the request's address and length bytes and then carries 64 memory
            // bytes, whatever the length byte says; at address 0x3C0 that reads up to byte 1023,
            // the end of memory.
            return 'W' + message.mid(1) +
                   QByteArray(reinterpret_cast<const char *>(memory.data()) + address, 64);
        }
        if (message.at(0) == 'W') {
            const int address = byte(1) << 8 | byte(2);
            // The payload follows the 4-byte header ('W', address high, address low, length); the
            // length byte is not used, and the copy runs to the end of the message.
            std::copy(message.begin() + 4, message.end(), memory.begin() + address);
            return QByteArray(1, 0x06);
        }
        if (message.at(0) == 'E')
            return answerFinish ? QByteArray("F") : QByteArray();
        return {};
    }
};

// Byte i is (i*7+3) mod 256, so byte 40 is 283 - 256 = 27; neighbouring blocks differ, and a block
// read from the wrong address shows up in comparisons.
std::array<std::uint8_t, 1024> pattern1024()
{
    std::array<std::uint8_t, 1024> bytes{};
    for (int i = 0; i < 1024; ++i)
        bytes[i] = std::uint8_t(i * 7 + 3);
    return bytes;
}

// Builds a 68-byte read answer as the radio sends it: mark, address high, address low, length 0x40
// and 64 copies of fill. readAnswer(0x40, 0xA5) gives 'W', 0x00, 0x40, 0x40 and then 0xA5 64
// times; another mark builds an answer the session should refuse.
QByteArray readAnswer(int address, std::uint8_t fill, char mark = 'W')
{
    return QByteArray(1, mark) + char(address >> 8) + char(address & 0xFF) + char(0x40) +
           QByteArray(64, char(fill));
}

} // namespace

// session is declared after host and the images, so it is destroyed before the objects it was
// built from.
class TestCloneSession : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeHost> host;
    // The read tests expect what the session reads to appear here, and compare it with
    // radio.memory afterwards.
    ReadImage readImage;
    // Source of the write blocks; init gives position i the byte (i*13+1) mod 256 before every
    // test.
    WriteImage writeImage;
    std::unique_ptr<CloneSession> session;
    Radio radio;

    /** Answers every message sent since the last call until the radio falls silent or stop says so. */
    void runRadio(int maxMessages = 1000)
    {
        // Starts at the newest message, the one still awaiting a reply. The bound is read again on
        // each pass, so a reply that makes the session send more extends the loop, which ends once
        // a reply produces no new message or maxMessages replies were made. With nothing sent,
        // next starts at -1 and the loop ends without replying.
        int handled = 0;
        for (int next = int(host->sent.size()) - 1; next < host->sent.size() && handled < maxMessages;
             ++next) {
            if (next < 0)
                continue;
            const QByteArray answer = radio.answer(host->sent.at(next));
            ++handled;
            if (!answer.isEmpty())
                session->receive(answer);
        }
    }
    /** A read session brought to its first read request. */
    void readUpToFirstRequest()
    {
        // Walks the handshake by hand: 0x06 for "PROGRAM", the identity for 0x02, and 0x06 for the
        // session's acknowledgement, after which the session asks for 64 bytes at 0x000.
        session->startRead();
        session->receive(QByteArray(1, 0x06));
        session->receive(QByteArray("W3207") + QByteArray(3, '\0'));
        session->receive(QByteArray(1, 0x06));
        QCOMPARE(host->sent.last(), QByteArray::fromHex("52000040"));
    }
    /** Write blocks (messages starting with 'W') sent so far. */
    QList<QByteArray> writeBlocks() const
    {
        // Only messages longer than the 4-byte header with 'W' in front count, so each entry
        // carries data.
        QList<QByteArray> blocks;
        for (const QByteArray &message : host->sent)
            if (message.size() > 4 && message.at(0) == 'W')
                blocks << message;
        return blocks;
    }

private slots:
    void init()
    {
        // init runs before every test function, so each one starts from a new host with empty logs
        // and a new session.
        host = std::make_unique<FakeHost>();
        readImage = ReadImage();
        for (int i = 0; i < WriteImage::Size; ++i)
            writeImage.setByteAtPosition(i, std::uint8_t(i * 13 + 1));
        session = std::make_unique<CloneSession>(*host, readImage, writeImage);
        radio = Radio();
        // Set after Radio(), so each test's radio starts from the same memory pattern.
        radio.memory = pattern1024();
    }

    void readSessionFillsImageThenDecodes();
    void writeSessionSendsBlocksInOrder();
    void readAnswerPieces_data();
    void readAnswerPieces();
    void readIdentityShapes_data();
    void readIdentityShapes();
    void writeModelCode_data();
    void writeModelCode();
    void answerBeyondImageIgnored();
    void faultyRadioNeverSucceeds_data();
    void faultyRadioNeverSucceeds();
    void englishMessages();
    void timeoutRetryRestartsWrite();
    void timeoutCancelEnablesWindow();
    void missingFinishEndsInQuestion();
    void hangupAsksAtOnce();
    void chunksIgnoredWhileAsking();
    void openFailures_data();
    void openFailures();
    void validationFailureSendsNothing();
    void openFailureReasons_data();
    void openFailureReasons();
    void probeFindsNoSerialPort_data();
    void probeFindsNoSerialPort();
};

void TestCloneSession::readSessionFillsImageThenDecodes()
{
    session->startRead();
    QCOMPARE(host->sent.first(), QByteArray("PROGRAM"));
    // The 300 ms pause must be logged before "PROGRAM" goes out, the first four bytes of which are
    // 50524f47 in hex.
    QVERIFY(host->indexOf("wait:300") < host->indexOf("send:50524f47"));
    QVERIFY(!host->mainEnabled);
    QVERIFY(host->progressShown);
    // 16 steps, one per 64-byte block of the 1024-byte image.
    QCOMPARE(host->progressMaximum, 16);
    QVERIFY(host->log.contains(QStringLiteral("caption:从对讲机读取数据")));
    runRadio();

    QCOMPARE(readImage.toByteArray(), QByteArray(reinterpret_cast<const char *>(radio.memory.data()), 1024));
    QList<QByteArray> requests;
    for (const QByteArray &message : host->sent)
        if (message.at(0) == 'R')
            requests << message;
    QCOMPARE(requests.size(), 16);
    for (int k = 0; k < 16; ++k)
        QCOMPARE(requests.at(k),
                 QByteArray::fromHex("52") + char((k * 64) >> 8) + char((k * 64) & 0xFF) + '\x40');
    QCOMPARE(host->sent.last(), QByteArray("E")); // the read end message is one byte
    QCOMPARE(host->progressPositions.last(), 16);
    QCOMPARE(session->readStep(), 5);
    QVERIFY(!host->portOpen);
    QCOMPARE(session->phase(), CloneSession::Phase::Idle);

    // Success: window enabled, message, refresh, close, release, and only then decode.
    const QStringList order = {"enable:1",  "inform:读取成功！", "refresh", "closeProgress",
                               "closePort", "button7:0",         "decode"};
    // Finds "enable:1" and then requires each later step at the very next log index, so no other
    // call, decode included, may come between them.
    int at = host->log.indexOf(QStringLiteral("enable:1"));
    for (const QString &step : order) {
        QCOMPARE(host->log.indexOf(step, at), at);
        ++at;
    }
    QCOMPARE(host->messages.last().caption, QStringLiteral("提示"));
}

void TestCloneSession::writeSessionSendsBlocksInOrder()
{
    const auto before = radio.memory;
    session->startWrite();
    QCOMPARE(host->opens, 2); // the write start opens the port twice
    runRadio();

    const QList<QByteArray> blocks = writeBlocks();
    // 49 blocks carry 776 bytes: 24 of 16 bytes cover 0x000-0x17F, 0x180-0x1B7 is skipped, four of
    // 16 and one of 8 cover 0x1B8-0x1FF, and 20 of 16 cover 0x200-0x33F; 384 + 72 + 320 = 776.
    QCOMPARE(blocks.size(), 49);
    int dataBytes = 0;
    for (const QByteArray &block : blocks)
        dataBytes += int(block.size()) - 4;
    QCOMPARE(dataBytes, 776);
    const auto image = [&](int from, int count) { return writeImage.bytes(from, count); };
    QCOMPARE(blocks.at(0).left(4), QByteArray::fromHex("57000010"));
    QCOMPARE(blocks.at(23).left(4), QByteArray::fromHex("57017010"));
    // Image positions run on past the gap: address 0x1B8 = 440 takes image position 440 - 0x38 =
    // 384.
    QCOMPARE(blocks.at(24), QByteArray::fromHex("5701b810") + image(384, 16)); // 25th skips 0x180-0x1B7
    QCOMPARE(blocks.at(28), QByteArray::fromHex("5701f808") + image(448, 8));  // 29th, the short one
    // From 0x200 the offset is 0x30, not 0x38: address 512 takes position 464, so image positions
    // 456-463 are never sent.
    QCOMPARE(blocks.at(29), QByteArray::fromHex("57020010") + image(464, 16)); // 30th
    QCOMPARE(blocks.at(48), QByteArray::fromHex("57033010") + image(768, 16));

    // The end message carries what the transmit buffer kept of the last block.
    const QByteArray end = host->sent.at(host->sent.size() - 1);
    QCOMPARE(end, QByteArray("E") + QByteArray::fromHex("033010") + image(768, 16));
    // 20 bytes: 'E', three header bytes and 16 data bytes.
    QCOMPARE(end.size(), 20);

    for (int a = 0; a < 1024; ++a) {
        const bool untouched = (a >= 0x180 && a < 0x1B8) || a >= 0x340;
        // Inverse of the block layout: a = 0x1F8 (504) maps to 504 - 0x38 = 448, and a = 0x330
        // (816) maps to 816 - 0x30 = 768, matching the block checks above.
        const int position = a < 0x180 ? a : a < 0x200 ? a - 0x38 : a - 0x30;
        QCOMPARE(radio.memory[a], untouched ? before[a] : writeImage.byteAtPosition(position));
    }
    // The radio's default identity 'W3207' is expected to encode as model 1.
    QCOMPARE(host->encodedModels, QList<int>{1});
    QCOMPARE(host->progressPositions.last(), 50);
    QCOMPARE(std::count(host->progressPositions.begin(), host->progressPositions.end(), 50), 2); // capped
    QCOMPARE(host->messages.last().text, QStringLiteral("写入成功！"));
    QVERIFY(host->mainEnabled);
    QVERIFY(!session->isButtonDown(SessionKind::Write));
    // The success message must come before the write button is released.
    QVERIFY(host->indexOf("inform:写入成功！") < host->indexOf("button6:0"));
}

void TestCloneSession::readAnswerPieces_data()
{
    QTest::addColumn<QList<QByteArray>>("pieces");
    QTest::addColumn<bool>("stored");

    // A correct answer to the first request, at address 0x000; each other row is a cut or a change
    // of it.
    const QByteArray answer = readAnswer(0, 0xA5);
    QTest::newRow("68 at once") << QList<QByteArray>{answer} << true;
    QTest::newRow("40 and 28") << QList<QByteArray>{answer.left(40), answer.mid(40)} << true;
    QTest::newRow("2, 30 and 36") << QList<QByteArray>{answer.left(2), answer.mid(2, 30), answer.mid(32)}
                                  << true;
    QTest::newRow("67 and one other byte")
        << QList<QByteArray>{answer.left(67), QByteArray(1, char(0xA5))} << false;
    QTest::newRow("68 not starting with W") << QList<QByteArray>{readAnswer(0, 0xA5, 'X')} << false;
    // mid(38) overlaps the first piece: 40 + 30 = 70 bytes arrive where 68 are expected.
    QTest::newRow("40 and 30 pass 68") << QList<QByteArray>{answer.left(40), answer.mid(38)} << false;
    QTest::newRow("69 at once") << QList<QByteArray>{answer + 'x'} << false;
    QTest::newRow("another address") << QList<QByteArray>{readAnswer(0x40, 0xA5)} << false;
    QTest::newRow("another address, 40 and 28")
        << QList<QByteArray>{readAnswer(0x40, 0xA5).left(40), readAnswer(0x40, 0xA5).mid(40)} << false;
    QByteArray longer = answer;
    // Length byte 0x41 instead of the 0x40 that was requested.
    longer[3] = char(0x41);
    QTest::newRow("another length") << QList<QByteArray>{longer} << false;
    QTest::newRow("40 and 28 not starting with W")
        << QList<QByteArray>{readAnswer(0, 0xA5, 'X').left(40), answer.mid(40)} << false;
}

void TestCloneSession::readAnswerPieces()
{
    QFETCH(QList<QByteArray>, pieces);
    QFETCH(bool, stored);
    readUpToFirstRequest();
    const qsizetype sentBefore = host->sent.size();
    for (const QByteArray &piece : pieces)
        session->receive(piece);
    // Bytes 0 and 63 are the two ends of block 0, and both hold 0xA5 only if the answer was
    // stored.
    QCOMPARE(readImage.byte(0) == 0xA5 && readImage.byte(63) == 0xA5, stored);
    // 64 means block 0 was taken and the session moved on to the next block.
    QCOMPARE(session->blockIndex(), stored ? 64 : 0);
    // A stored block is answered with exactly one message, 0x06; a refused one gets nothing.
    QCOMPARE(host->sent.size(), sentBefore + (stored ? 1 : 0));
    if (stored) {
        QCOMPARE(host->sent.last(), QByteArray(1, 0x06));
    } else {
        // Nothing restarted the timer since the request: it runs out 500 ms after it.
        QVERIFY(host->timerRunning);
        session->responseTimedOut();
        QCOMPARE(host->asks, 1);
    }
}

void TestCloneSession::readIdentityShapes_data()
{
    QTest::addColumn<QList<QByteArray>>("chunks");
    QTest::addColumn<bool>("accepted");
    const QByteArray identity = QByteArray("W3207") + QByteArray(3, '\0');
    // Only one 8-byte chunk starting with 'W' is accepted; a longer chunk, a split one or another
    // first byte is refused.
    QTest::newRow("8 bytes") << QList<QByteArray>{identity} << true;
    QTest::newRow("9 bytes") << QList<QByteArray>{identity + 'x'} << false;
    QTest::newRow("two pieces") << QList<QByteArray>{identity.left(5), identity.mid(5)} << false;
    QTest::newRow("8 bytes, not W") << QList<QByteArray>{"X" + identity.mid(1)} << false;
}

void TestCloneSession::readIdentityShapes()
{
    QFETCH(QList<QByteArray>, chunks);
    QFETCH(bool, accepted);
    session->startRead();
    session->receive(QByteArray(1, 0x06));
    QCOMPARE(host->sent.last(), QByteArray(1, 0x02));
    for (const QByteArray &chunk : chunks)
        session->receive(chunk);
    // An accepted identity moves readStep from 1 to 2 and is acknowledged with 0x06; a refused one
    // stays at step 1 and leaves 0x02 as the last message sent.
    QCOMPARE(session->readStep(), accepted ? 2 : 1);
    QCOMPARE(host->sent.last(), accepted ? QByteArray(1, 0x06) : QByteArray(1, 0x02));
}

void TestCloneSession::writeModelCode_data()
{
    QTest::addColumn<QByteArray>("acknowledge");
    QTest::addColumn<QByteArray>("identity");
    QTest::addColumn<QByteArray>("rest"); // the identity's second piece, if any
    QTest::addColumn<int>("model");
    const QByteArray ack(1, 0x06);
    const QByteArray tail(3, '\0');
    // The model code is 1 for '3207', 2 for '2207' and 0 for any other four characters.
    QTest::newRow("3207") << ack << QByteArray("W3207") + tail << QByteArray() << 1;
    QTest::newRow("2207") << ack << QByteArray("W2207") + tail << QByteArray() << 2;
    QTest::newRow("other") << ack << QByteArray("W1234") + tail << QByteArray() << 0;
    // Pieces are gathered until the model's characters are there.
    QTest::newRow("W, then the rest") << ack << QByteArray("W") << QByteArray("2207") + tail << 2;
    QTest::newRow("W32, then the rest") << ack << QByteArray("W32") << QByteArray("07") + tail << 1;
    // An earlier, longer chunk left "3207" behind in bytes 1-4; a short identity must not pick it up.
    QTest::newRow("short after stale bytes") << QByteArray("\x06"
                                                           "3207")
                                             << QByteArray("W12") << QByteArray("34") + tail << 0;
}

void TestCloneSession::writeModelCode()
{
    QFETCH(QByteArray, acknowledge);
    QFETCH(QByteArray, identity);
    QFETCH(QByteArray, rest);
    QFETCH(int, model);
    session->startWrite();
    session->receive(acknowledge);
    // After the acknowledgement, writeStep 1 is the wait for the identity.
    QCOMPARE(session->writeStep(), 1);
    session->receive(identity);
    if (!rest.isEmpty()) {
        QCOMPARE(session->writeStep(), 1); // waiting for the rest
        QVERIFY(host->encodedModels.isEmpty());
        session->receive(rest);
    }
    QCOMPARE(session->modelCode(), model);
    QCOMPARE(session->writeStep(), 3); // the session goes on in every case
    // encode runs once with the model found, even when the code is 0.
    QCOMPARE(host->encodedModels, QList<int>{model});
    QCOMPARE(host->sent.last(), QByteArray(1, 0x06));
}

void TestCloneSession::faultyRadioNeverSucceeds_data()
{
    // Each row plays a radio that answers every message with one reply (or
    // with the fault the row names) for a whole session.
    QTest::addColumn<bool>("write");
    QTest::addColumn<QString>("fault");
    // clang-format off
    QTest::newRow("read, only 0x06")              << false << "ack";
    QTest::newRow("read, only an identity")       << false << "identity";
    QTest::newRow("read, only F")                 << false << "finish";
    QTest::newRow("write, only 0x06")             << true  << "ack";
    QTest::newRow("write, only an identity")      << true  << "identity";
    QTest::newRow("write, only F")                << true  << "finish";
    // The last three rows answer correctly except for one read answer, so the image must stop at
    // the block before it.
    QTest::newRow("read, 0x06 for the 3rd answer") << false << "ack-for-answer";
    QTest::newRow("read, 5th answer repeated")     << false << "repeat";
    QTest::newRow("read, 5th answer from 0x000")   << false << "wrong-address";
    // clang-format on
}

void TestCloneSession::faultyRadioNeverSucceeds()
{
    QFETCH(bool, write);
    QFETCH(QString, fault);
    const QByteArray identity = QByteArray("W3207") + QByteArray(3, '\0');
    int requests = 0;
    QByteArray previousAnswer;
    // The first three faults ignore the message and always give the same reply; the others reply
    // as the radio would and alter only the third or fifth 'R' answer.
    auto reply = [&](const QByteArray &message) -> QByteArray {
        if (fault == "ack")
            return QByteArray(1, 0x06);
        if (fault == "identity")
            return identity;
        if (fault == "finish")
            return "F";
        QByteArray answer = radio.answer(message);
        if (message.at(0) != 'R')
            return answer;
        ++requests;
        if (fault == "ack-for-answer" && requests == 3)
            return QByteArray(1, 0x06);
        // readAnswer(0, ...) carries address 0x000, while the fifth request asks for 0x100.
        if (fault == "wrong-address" && requests == 5)
            answer = readAnswer(0, 0x77);
        if (fault == "repeat" && requests == 5)
            answer = previousAnswer;
        previousAnswer = answer;
        return answer;
    };
    write ? session->startWrite() : session->startRead();
    // Walks each message as it is appended, up to 2000, so a radio that keeps the session talking
    // cannot loop forever; replies are delivered only while the session runs.
    for (int next = 0; next < host->sent.size() && next < 2000; ++next) {
        const QByteArray answer = reply(host->sent.at(next));
        if (!answer.isEmpty() && session->phase() == CloneSession::Phase::Running)
            session->receive(answer);
    }
    for (const SessionMessage &message : std::as_const(host->messages))
        QVERIFY2(message.icon != SessionMessage::Icon::Information, qPrintable(message.text));
    QCOMPARE(host->decodes, 0);
    QCOMPARE(session->phase(), CloneSession::Phase::Running); // waiting, until the timer runs out
    QVERIFY(host->timerRunning);
    session->responseTimedOut();
    QCOMPARE(host->asks, 1);
    // Nothing past the faulty answer reached the image.
    if (fault == "wrong-address" || fault == "repeat" || fault == "ack-for-answer") {
        // 'ack-for-answer' breaks the third answer, so blocks 0 and 1 (128 bytes) are good; the
        // other two break the fifth, which leaves 4 blocks, 256 bytes.
        const int good = fault == "ack-for-answer" ? 2 : 4;
        QCOMPARE(session->blockIndex(), good * 64);
        QCOMPARE(readImage.toByteArray().left(good * 64),
                 QByteArray(reinterpret_cast<const char *>(radio.memory.data()), good * 64));
        // Beyond the good blocks, the image must still equal a default ReadImage.
        QCOMPARE(readImage.toByteArray().mid(good * 64), ReadImage().toByteArray().mid(good * 64));
    }
}

void TestCloneSession::answerBeyondImageIgnored()
{
    readUpToFirstRequest();
    // All 16 answers are acknowledged by the radio except the last, so the session has stored 1024
    // bytes but has not yet sent the end message.
    for (int k = 0; k < 16; ++k) {
        session->receive(readAnswer(k * 64, std::uint8_t(k)));
        if (k < 15)
            session->receive(QByteArray(1, 0x06));
    }
    QCOMPARE(session->blockIndex(), 1024);
    const qsizetype sent = host->sent.size();
    const auto image = readImage;
    // 0x3C0 = 15 * 64 is the last block's address; a further answer, whole or in pieces, must not
    // change the image, the index or what is sent.
    session->receive(readAnswer(0x3C0, 0xEE)); // repeated answer
    session->receive(readAnswer(0x3C0, 0xEE).left(40));
    session->receive(readAnswer(0x3C0, 0xEE).mid(40));
    QCOMPARE(session->blockIndex(), 1024);
    QCOMPARE(readImage, image);
    QCOMPARE(host->sent.size(), sent);
    // The radio's acknowledgement of the last block, not the stray answers, brings the one-byte
    // end message.
    session->receive(QByteArray(1, 0x06));
    QCOMPARE(host->sent.last(), QByteArray("E"));
}

void TestCloneSession::englishMessages()
{
    host->lang = Language::English;
    session->startRead();
    QVERIFY(host->log.contains(QStringLiteral("caption:Read Data From Radio")));
    runRadio();
    QCOMPARE(host->messages.last().text, QStringLiteral("Read Succeed!"));
    QVERIFY(!host->messages.last().captioned);
    // A write started right after the read is left unanswered, so the timeout brings the retry
    // question in English.
    session->startWrite();
    session->responseTimedOut();
    QCOMPARE(host->messages.last().text, QStringLiteral("Please check the connection and the port setting"));
    QCOMPARE(host->messages.last().buttons, SessionMessage::Buttons::RetryCancel);
}

void TestCloneSession::timeoutRetryRestartsWrite()
{
    session->startWrite();
    // Twelve replies get past the handshake and identity into the blocks, so the retry starts from
    // a session in progress.
    runRadio(12); // handshake, identity and a few blocks
    QVERIFY(writeBlocks().size() > 5);
    QVERIFY(session->blockIndex() > 0);

    session->responseTimedOut();
    QCOMPARE(host->asks, 1);
    QVERIFY(!host->portOpen);
    QVERIFY(!host->progressShown);
    QVERIFY(!host->mainEnabled); // still disabled while the question is open
    QCOMPARE(host->messages.last().caption, QStringLiteral("错误"));
    QCOMPARE(host->messages.last().text, QStringLiteral("请检查所有连线和端口设置"));

    const qsizetype blocksBefore = writeBlocks().size();
    // Clearing the log makes the retry's own calls start at index 0.
    host->log.clear();
    session->answerTimeout(true);
    QCOMPARE(session->blockIndex(), 0);
    QCOMPARE(session->writeAddress(), 0);
    QCOMPARE(session->modelCode(), 0);
    QCOMPARE(host->log.mid(0, 4), (QStringList{"open", "wait:100", "send:50524f47", "showProgress"}));
    QCOMPARE(host->progressPositions.last(), 0);
    runRadio();
    const QList<QByteArray> blocks = writeBlocks();
    QCOMPARE(blocks.at(blocksBefore).left(4), QByteArray::fromHex("57000010")); // again from 0x000
    QCOMPARE(blocks.size() - blocksBefore, 49);
    QCOMPARE(host->encodedModels.size(), 2); // encoded again when the identity came
    QCOMPARE(host->messages.last().text, QStringLiteral("写入成功！"));
}

void TestCloneSession::timeoutCancelEnablesWindow()
{
    readUpToFirstRequest();
    session->responseTimedOut();
    // answerTimeout(false) answers the retry question with cancel.
    session->answerTimeout(false);
    QVERIFY(host->mainEnabled);
    QVERIFY(!host->portOpen);
    QVERIFY(!session->isButtonDown(SessionKind::Read));
    QVERIFY(!session->isButtonDown(SessionKind::Write));
    QCOMPARE(session->phase(), CloneSession::Phase::Idle);
    QVERIFY(!session->session().has_value());
    session->answerTimeout(true); // a late answer changes nothing
    QCOMPARE(session->phase(), CloneSession::Phase::Idle);
    const qsizetype sent = host->sent.size();
    session->receive(QByteArray(1, 0x06)); // nor does a late chunk
    QCOMPARE(host->sent.size(), sent);
}

void TestCloneSession::missingFinishEndsInQuestion()
{
    radio.answerFinish = false;
    session->startWrite();
    runRadio();
    // writeStep 4 is where a write waits for "F" after its 20-byte end message.
    QCOMPARE(session->writeStep(), 4);
    QCOMPARE(host->sent.last().size(), 20);
    QVERIFY(host->timerRunning);
    // The wait for "F" is timed with the FinishTimeoutMs constant.
    QCOMPARE(host->timerMs, CloneSession::FinishTimeoutMs);
    session->responseTimedOut();
    QCOMPARE(host->asks, 1);
    session->answerTimeout(false);
    QVERIFY(host->mainEnabled);
}

void TestCloneSession::hangupAsksAtOnce()
{
    session->lineLost(); // no session: nothing happens
    QCOMPARE(host->asks, 0);
    readUpToFirstRequest();
    // A lost line asks at once, without waiting for the timer, and stops the timer.
    session->lineLost();
    QCOMPARE(host->asks, 1);
    QVERIFY(!host->timerRunning);
    session->lineLost(); // already asking
    QCOMPARE(host->asks, 1);
}

void TestCloneSession::chunksIgnoredWhileAsking()
{
    readUpToFirstRequest();
    session->responseTimedOut();
    const qsizetype sent = host->sent.size();
    // While the retry question is open, a chunk is dropped: nothing is sent and nothing is stored.
    session->receive(readAnswer(0, 0x11));
    QCOMPARE(host->sent.size(), sent);
    QCOMPARE(session->blockIndex(), 0);
}

void TestCloneSession::openFailures_data()
{
    QTest::addColumn<bool>("write");
    QTest::addColumn<int>("failingOpen");
    QTest::addColumn<bool>("retry");
    // failingOpen counts reopenPort calls. A read start opens once and a write start twice, so the
    // first three rows fail during a start; in the retry rows the open after the start's is the
    // retry's own, the 2nd for a read and the 3rd for a write.
    QTest::newRow("read start") << false << 1 << false;
    QTest::newRow("write start") << true << 1 << false;
    QTest::newRow("write, second open") << true << 2 << false;
    QTest::newRow("read, retry") << false << 2 << true;
    QTest::newRow("write, retry") << true << 3 << true;
}

void TestCloneSession::openFailures()
{
    QFETCH(bool, write);
    QFETCH(int, failingOpen);
    QFETCH(bool, retry);
    host->lang = Language::English;
    host->failOpenNumber = failingOpen;
    write ? session->startWrite() : session->startRead();
    if (retry) {
        // The radio never answers here, so only the start's "PROGRAM" goes out before the timeout.
        session->responseTimedOut();
        session->answerTimeout(true);
    }
    const SessionMessage box = host->messages.last();
    QCOMPARE(box.caption, QStringLiteral("错误")); // Chinese in both languages
    QCOMPARE(box.text, QStringLiteral("打开串口失败"));
    QCOMPARE(box.icon, SessionMessage::Icon::Error);
    QCOMPARE(box.informativeText, QStringLiteral("no such device"));
    QVERIFY(!host->portOpen);
    QVERIFY(host->mainEnabled);
    QVERIFY(!session->isButtonDown(SessionKind::Read));
    QVERIFY(!session->isButtonDown(SessionKind::Write));
    QCOMPARE(session->phase(), CloneSession::Phase::Idle);
    QCOMPARE(host->sent.size(), retry ? 1 : 0); // only the first handshake
    QVERIFY(!host->timerRunning);
}

void TestCloneSession::validationFailureSendsNothing()
{
    // Two editor failures; startWrite must show them in one message, joined by newlines, and stop
    // before opening the port.
    host->failures = QStringList{"信道 3, 接收频率: \".\"", "可选功能, 发射限时: \"abc\""};
    session->startWrite();
    QCOMPARE(host->opens, 0);
    QVERIFY(host->sent.isEmpty());
    QCOMPARE(host->messages.size(), 1);
    QCOMPARE(host->messages.last().informativeText, host->failures.join('\n'));
    QVERIFY(host->mainEnabled);
    QCOMPARE(session->phase(), CloneSession::Phase::Idle);
    host->failures.clear();
    session->startWrite();
    QCOMPARE(host->sent.first(), QByteArray("PROGRAM"));
}

void TestCloneSession::openFailureReasons_data()
{
    QTest::addColumn<int>("error");
    // 1 picks English and 0 Chinese, as openFailureReasons maps it.
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("mentions");
    // The EACCES text must name the group and the command that adds the user to it.
    QTest::newRow("denied") << EACCES << 1
                            << QStringList{"uucp", "sudo usermod -aG uucp $USER", "log in again"};
    QTest::newRow("denied, zh") << EACCES << 0
                                << QStringList{"uucp", "sudo usermod -aG uucp $USER", "重新登录"};
    QTest::newRow("busy") << EBUSY << 1 << QStringList{"/dev/ttyUSB0", "another program"};
    QTest::newRow("locked") << EWOULDBLOCK << 0 << QStringList{"另一个程序"};
    QTest::newRow("missing") << ENOENT << 1 << QStringList{"no such device", "/dev/ttyS0, /dev/ttyACM0"};
    QTest::newRow("missing, zh") << ENOENT << 0 << QStringList{"没有这个设备", "/dev/ttyS0, /dev/ttyACM0"};
    QTest::newRow("no terminal") << ENOTTY << 1 << QStringList{"/dev/ttyUSB0 is not a serial port"};
    QTest::newRow("no terminal, zh") << ENOTTY << 0 << QStringList{"/dev/ttyUSB0 不是串口"};
}

void TestCloneSession::openFailureReasons()
{
    QFETCH(int, error);
    QFETCH(int, language);
    QFETCH(QStringList, mentions);
    // Error number, device, a group and other devices to suggest; each row checks that the text
    // mentions the ones that fit its error.
    const PortOpenFailure failure{error, "/dev/ttyUSB0", "uucp", {"/dev/ttyS0", "/dev/ttyACM0"}};
    const QString text = describeOpenFailure(failure, language ? Language::English : Language::Chinese);
    for (const QString &mention : mentions)
        QVERIFY2(text.contains(mention), qPrintable(text));
}

void TestCloneSession::probeFindsNoSerialPort_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<int>("error");
    // Character devices that are not terminals, and a regular file, give ENOTTY; a path that does
    // not exist gives ENOENT.
    QTest::newRow("/dev/null") << "/dev/null" << ENOTTY;
    QTest::newRow("/dev/zero") << "/dev/zero" << ENOTTY;
    // An empty device means a temporary regular file made in the test itself.
    QTest::newRow("regular file") << QString() << ENOTTY;
    QTest::newRow("missing") << "/dev/korvel-no-such-port" << ENOENT;
}

void TestCloneSession::probeFindsNoSerialPort()
{
    QFETCH(QString, device);
    QFETCH(int, error);
    QTemporaryFile file;
    if (device.isEmpty()) {
        // open() creates the file on disk, so the probe meets a real regular file; it is removed
        // when file goes out of scope.
        QVERIFY(file.open());
        device = file.fileName();
    }
    const PortOpenFailure failure = probeOpenFailure(device);
    QCOMPARE(failure.errorNumber, error);
    // The failure must name the device that was probed.
    QCOMPARE(failure.device, device);
}

KORVEL_TEST_MAIN(TestCloneSession)
#include "tst_clonesession.moc"
