// The clone session fed whatever a line can bring: chunks of any bytes and
// length, answers of a radio that may be cut short or bent, timeouts, a lost
// line and the user's answers to the timeout question, in any order. Nothing
// may crash or reach outside the images and buffers, and the session must end
// every run in a state it can leave.

#include "link/clonesession.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace korvel;

namespace {

/** A host that does nothing but remember what the session may act on next. */
class FuzzHost : public CloneHost
{
public:
    Language lang = Language::Chinese;
    QByteArray lastSent;
    bool timerRunning = false;
    bool asking = false;
    int encodes = 0;

    Language language() const override { return lang; }
    PortOpenResult reopenPort() override { return {}; }
    void closePort() override {}
    void sendBytes(const QByteArray &bytes) override
    {
        if (bytes.isEmpty() || bytes.size() > 80)
            std::abort(); // no message of the protocol is empty or longer than a write block
        lastSent = bytes;
    }
    void startTimer(int ms) override
    {
        if (ms <= 0)
            std::abort();
        timerRunning = true;
    }
    void stopTimer() override { timerRunning = false; }
    void waitMs(int) override {}
    void letEventsRun() override {}
    void setProgressCaption(const QString &) override {}
    void setProgressText(const QString &) override {}
    void setProgressRange(int, int) override {}
    void setProgressPosition(int) override {}
    void showProgress() override {}
    void closeProgress() override {}
    void setMainWindowEnabled(bool) override {}
    void setSessionButtonDown(SessionKind, bool) override {}
    void commitEdits() override {}
    void closeDialogs() override {}
    void inform(const SessionMessage &) override {}
    void askRetry(const SessionMessage &) override { asking = true; }
    QStringList validateEditors() override { return {}; }
    void encode(int modelCode) override
    {
        if (modelCode < 0 || modelCode > 2)
            std::abort();
        ++encodes;
    }
    void refreshFeatureStates() override {}
    void decode() override {}
};

/** What a radio would answer to a message, so that runs get deep into a session. */
QByteArray radioAnswer(const QByteArray &message, const std::uint8_t *memory)
{
    if (message == "PROGRAM" || message == QByteArray(1, 0x06))
        return QByteArray(1, 0x06);
    if (message == QByteArray(1, 0x02))
        return QByteArray("W3207") + QByteArray(3, '\0');
    if (message.size() >= 4 && message.at(0) == 'R') {
        const int address = (std::uint8_t(message.at(1)) << 8 | std::uint8_t(message.at(2))) & 0x3C0;
        return 'W' + message.mid(1, 3) + QByteArray(reinterpret_cast<const char *>(memory) + address, 64);
    }
    if (message.startsWith('W'))
        return QByteArray(1, 0x06);
    if (message.startsWith('E'))
        return QByteArray("F");
    return {};
}

/** Reads the input one byte at a time; zeros once it is used up. */
struct Input
{
    const std::uint8_t *data;
    std::size_t size;
    std::size_t at = 0;

    bool done() const { return at >= size; }
    std::uint8_t byte() { return at < size ? data[at++] : 0; }
    QByteArray bytes(std::size_t count)
    {
        count = std::min(count, size - std::min(at, size));
        QByteArray result(reinterpret_cast<const char *>(data + at), qsizetype(count));
        at += count;
        return result;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static std::uint8_t memory[1024];
    for (int i = 0; i < 1024; ++i)
        memory[i] = std::uint8_t(i * 7 + 3);

    Input in{data, size};
    FuzzHost host;
    ReadImage readImage;
    WriteImage writeImage = WriteImage::fromByteArray(QByteArray(WriteImage::Size, '\x5A'));
    CloneSession session(host, readImage, writeImage);
    const std::uint8_t setup = in.byte();
    host.lang = setup & 1 ? Language::English : Language::Chinese;
    if (setup & 2)
        session.startWrite();
    else
        session.startRead();

    for (int step = 0; step < 400 && !in.done(); ++step) {
        const std::uint8_t op = in.byte();
        switch (op % 8) {
        case 0: // a chunk of any bytes
        case 1:
            session.receive(in.bytes(in.byte() % 96));
            break;
        case 2: // the answer a radio gives, whole
        case 3:
            session.receive(radioAnswer(host.lastSent, memory));
            break;
        case 4: { // the radio's answer, cut at a point, with one byte changed
            QByteArray answer = radioAnswer(host.lastSent, memory);
            if (!answer.isEmpty()) {
                answer.truncate(1 + in.byte() % answer.size());
                answer[in.byte() % answer.size()] = char(in.byte());
                session.receive(answer);
            }
            break;
        }
        case 5: // the response timer runs out (it only can while it runs)
            if (host.timerRunning) {
                host.timerRunning = false;
                session.responseTimedOut();
            }
            break;
        case 6:
            session.lineLost();
            break;
        case 7: // the user answers the timeout question, or starts a session anew when idle
            if (host.asking) {
                host.asking = false;
                session.answerTimeout(op & 0x80);
            } else if (session.phase() == CloneSession::Phase::Idle) {
                if (op & 0x40)
                    session.startWrite();
                else
                    session.startRead();
            }
            break;
        }
        if (session.progressPosition() < 0 || session.progressPosition() > CloneSession::WriteProgressMaximum)
            std::abort();
    }
    // However it stood, a lost line and a cancel bring the session to rest.
    session.lineLost();
    if (host.asking) {
        host.asking = false;
        session.answerTimeout(false);
    }
    if (session.phase() != CloneSession::Phase::Idle)
        std::abort();
    return 0;
}
