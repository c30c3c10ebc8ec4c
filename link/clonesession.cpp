#include "link/clonesession.h"

#include <QStringList>

#include <algorithm>
#include <cerrno>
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
constexpr int EndMessageLength = 20;

std::uint8_t byteAt(const QByteArray &chunk, int i)
{
    return static_cast<std::uint8_t>(chunk.at(i));
}

bool isEnglish(const CloneHost &host)
{
    return host.language() == Language::English;
}

} // namespace

CloneSession::CloneSession(CloneHost &host, ReadImage &readImage, const WriteImage &writeImage)
    : m_host(host), m_readImage(readImage), m_writeImage(writeImage)
{
}

bool CloneSession::isButtonDown(SessionKind kind) const
{
    return kind == SessionKind::Write ? m_button6Down : m_button7Down;
}

void CloneSession::setButtonDown(SessionKind kind, bool down)
{
    (kind == SessionKind::Write ? m_button6Down : m_button7Down) = down;
    m_host.setSessionButtonDown(kind, down);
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
        m_host.inform(validationMessage(failures));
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
        PortOpen = 0;
        m_host.inform(openFailureMessage(result.reason));
        return false;
    }
    PortOpen = 1;
    return true;
}

void CloneSession::start(SessionKind kind)
{
    const bool write = kind == SessionKind::Write;
    if (!openForSession())
        return;
    WriteActive = write ? 1 : 0;
    ReadActive = write ? 0 : 1;

    m_host.commitEdits();
    m_host.closeDialogs();

    WriteHigh = WriteLow = ReadHigh = ReadLow = BlockIndex = 0;
    if (write) {
        ModelCode = 0;
        WriteStep = 0;
    } else {
        ReadStep = 0;
    }

    // The write start opens the port a second time; a failure there must not
    // leave the main window waiting for a session that never began.
    if (write && !openForSession()) {
        endAsCancelled();
        return;
    }

    setButtonDown(kind, true);
    m_host.waitMs(StartWaitMs);
    m_phase = Phase::Running;
    transmit({'P', 'R', 'O', 'G', 'R', 'A', 'M'});

    const bool english = isEnglish(m_host);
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
    setButtonDown(SessionKind::Read, false);
    setButtonDown(SessionKind::Write, false);
    m_host.setMainWindowEnabled(true);
}

void CloneSession::responseTimedOut()
{
    if (m_phase != Phase::Running)
        return;
    m_timerRunning = false;
    m_host.closeProgress();
    m_host.closePort();
    stopResponseTimer();
    PortOpen = 0;
    // Chunks still queued from the closed port must not move the session on
    // while the question is open.
    m_phase = Phase::AskingTimeout;
    m_host.askRetry(timeoutMessage());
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
    ModelCode = WriteStep = ReadStep = WriteHigh = WriteLow = ReadHigh = ReadLow = 0;
    BlockIndex = FragmentCount = 0;
    PortOpen = 1;
    m_progressPosition = 0;
    m_host.setProgressPosition(0);
    if (!openForSession()) {
        endAsCancelled();
        return;
    }
    if (m_button7Down)
        ReadActive = 1;
    else
        WriteActive = 1;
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
    if (ReadActive == 1)
        handleReadChunk(chunk);
    if (WriteActive == 1 && m_phase == Phase::Running)
        handleWriteChunk(chunk);
}

void CloneSession::handleReadChunk(const QByteArray &chunk)
{
    const int length = int(chunk.size());
    const std::uint8_t first = byteAt(chunk, 0);
    switch (ReadStep) {
    case 0:
        if (length == 1 && first == Ack) {
            stopResponseTimer();
            transmit({IdentityRequest});
            startResponseTimer();
            ReadStep = 1;
        }
        break;
    case 1:
        if (length == 8 && first == AnswerMark) {
            stopResponseTimer();
            transmit({Ack});
            startResponseTimer();
            ReadStep = 2;
        }
        break;
    case 2:
        if (length == 1 && first == Ack) {
            FragmentCount = 0;
            ReadStep = 3;
            readAcknowledged();
        }
        break;
    case 3:
        if (length == 1) {
            if (first == Ack)
                readAcknowledged();
        } else if (length == AnswerLength) {
            if (first == AnswerMark)
                storeReadAnswer(chunk.constData());
        } else if (length < AnswerLength) {
            gatherFragment(chunk);
        }
        break;
    case 4:
        if (first == Finished)
            readSucceeded();
        break;
    default:
        break;
    }
}

void CloneSession::readAcknowledged()
{
    if (ReadHigh < 4) {
        readRequest();
        return;
    }
    stopResponseTimer();
    transmit({EndCommand});
    startResponseTimer();
    ReadStep = 4;
}

