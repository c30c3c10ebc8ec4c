#include "link/clonedriver.h"

#include "editors/optionalfeatures.h"
#include "image/transfer.h"
#include "link/portlist.h"

#include <QCoreApplication>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace korvel {

CloneDriver::CloneDriver(AppState &state, SerialPort &comm, QObject *parent)
    : QObject(parent), m_state(state), m_comm(comm), m_commAlive(&comm),
      m_session(*this, m_readImage, m_writeImage)
{
    m_comm.OnReceiveData = [this](SerialPort *, const char *Buffer, quint16 BufferLength) {
        m_session.receive(QByteArray(Buffer, BufferLength));
    };
    m_comm.OnRequestHangup = [this](SerialPort *) { m_session.lineLost(); };
    m_timer.setObjectName(QStringLiteral("Tim1"));
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this]() { m_session.responseTimedOut(); });
}

CloneDriver::~CloneDriver()
{
    if (m_commAlive) {
        m_comm.OnReceiveData = nullptr;
        m_comm.OnRequestHangup = nullptr;
    }
}

Language CloneDriver::language() const
{
    return m_state.language();
}

PortOpenResult CloneDriver::reopenPort()
{
    m_comm.setCommName(m_state.PortName);
    m_comm.CloseComm();
    const CommResult result = m_comm.TryOpenComm();
    if (result)
        return {};
    const QString device = SerialPort::devicePath(m_state.PortName);
    return {false, describeOpenFailure(probeOpenFailure(device), language())};
}

void CloneDriver::closePort()
{
    m_comm.CloseComm();
}

void CloneDriver::sendBytes(const QByteArray &bytes)
{
    m_comm.SendData(bytes);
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
    for (const TransferFailure &failure : validateForWrite(m_state.editors, language()))
        lines << describeFailure(failure, language());
    return lines;
}

void CloneDriver::encode(int modelCode)
{
    // The editors were validated before the port was opened, so nothing fails here.
    encodeImage(m_state.editors, m_readImage, modelCode, m_writeImage, language());
}

void CloneDriver::refreshFeatureStates()
{
    korvel::refreshFeatureStates(m_state.editors.features(language()), language());
    emit editorsChanged();
}

void CloneDriver::decode()
{
    decodeImage(m_readImage, m_state.editors, language());
    // The session refreshes the enable states before the editors are filled;
    // refresh them again so they follow the values just read (a VOX switched
    // on by the read must not leave its gain and delay disabled).
    korvel::refreshFeatureStates(m_state.editors.features(language()), language());
    emit editorsChanged();
    emit readDecoded();
}

PortOpenFailure probeOpenFailure(const QString &device)
{
    PortOpenFailure failure;
    failure.device = device;
    failure.ports = listSerialPorts().value_or(QStringList());
    const QByteArray path = device.toLocal8Bit();
    struct stat info
    {
    };
    if (::stat(path.constData(), &info) == 0) {
        if (const group *g = ::getgrgid(info.st_gid))
            failure.group = QString::fromLocal8Bit(g->gr_name);
    }
    const int fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        failure.errorNumber = errno;
        return failure;
    }
    // It opens now: another program holds its lock, or the open raced with it.
    failure.errorNumber = ::flock(fd, LOCK_EX | LOCK_NB) != 0 ? EBUSY : EIO;
    ::close(fd);
    return failure;
}

} // namespace korvel
