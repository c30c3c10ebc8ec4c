#include "terminalhost.h"

#include "console.h"
#include "link/sessionoutcome.h"

#include <QEventLoop>
#include <QTimer>

namespace korvel::cli {

namespace {

constexpr int BarWidth = 32;

} // namespace

TerminalHost::TerminalHost(CloneContext context, SerialPort &comm, QObject *parent)
    : CloneDriver(std::move(context), comm, parent), m_terminal(standardErrorIsTerminal())
{
    // The line settings and the 20 ms chunk gap the session expects, as the main window's serialPort has
    // them.
    comm.configureForClone();
    // The commands decide which reads become backups (decode turns a file, not a radio, into editors).
    setKeepBackups(false);
    setVerifyAfterWrite(false); // the commands verify on their own terms (--verify)
}

bool TerminalHost::run(SessionKind kind)
{
    m_kind = kind;
    m_succeeded = false;
    m_ended = false;
    if (kind == SessionKind::Read)
        session().startRead();
    else
        session().startWrite();
    // A session that could not begin (the port did not open, a setting does
    // not convert) has already said why and is over.
    if (session().phase() == CloneSession::Phase::Idle)
        return m_succeeded;
    QEventLoop loop;
    m_loop = &loop;
    if (!m_ended)
        loop.exec();
    m_loop = nullptr;
    return m_succeeded;
}

// ---------------------------------------------------------------------------
// Progress

void TerminalHost::setProgressCaption(const QString &caption)
{
    m_caption = caption;
}

void TerminalHost::setProgressText(const QString &)
{
    // The caption already says what is going on; one line has no room for both.
}

void TerminalHost::setProgressRange(int minimum, int maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
}

void TerminalHost::setProgressPosition(int position)
{
    m_position = position;
    if (m_progressShown)
        drawProgress();
}

void TerminalHost::showProgress()
{
    m_progressShown = true;
    m_lastPrinted = -1;
    drawProgress();
}

void TerminalHost::closeProgress()
{
    if (m_barDrawn)
        printErrorRaw(QStringLiteral("\n"));
    m_barDrawn = false;
    m_progressShown = false;
}

void TerminalHost::drawProgress()
{
    if (m_position == m_lastPrinted)
        return;
    m_lastPrinted = m_position;
    const QString count = QStringLiteral("%1/%2").arg(m_position).arg(m_maximum);
    if (!m_terminal) {
        printError(m_caption + QLatin1Char(' ') + count);
        return;
    }
    const int span = qMax(1, m_maximum - m_minimum);
    const int filled = qBound(0, (m_position - m_minimum) * BarWidth / span, BarWidth);
    const QString bar = QString(filled, QLatin1Char('#')) + QString(BarWidth - filled, QLatin1Char('-'));
    // \r returns to the start of the line and ESC [K clears what a longer line left.
    printErrorRaw(QStringLiteral("\r%1 [%2] %3\x1b[K").arg(m_caption, bar, count));
    m_barDrawn = true;
}

// ---------------------------------------------------------------------------
// The end of a session, messages

void TerminalHost::setMainWindowEnabled(bool enabled)
{
    // The main window comes back exactly when a session is over, whichever way it ended.
    if (!enabled)
        return;
    m_ended = true;
    if (m_loop)
        m_loop->quit();
}

void TerminalHost::inform(const SessionMessage &message)
{
    closeProgress();
    if (message.icon == SessionMessage::Icon::Information) {
        if (message.text == successMessage(m_kind, language()).text)
            m_succeeded = true;
        printError(message.text);
    } else {
        printError(QStringLiteral("korvel-cli: ") + message.text);
    }
    if (!message.informativeText.isEmpty())
        printError(message.informativeText);
}

void TerminalHost::askRetry(const SessionMessage &message)
{
    closeProgress();
    printError(QStringLiteral("korvel-cli: ") + message.text);
    // Then what the radio holds now and what to do about it.
    const CloneSession &s = session();
    const bool write = m_kind == SessionKind::Write;
    OutcomeFacts facts;
    facts.write = write;
    facts.blocksSent = write && s.writeStep() >= 3 ? s.blockIndex() : 0;
    facts.backup = m_backupPath;
    const SessionOutcome outcome = unfinishedOutcome(write, write ? s.writeStep() : s.readStep());
    for (const QString &line : outcomeLines(outcome, facts, language()))
        printError(line);
    // Nobody is asked: the session ends as after Cancel, once this call has returned.
    QTimer::singleShot(0, this, [this]() { session().answerTimeout(false); });
}

void TerminalHost::refreshFeatureStates()
{
    if (m_decodeAfterRead)
        CloneDriver::refreshFeatureStates();
}

void TerminalHost::decode()
{
    if (m_decodeAfterRead)
        CloneDriver::decode();
}

} // namespace korvel::cli
