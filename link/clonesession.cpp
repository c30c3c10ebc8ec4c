#include "link/clonesession.h"

#include <QStringList>

#include <algorithm>
#include <cstring>

namespace korvel {

namespace {

constexpr std::uint8_t Ack = 0x06;
constexpr std::uint8_t IdentityRequest = 0x02;
constexpr std::uint8_t AnswerMark = 'W';
constexpr std::uint8_t ReadCommand = 'R';
constexpr std::uint8_t WriteCommand = 'W';
constexpr std::uint8_t EndCommand = 'E';
constexpr std::uint8_t Finished = 'F';
constexpr int AnswerLength = 68;
constexpr int AnswerHeader = 4;
constexpr int BlockData = 16;
constexpr int ShortBlockData = 8;
constexpr int ShortBlockAddress = 0x1F8; // the one 8-byte block, at the end of the stun area
constexpr int SkippedFrom = 0x180;       // radio addresses 0x180-0x1B7 are never written
constexpr int SkippedTo = 0x1B8;
constexpr int WriteEnd = 0x340; // the block before this one is the last
constexpr int ReadEnd = 0x400;
constexpr int ReadLength = 0x40;
constexpr int EndMessageLength = 20;
constexpr int IdentityModelEnd = 5; // 'W' and the four characters of the model

std::uint8_t byteAt(const QByteArray &chunk, int i)
{
    return static_cast<std::uint8_t>(chunk.at(i));
}

} // namespace

CloneSession::CloneSession(CloneHost &host, ReadImage &readImage, const WriteImage &writeImage)
    : m_host(host), m_readImage(readImage), m_writeImage(writeImage)
{
}

// ---------------------------------------------------------------------------
// Starting and ending

void CloneSession::startWrite()
{
    if (m_phase != Phase::Idle)
        return;
    // A text that does not convert would stop the encode half-way through a
    // session, after the radio was told to expect blocks; check first and
    // send nothing when anything is wrong.
    m_host.commitEdits();
    const QStringList failures = m_host.validateEditors();
    if (!failures.isEmpty()) {
        m_host.inform(validationMessage(failures, m_host.language()));
        return;
    }
    start(SessionKind::Write);
}

void CloneSession::startRead()
{
    if (m_phase != Phase::Idle)
        return;
    start(SessionKind::Read);
}

bool CloneSession::openForSession()
{
    const PortOpenResult result = m_host.reopenPort();
    if (!result.ok) {
        m_host.inform(openFailureMessage(result.reason));
        return false;
    }
    return true;
}

void CloneSession::start(SessionKind kind)
{
    const bool write = kind == SessionKind::Write;
    if (!openForSession())
        return;

    m_host.commitEdits();
    m_host.closeDialogs();

    m_writeAddress = m_readAddress = m_blockIndex = 0;
    m_shortBlockPending = m_answerPending = false;
    m_identity.clear();
    if (write) {
        m_modelCode = 0;
        m_writeStep = 0;
    } else {
        m_readStep = 0;
    }

    // The write start opens the port a second time; a failure there must not
    // leave the main window waiting for a session that never began.
    if (write && !openForSession()) {
        endAsCancelled();
        return;
    }

    m_session = kind;
    m_host.setSessionButtonDown(kind, true);
    m_host.waitMs(StartWaitMs);
    m_phase = Phase::Running;
    transmit({'P', 'R', 'O', 'G', 'R', 'A', 'M'});

    const bool english = m_host.language() == Language::English;
    if (write) {
        m_host.setProgressCaption(english ? QStringLiteral("Write Data To Radio")
                                          : QStringLiteral("向对讲机写入数据"));
        m_host.setProgressText(english ? QStringLiteral("Writing Data To Radio...Please Waiting")
                                       : QStringLiteral("正在写频...请稍等"));
    } else {
        m_host.setProgressCaption(english ? QStringLiteral("Read Data From Radio")
                                          : QStringLiteral("从对讲机读取数据"));
        m_host.setProgressText(english ? QStringLiteral("Reading Data From Radio...Please Waiting")
                                       : QStringLiteral("正在读频...请稍等"));
    }
    m_progressPosition = 0;
    m_progressMaximum = write ? WriteProgressMaximum : ReadProgressMaximum;
    m_host.setProgressPosition(0);
    m_host.setProgressRange(0, m_progressMaximum);

    startResponseTimer();
    m_host.setMainWindowEnabled(false);
    m_host.showProgress();
}

void CloneSession::endAsCancelled()
{
    m_phase = Phase::Idle;
    m_host.closeProgress();
    m_host.closePort();
    m_session.reset();
    m_host.setSessionButtonDown(SessionKind::Read, false);
    m_host.setSessionButtonDown(SessionKind::Write, false);
    m_host.setMainWindowEnabled(true);
}

void CloneSession::endSession(bool keepProgress)
{
    if (!keepProgress)
        m_host.closeProgress();
    m_host.closePort();
    if (m_session)
        m_host.setSessionButtonDown(*m_session, false);
    m_session.reset();
}

void CloneSession::responseTimedOut()
{
    if (m_phase != Phase::Running)
        return;
    m_timerRunning = false;
    m_host.closeProgress();
    m_host.closePort();
    stopResponseTimer();
    // Chunks still queued from the closed port must not move the session on
    // while the question is open.
    m_phase = Phase::AskingTimeout;
    m_host.askRetry(timeoutMessage(m_host.language()));
}

void CloneSession::cancel()
{
    if (m_phase != Phase::Running)
        return;
    stopResponseTimer();
    endAsCancelled();
}

void CloneSession::lineLost()
{
    // Without a line no answer can come: ask at once instead of waiting for the timer.
    if (m_phase == Phase::Running)
        responseTimedOut();
}

void CloneSession::answerTimeout(bool retry)
{
    if (m_phase != Phase::AskingTimeout)
        return;
    if (!retry) {
        endAsCancelled();
        return;
    }
    m_modelCode = m_writeStep = m_readStep = m_writeAddress = m_readAddress = 0;
    m_blockIndex = m_fragmentCount = 0;
    m_shortBlockPending = m_answerPending = false;
    m_identity.clear();
    m_progressPosition = 0;
    m_host.setProgressPosition(0);
    if (!openForSession()) {
        endAsCancelled();
        return;
    }
    // The session keeps its kind: a retry starts it over from the handshake.
    m_host.waitMs(RetryWaitMs);
    m_phase = Phase::Running;
    transmit({'P', 'R', 'O', 'G', 'R', 'A', 'M'});
    startResponseTimer();
    m_host.showProgress();
}

// ---------------------------------------------------------------------------
// Received chunks

void CloneSession::receive(const QByteArray &chunk)
{
    if (m_phase != Phase::Running || chunk.isEmpty())
        return;
    // Only the chunk itself is looked at: bytes that earlier, longer chunks
    // left behind are never taken for part of this one.
    if (m_session == SessionKind::Read)
        handleReadChunk(chunk);
    else if (m_session == SessionKind::Write)
        handleWriteChunk(chunk);
}

void CloneSession::handleReadChunk(const QByteArray &chunk)
{
    const int length = int(chunk.size());
    const std::uint8_t first = byteAt(chunk, 0);
    switch (m_readStep) {
    case 0:
        if (length == 1 && first == Ack) {
            stopResponseTimer();
            transmit({IdentityRequest});
            startResponseTimer();
            m_readStep = 1;
        }
        break;
    case 1:
        if (length == 8 && first == AnswerMark) {
            stopResponseTimer();
            transmit({Ack});
            startResponseTimer();
            m_readStep = 2;
        }
        break;
    case 2:
        if (length == 1 && first == Ack) {
            m_fragmentCount = 0;
            m_readStep = 3;
            readAcknowledged();
        }
        break;
    case 3:
        if (length == 1) {
            // The radio acknowledges an answer only after it was stored; an
            // acknowledge in place of the answer must not move on to the next
            // address, which would leave a block of the image unread.
            if (first == Ack && !m_answerPending)
                readAcknowledged();
        } else if (length == AnswerLength) {
            storeReadAnswer(chunk.constData());
        } else if (length < AnswerLength) {
            gatherFragment(chunk);
        }
        break;
    case 4:
        if (first == Finished && m_blockIndex == ReadImage::Size)
            readSucceeded();
        break;
    default:
        break;
    }
}

void CloneSession::readAcknowledged()
{
    if (m_readAddress < ReadEnd) {
        readRequest();
        return;
    }
    if (m_blockIndex != ReadImage::Size)
        return; // never end a read that has not stored every block
    stopResponseTimer();
    transmit({EndCommand});
    startResponseTimer();
    m_readStep = 4;
}

void CloneSession::readRequest()
{
    stopResponseTimer();
    m_fragmentCount = 0;
    transmit({ReadCommand, std::uint8_t(m_readAddress >> 8), std::uint8_t(m_readAddress), ReadLength});
    m_answerPending = true;
    m_readAddress += ReadLength;
    m_host.letEventsRun();
    raiseProgress();
    startResponseTimer();
}

bool CloneSession::answersRequest(const char *answer) const
{
    // The answer repeats the request's header: 'W', the address asked for and
    // the length. A repeated answer (none is pending) or one for another
    // address is not the radio's memory at this place.
    const int address = m_readAddress - ReadLength;
    return m_answerPending && m_blockIndex + ReadLength <= ReadImage::Size &&
           std::uint8_t(answer[0]) == AnswerMark && std::uint8_t(answer[1]) == std::uint8_t(address >> 8) &&
           std::uint8_t(answer[2]) == std::uint8_t(address) && std::uint8_t(answer[3]) == ReadLength;
}

void CloneSession::storeReadAnswer(const char *answer)
{
    // An answer that does not match its request is neither stored nor
    // acknowledged, and the timer keeps running: it counts as missing.
    if (!answersRequest(answer))
        return;
    m_answerPending = false;
    stopResponseTimer();
    m_readImage.store(m_blockIndex, QByteArrayView(answer + AnswerHeader, 64));
    m_blockIndex += 64;
    transmit({Ack});
    startResponseTimer();
}

void CloneSession::gatherFragment(const QByteArray &chunk)
{
    if (m_fragmentCount >= AnswerLength)
        return;
    const int room = AnswerLength - m_fragmentCount;
    std::memcpy(m_fragmentBuffer.data() + m_fragmentCount, chunk.constData(),
                std::min<int>(room, int(chunk.size())));
    m_fragmentCount += int(chunk.size());
    if (m_fragmentCount != AnswerLength)
        return;
    m_fragmentCount = 0;
    const char *answer = reinterpret_cast<const char *>(m_fragmentBuffer.data());
    if (!answersRequest(answer))
        return;
    m_answerPending = false;
    m_readImage.store(m_blockIndex, QByteArrayView(m_fragmentBuffer.data() + AnswerHeader, 64));
    m_blockIndex += 64;
    transmit({Ack});
    // The timer keeps counting from the read request.
    if (!m_timerRunning)
        startResponseTimer();
}

void CloneSession::readSucceeded()
{
    m_readStep = 5;
    stopResponseTimer();
    const bool followed = m_host.nextSessionFollows(SessionKind::Read);
    if (!followed)
        m_host.setMainWindowEnabled(true);
    m_phase = Phase::Idle;
    m_host.inform(successMessage(SessionKind::Read, m_host.language()));
    m_host.refreshFeatureStates();
    endSession(followed);
    // The editors change only after the user has closed the message.
    m_host.decode();
}

void CloneSession::handleWriteChunk(const QByteArray &chunk)
{
    const std::uint8_t first = byteAt(chunk, 0);
    switch (m_writeStep) {
    case 0:
        if (first == Ack) {
            stopResponseTimer();
            raiseProgress();
            transmit({IdentityRequest});
            m_blockIndex = 0;
            startResponseTimer();
            m_writeStep = 1;
        }
        break;
    case 1:
        if (first == AnswerMark || !m_identity.isEmpty()) {
            // The identity may come in pieces: gather them until the model's
            // four characters are there; the timer keeps running meanwhile.
            m_identity += chunk;
            if (m_identity.size() < IdentityModelEnd)
                return;
            stopResponseTimer();
            raiseProgress();
            transmit({Ack});
            const QByteArray model = m_identity.mid(1, 4);
            if (model == "3207")
                m_modelCode = 1;
            else if (model == "2207")
                m_modelCode = 2;
            m_identity.clear();
            m_host.encode(m_modelCode);
            startResponseTimer();
            m_writeStep = 3;
        }
        break;
    case 3:
        if (first == Ack)
            nextBlock();
        break;
    case 4:
        if (first == Finished)
            writeSucceeded();
        break;
    default:
        break;
    }
}

void CloneSession::nextBlock()
{
    stopResponseTimer();
    if (m_writeAddress == SkippedFrom)
        m_writeAddress = SkippedTo;
    if (m_writeAddress == ShortBlockAddress)
        m_shortBlockPending = true;
    if (m_writeAddress == WriteEnd) {
        // 'E' followed by what the transmit buffer still holds of the last block.
        m_transmitBuffer[0] = EndCommand;
        transmitBuffer(EndMessageLength);
        m_writeStep = 4;
        // A radio that never says 'F' must not leave the main window disabled.
        startResponseTimer(FinishTimeoutMs);
        return;
    }
    if (!m_shortBlockPending) {
        transmit({WriteCommand, std::uint8_t(m_writeAddress >> 8), std::uint8_t(m_writeAddress), BlockData},
                 m_writeImage.bytes(BlockData * m_blockIndex, BlockData));
        m_blockIndex += 1;
        m_writeAddress += BlockData;
        m_host.letEventsRun();
    } else {
        transmit({WriteCommand, std::uint8_t(ShortBlockAddress >> 8), std::uint8_t(ShortBlockAddress & 0xFF),
                  ShortBlockData},
                 m_writeImage.bytes(writePosition(ShortBlockAddress).value_or(0), ShortBlockData));
        m_blockIndex += 1;
        m_writeAddress = ShortBlockAddress + ShortBlockData;
        m_shortBlockPending = false;
    }
    raiseProgress();
    startResponseTimer();
}

void CloneSession::writeSucceeded()
{
    stopResponseTimer();
    const bool followed = m_host.nextSessionFollows(SessionKind::Write);
    if (!followed)
        m_host.setMainWindowEnabled(true);
    m_phase = Phase::Idle;
    m_host.inform(successMessage(SessionKind::Write, m_host.language()));
    endSession(followed);
}

// ---------------------------------------------------------------------------
// Helpers

void CloneSession::startResponseTimer(int ms)
{
    m_timerRunning = true;
    m_host.startTimer(ms);
}

void CloneSession::stopResponseTimer()
{
    m_timerRunning = false;
    m_host.stopTimer();
}

void CloneSession::raiseProgress()
{
    m_progressPosition = std::min(m_progressPosition + 1, m_progressMaximum);
    m_host.setProgressPosition(m_progressPosition);
}

void CloneSession::transmit(std::initializer_list<std::uint8_t> head, const QByteArray &data)
{
    std::copy(head.begin(), head.end(), m_transmitBuffer.begin());
    std::copy(data.begin(), data.end(), m_transmitBuffer.begin() + head.size());
    transmitBuffer(int(head.size() + data.size()));
}

void CloneSession::transmitBuffer(int count)
{
    m_host.sendBytes(QByteArray(reinterpret_cast<const char *>(m_transmitBuffer.data()), count));
}

} // namespace korvel