void CloneSession::readRequest()
{
    stopResponseTimer();
    FragmentCount = 0;
    transmit({ReadCommand, std::uint8_t(ReadHigh), std::uint8_t(ReadLow), 0x40});
    if (ReadLow == 0xC0) {
        ReadLow = 0;
        ReadHigh += 1;
    } else {
        ReadLow += 0x40;
    }
    m_host.letEventsRun();
    raiseProgress();
    startResponseTimer();
}

void CloneSession::storeReadAnswer(const char *answer)
{
    // A radio that repeats an answer would run past the image: such an answer
    // is neither stored nor acknowledged, and the timer keeps running.
    if (BlockIndex + 64 > ReadImage::Size)
        return;
    stopResponseTimer();
    m_readImage.store(BlockIndex, QByteArrayView(answer + AnswerHeader, 64));
    BlockIndex += 64;
    transmit({Ack});
    startResponseTimer();
}

void CloneSession::gatherFragment(const QByteArray &chunk)
{
    if (FragmentCount >= AnswerLength)
        return;
    const int room = AnswerLength - FragmentCount;
    std::memcpy(m_fragmentBuffer.data() + FragmentCount, chunk.constData(),
                std::min<int>(room, int(chunk.size())));
    FragmentCount += int(chunk.size());
    if (FragmentCount != AnswerLength)
        return;
    FragmentCount = 0;
    if (BlockIndex + 64 > ReadImage::Size)
        return;
    m_readImage.store(BlockIndex, QByteArrayView(m_fragmentBuffer.data() + AnswerHeader, 64));
    BlockIndex += 64;
    transmit({Ack});
    // The timer keeps counting from the read request.
    if (!m_timerRunning)
        startResponseTimer();
}

void CloneSession::readSucceeded()
{
    ReadStep = 5;
    stopResponseTimer();
    m_host.setMainWindowEnabled(true);
    PortOpen = 0;
    m_phase = Phase::Idle;
    m_host.inform(successMessage(SessionKind::Read));
    m_host.refreshFeatureStates();
    m_host.closeProgress();
    m_host.closePort();
    setButtonDown(SessionKind::Read, false);
    // The editors change only after the user has closed the message.
    m_host.decode();
}

void CloneSession::handleWriteChunk(const QByteArray &chunk)
{
    const std::uint8_t first = byteAt(chunk, 0);
    switch (WriteStep) {
    case 0:
        if (first == Ack) {
            stopResponseTimer();
            raiseProgress();
            transmit({IdentityRequest});
            BlockIndex = 0;
            startResponseTimer();
            WriteStep = 1;
        }
        break;
    case 1:
        if (first == AnswerMark) {
            stopResponseTimer();
            raiseProgress();
            transmit({Ack});
            // An identity too short to carry a model leaves the model code as it is.
            if (chunk.size() >= 5) {
                const QByteArray model = chunk.mid(1, 4);
                if (model == "3207")
                    ModelCode = 1;
                else if (model == "2207")
                    ModelCode = 2;
            }
            m_host.encode(ModelCode);
            startResponseTimer();
            WriteStep = 3;
        }
        break;
    case 3:
        if (first == Ack && m_button6Down)
            nextBlock();
        break;
    case 4:
        if (first == Finished && m_button6Down)
            writeSucceeded();
        break;
    default:
        break;
    }
}

void CloneSession::nextBlock()
{
    stopResponseTimer();
    if (WriteHigh == 1 && WriteLow == 0x80)
        WriteLow = 0xB8; // radio addresses 0x180-0x1B7 are never written
    if (WriteHigh == 1 && WriteLow == 0xF8)
        ShortBlockPending = 1;
    if (WriteHigh == 3 && WriteLow == 0x40) {
        // 'E' followed by what the transmit buffer still holds of the last block.
        m_transmitBuffer[0] = EndCommand;
        transmitBuffer(EndMessageLength);
        WriteStep = 4;
        // A radio that never says 'F' must not leave the main window disabled.
        startResponseTimer(FinishTimeoutMs);
        return;
    }
    if (ShortBlockPending == 0) {
        transmit({WriteCommand, std::uint8_t(WriteHigh), std::uint8_t(WriteLow), BlockData},
                 m_writeImage.bytes(BlockData * BlockIndex, BlockData));
        BlockIndex += 1;
        WriteLow += 0x10;
        if (WriteLow == 0x100) {
            WriteLow = 0;
            WriteHigh += 1;
        }
        m_host.letEventsRun();
    } else {
        transmit({WriteCommand, std::uint8_t(ShortBlockAddress >> 8), std::uint8_t(ShortBlockAddress & 0xFF),
                  ShortBlockData},
                 m_writeImage.bytes(writePosition(ShortBlockAddress).value_or(0), ShortBlockData));
        BlockIndex += 1;
        WriteHigh = 2;
        WriteLow = 0;
        ShortBlockPending = 0;
    }
    raiseProgress();
    startResponseTimer();
}

