#include "link/clonedriver.h"

#include "editors/optionalfeatures.h"
#include "files/backupstore.h"
#include "image/imagecheck.h"
#include "image/transfer.h"
#include "link/portfailure.h"

#include <QCoreApplication>
#include <QThread>

namespace korvel {

CloneDriver::CloneDriver(CloneContext context, SerialPort &comm, QObject *parent)
    : QObject(parent), m_context(std::move(context)), m_comm(comm),
      m_session(*this, m_readImage, m_writeImage)
{
    connect(&m_comm, &SerialPort::dataReceived, this,
            [this](const QByteArray &chunk) { m_session.receive(chunk); });
    connect(&m_comm, &SerialPort::lineLost, this, [this] { m_session.lineLost(); });
    m_timer.setObjectName(QStringLiteral("Tim1"));
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this]() { m_session.responseTimedOut(); });
}

CloneDriver::~CloneDriver() = default;

Language CloneDriver::language() const
{
    return m_context.language();
}

PortOpenResult CloneDriver::reopenPort()
{
    m_comm.setPortName(m_context.portName);
    m_comm.close();
    const SerialResult result = m_comm.open();
    if (result)
        return {};
    const QString device = systemPortName(m_context.portName);
    return {false, describeOpenFailure(probeOpenFailure(device), language())};
}

void CloneDriver::closePort()
{
    m_comm.close();
}

void CloneDriver::sendBytes(const QByteArray &bytes)
{
    m_comm.send(bytes);
}

void CloneDriver::startTimer(int ms)
{
    m_timer.start(ms);
}

void CloneDriver::stopTimer()
{
    m_timer.stop();
}

void CloneDriver::waitMs(int ms)
{
    // The handshake must not go out early; nothing else may run meanwhile.
    QThread::msleep(ulong(ms));
}

void CloneDriver::letEventsRun()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QStringList CloneDriver::validateEditors()
{
    // A restored image is sent as it is; the editors play no part in it.
    if (m_fixedWriteImage)
        return {};
    QStringList lines;
    for (const TransferFailure &failure : validateForWrite(m_context.editors, language()))
        lines << describeFailure(failure, language());
    return lines;
}

void CloneDriver::encode(int modelCode)
{
    if (m_fixedWriteImage) {
        m_writeImage = *m_fixedWriteImage;
        return;
    }
    // The editors were validated before the port was opened, so nothing fails here.
    encodeImage(m_context.editors, m_readImage, modelCode, m_writeImage, language());
}

void CloneDriver::startWrite()
{
    if (m_session.phase() != CloneSession::Phase::Idle)
        return;
    // A restore that did not get through must not make this write send its backup instead of the editors.
    m_fixedWriteImage.reset();
    m_restoringBackup.clear();
    if (m_radioRead && m_readPort == m_context.portName) {
        m_session.startWrite();
        return;
    }
    // Check the editors before the radio is touched at all, also before the read.
    commitEdits();
    const QStringList failures = validateEditors();
    if (!failures.isEmpty()) {
        inform(validationMessage(failures, language()));
        return;
    }
    m_readBeforeWrite = true;
    m_session.startRead();
    if (m_session.phase() == CloneSession::Phase::Idle)
        m_readBeforeWrite = false; // the port did not open; the session has said so
}

void CloneDriver::startRestore(const ReadImage &backup, const QString &backupPath)
{
    if (m_session.phase() != CloneSession::Phase::Idle)
        return;
    m_fixedWriteImage = WriteImage::sentFrom(backup);
    m_restoringBackup = backupPath;
    m_readBeforeWrite = true;
    m_session.startRead();
    if (m_session.phase() == CloneSession::Phase::Idle) {
        m_readBeforeWrite = false;
        m_fixedWriteImage.reset();
        m_restoringBackup.clear();
    }
}

bool CloneDriver::holdWriteSuccess(const SessionMessage &message)
{
    // The session tells its success before it winds up: a write still shows as under way.
    const bool writeSuccess = m_session.phase() == CloneSession::Phase::Idle &&
                              m_session.session() == SessionKind::Write &&
                              message.icon == SessionMessage::Icon::Information;
    if (!writeSuccess)
        return false;
    m_fixedWriteImage.reset();
    if (!m_verifyAfterWrite) {
        // A restore says which backup the radio now holds, and that the editors did not change.
        if (m_restoringBackup.isEmpty())
            return false;
        SessionMessage restored = message;
        restored.informativeText = restoredText();
        m_restoringBackup.clear();
        inform(restored);
        return true;
    }
    m_writtenMessage = message;
    m_verifying = true;
    QTimer::singleShot(0, this, [this]() {
        m_session.startRead();
        if (m_session.phase() == CloneSession::Phase::Idle) {
            endFollowingSession();
            finishVerify(std::nullopt); // the port did not open again; the session has said why
        }
    });
    return true;
}

