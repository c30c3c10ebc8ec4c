#pragma once
// Running the project's programs from tests: korvel-cli with its exit status
// and output, and the radio simulator on a pseudo-terminal.

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>

/** What one run of korvel-cli left: exit status (-1 when it crashed or hung), standard output and error. */
struct CliRun
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;

    QString outText() const { return QString::fromUtf8(out); }
    QString errText() const { return QString::fromUtf8(err); }
};

/**
 * Runs korvel-cli with nothing on its standard input; `environment` replaces
 * the test's own, `inChild` runs in the child before the program starts.
 */
inline CliRun runCli(const QStringList &arguments, const QProcessEnvironment &environment = {},
                     const std::function<void()> &inChild = {})
{
    QProcess process;
    if (!environment.isEmpty())
        process.setProcessEnvironment(environment);
    if (inChild)
        process.setChildProcessModifier(inChild);
    process.start(QStringLiteral(KORVEL_CLI_PATH), arguments);
    process.closeWriteChannel();
    CliRun run;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

/** A file's bytes; empty when it cannot be read. */
inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/** Writes a test fixture file. */
inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

/** The radio simulator on a pseudo-terminal, playing a radio whose memory is an image file. */
class RadioSim
{
public:
    ~RadioSim() { stop(); }

    /** Starts it on imagePath with extra options; the device to use as the port is device(). */
    bool start(const QString &imagePath, const QStringList &extra = {})
    {
        m_process.start(QStringLiteral(KORVEL_RADIOSIM_PATH),
                        QStringList{QStringLiteral("--image"), imagePath, QStringLiteral("--no-pace")} +
                            extra);
        if (!m_process.waitForStarted(10000))
            return false;
        while (!m_process.canReadLine())
            if (!m_process.waitForReadyRead(10000))
                return false;
        m_device = QString::fromLocal8Bit(m_process.readLine()).trimmed();
        return !m_device.isEmpty();
    }
    QString device() const { return m_device; }

    /** Ends it; it saves its memory to the image file on the way out. Returns its log. */
    QString stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return {};
        m_process.terminate();
        if (!m_process.waitForFinished(10000)) {
            m_process.kill();
            m_process.waitForFinished();
        }
        return QString::fromUtf8(m_process.readAllStandardError());
    }

private:
    QProcess m_process;
    QString m_device;
};