void CloneSession::writeSucceeded()
{
    stopResponseTimer();
    m_host.setMainWindowEnabled(true);
    PortOpen = 0;
    m_phase = Phase::Idle;
    m_host.inform(successMessage(SessionKind::Write));
    m_host.closeProgress();
    m_host.closePort();
    setButtonDown(SessionKind::Write, false);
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

// ---------------------------------------------------------------------------
// Messages

SessionMessage CloneSession::timeoutMessage() const
{
    if (isEnglish(m_host))
        return {SessionMessage::Icon::Error,
                false,
                QString(),
                QStringLiteral("Please check the connection and the port setting"),
                QString(),
                SessionMessage::Buttons::RetryCancel};
    return {SessionMessage::Icon::Error,
            true,
            QStringLiteral("错误"),
            QStringLiteral("请检查所有连线和端口设置"),
            QString(),
            SessionMessage::Buttons::RetryCancel};
}

SessionMessage CloneSession::successMessage(SessionKind kind) const
{
    const bool read = kind == SessionKind::Read;
    if (isEnglish(m_host))
        return {SessionMessage::Icon::Information, false, QString(),
                read ? QStringLiteral("Read Succeed!") : QStringLiteral("Write Succeed!"), QString()};
    return {SessionMessage::Icon::Information, true, QStringLiteral("提示"),
            read ? QStringLiteral("读取成功！") : QStringLiteral("写入成功！"), QString()};
}

SessionMessage CloneSession::openFailureMessage(const QString &reason)
{
    // This box is Chinese in both languages.
    return {SessionMessage::Icon::Error, true, QStringLiteral("错误"), QStringLiteral("打开串口失败"),
            reason};
}

SessionMessage CloneSession::validationMessage(const QStringList &failures) const
{
    const QString list = failures.join(QLatin1Char('\n'));
    if (isEnglish(m_host))
        return {SessionMessage::Icon::Error, false, QString(),
                QStringLiteral("Some settings are not valid. Nothing was written to the radio."), list};
    return {SessionMessage::Icon::Error, true, QStringLiteral("错误"),
            QStringLiteral("以下设置有误，没有向对讲机写入任何数据。"), list};
}

QString describeOpenFailure(const PortOpenFailure &failure, Language language)
{
    const bool english = language == Language::English;
    const QString device = failure.device;
    switch (failure.errorNumber) {
    case EACCES:
    case EPERM: {
        const QString group = failure.group.isEmpty() ? QStringLiteral("dialout") : failure.group;
        const QString command = QStringLiteral("sudo usermod -aG %1 $USER").arg(group);
        if (english)
            return QStringLiteral(
                       "Permission denied on %1. The port belongs to the group \"%2\"; add your user "
                       "to it with\n    %3\nthen log out and log in again for the change to take "
                       "effect.")
                .arg(device, group, command);
        return QStringLiteral(
                   "没有打开 %1 的权限。该端口属于用户组“%2”，请用以下命令把当前用户加入该组：\n    %3\n"
                   "然后注销并重新登录，设置才会生效。")
            .arg(device, group, command);
    }
    case EBUSY:
    case EWOULDBLOCK:
        if (english)
            return QStringLiteral("%1 is in use by another program. Close that program and try again.")
                .arg(device);
        return QStringLiteral("%1 正被另一个程序占用。请关闭那个程序后再试。").arg(device);
    case ENOENT:
    case ENODEV:
    case ENXIO: {
        const QString ports = failure.ports.join(QStringLiteral(", "));
        if (english)
            return failure.ports.isEmpty()
                       ? QStringLiteral(
                             "There is no such device: %1. No serial ports were found on this computer.")
                             .arg(device)
                       : QStringLiteral(
                             "There is no such device: %1. The serial ports on this computer are: %2.")
                             .arg(device, ports);
        return failure.ports.isEmpty()
                   ? QStringLiteral("没有这个设备：%1。这台电脑上没有找到串口。").arg(device)
                   : QStringLiteral("没有这个设备：%1。这台电脑上的串口有：%2。").arg(device, ports);
    }
    default: {
        const QString why = QString::fromLocal8Bit(std::strerror(failure.errorNumber));
        if (english)
            return QStringLiteral("%1 cannot be opened: %2.").arg(device, why);
        return QStringLiteral("无法打开 %1：%2。").arg(device, why);
    }
    }
}

} // namespace korvel
