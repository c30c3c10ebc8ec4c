#include "link/clonedriver.h"

#include "editors/optionalfeatures.h"
#include "image/transfer.h"
#include "link/portfailure.h"

#include <QCoreApplication>
#include <QThread>

namespace korvel {

CloneDriver::CloneDriver(CloneContext context, SerialPort &comm, QObject *parent)
    : QObject(parent), m_context(std::move(context)), m_comm(comm), m_session(*this, m_readImage, m_writeImage)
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
    QStringList lines;
    for (const TransferFailure &failure : validateForWrite(m_context.editors, language()))
        lines << describeFailure(failure, language());
    return lines;
}

void CloneDriver::encode(int modelCode)
{
    // The editors were validated before the port was opened, so nothing fails here.
    encodeImage(m_context.editors, m_readImage, modelCode, m_writeImage, language());
}

void CloneDriver::refreshFeatureStates()
{
    korvel::refreshFeatureStates(m_context.editors.features(language()), language());
    emit editorsChanged();
}

void CloneDriver::decode()
{
    decodeImage(m_readImage, m_context.editors, language());
    // The session refreshes the enable states before the editors are filled;
    // refresh them again so they follow the values just read (a VOX switched
    // on by the read must not leave its gain and delay disabled).
    korvel::refreshFeatureStates(m_context.editors.features(language()), language());
    emit editorsChanged();
    emit readDecoded();
}

} // namespace korvel