void CloneDriver::finishVerify(std::optional<QList<ImageDifference>> differences)
{
    m_verifying = false;
    SessionMessage message = m_writtenMessage;
    const Language lang = language();
    const QString restored = restoredText();
    m_restoringBackup.clear();
    if (!differences) {
        message.informativeText = outcomeText(SessionOutcome::VerifyIncomplete, {}, lang);
    } else if (differences->isEmpty()) {
        message.informativeText = outcomeText(SessionOutcome::Verified, {}, lang);
    } else {
        OutcomeFacts facts;
        facts.differences = differingSettings(*differences, lang);
        informOutcome(SessionOutcome::VerifyDiffers, facts);
        return;
    }
    if (!restored.isEmpty())
        message.informativeText = restored + QLatin1Char('\n') + message.informativeText;
    inform(message);
}

QString CloneDriver::restoredText() const
{
    if (m_restoringBackup.isEmpty())
        return {};
    OutcomeFacts facts;
    facts.backup = m_restoringBackup;
    return outcomeText(SessionOutcome::Restored, facts, language());
}

void CloneDriver::cancelByUser()
{
    if (m_session.phase() != CloneSession::Phase::Running || !m_session.session())
        return;
    const bool write = *m_session.session() == SessionKind::Write;
    const bool readFirst = m_readBeforeWrite;
    const bool verify = m_verifying;
    OutcomeFacts facts;
    facts.write = write;
    facts.blocksSent = write && m_session.writeStep() >= 3 ? m_session.blockIndex() : 0;
    facts.endSent = write && m_session.writeStep() == 4;
    facts.backup = write ? m_lastBackup : QString();
    m_readBeforeWrite = false;
    m_verifying = false;
    m_fixedWriteImage.reset();
    m_restoringBackup.clear();
    m_session.cancel();
    // Told once the window that was closed has gone.
    QTimer::singleShot(0, this, [this, facts, readFirst, verify]() {
        if (verify) {
            SessionMessage message = m_writtenMessage;
            message.informativeText = outcomeText(SessionOutcome::VerifyIncomplete, {}, language());
            inform(message);
            return;
        }
        informOutcome(SessionOutcome::Cancelled, readFirst ? OutcomeFacts{} : facts);
    });
}

void CloneDriver::refreshFeatureStates()
{
    if (m_readBeforeWrite || m_verifying)
        return;
    korvel::refreshFeatureStates(m_context.editors.features(language()), language());
    emit editorsChanged();
}

void CloneDriver::decode()
{
    if (m_verifying) {
        // The read-back of a write: compared with what was sent, neither kept nor shown in the editors.
        finishVerify(compareWritten(m_writeImage, m_readImage));
        return;
    }
    // Every image read is kept; a read before a write must be kept before anything is sent.
    BackupResult backup{true, QString(), QString()};
    if (m_keepBackups)
        backup = BackupStore().save(m_readImage);
    m_lastBackup = backup.path;
    m_radioRead = true;
    m_readPort = m_context.portName;
    if (m_readBeforeWrite) {
        m_readBeforeWrite = false;
        if (!backup.ok) {
            endFollowingSession();
            OutcomeFacts facts;
            facts.reason = backup.message;
            informOutcome(SessionOutcome::BackupFailed, facts);
            return;
        }
        seedWriteImageFromRead();
        // The write starts once the read session has wound up completely.
        QTimer::singleShot(0, this, [this]() {
            m_session.startWrite();
            if (m_session.phase() == CloneSession::Phase::Idle)
                endFollowingSession(); // the port did not open again; the session has said why
        });
        return;
    }
    if (!backup.ok) {
        OutcomeFacts facts;
        facts.reason = backup.message;
        informOutcome(SessionOutcome::BackupFailed, facts);
    }
    decodeImage(m_readImage, m_context.editors, language());
    // The session refreshes the enable states before the editors are filled;
    // refresh them again so they follow the values just read (a VOX switched
    // on by the read must not leave its gain and delay disabled).
    korvel::refreshFeatureStates(m_context.editors.features(language()), language());
    emit editorsChanged();
    emit readDecoded();
}

bool CloneDriver::nextSessionFollows(SessionKind kind) const
{
    return kind == SessionKind::Read ? m_readBeforeWrite : m_verifyAfterWrite;
}

void CloneDriver::endFollowingSession()
{
    // The session that ended kept the progress window up for the one that was to follow.
    closeProgress();
    setMainWindowEnabled(true);
}

void CloneDriver::informOutcome(SessionOutcome outcome, const OutcomeFacts &facts)
{
    const bool english = language() == Language::English;
    SessionMessage message;
    message.icon = isFailure(outcome) ? SessionMessage::Icon::Error : SessionMessage::Icon::Information;
    message.captioned = !english;
    message.caption = isFailure(outcome) ? QStringLiteral("错误") : QStringLiteral("提示");
    message.text = outcomeText(outcome, facts, language());
    inform(message);
}

void CloneDriver::informUnfinished(SessionKind kind)
{
    const bool write = kind == SessionKind::Write;
    OutcomeFacts facts;
    facts.write = write;
    facts.blocksSent = write && m_session.writeStep() >= 3 ? m_session.blockIndex() : 0;
    facts.backup = write ? m_lastBackup : QString();
    informOutcome(unfinishedOutcome(write, write ? m_session.writeStep() : m_session.readStep()), facts);
}

} // namespace korvel
