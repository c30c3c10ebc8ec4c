#pragma once
// The clone session's host for a terminal. The port, the response timer and
// the transfer come from CloneDriver, as in the main window; what a window
// would show goes to standard error instead: progress as a one-line bar on a
// terminal and as plain lines otherwise, messages as text. Nothing asks: a
// timeout prints its text and cancels, and the caller retries if it wants.

#include "link/clonedriver.h"

#include <QString>

class QEventLoop;

namespace korvel::cli {

class TerminalHost : public CloneDriver
{
    Q_OBJECT
public:
    /** A host over the editors, port name and language that talks through comm. */
    TerminalHost(CloneContext context, SerialPort &comm, QObject *parent = nullptr);

    /** Runs one session from its start handler to its end; true when the radio confirmed it. */
    bool run(SessionKind kind);
    /** False: a read session only fills the read image and leaves the editors alone. */
    void setDecodeAfterRead(bool decode) { m_decodeAfterRead = decode; }
    /** The backup taken just before the next write, named in the words after a write that stopped. */
    void setBackupPath(const QString &path) { m_backupPath = path; }

    void setProgressCaption(const QString &caption) override;
    void setProgressText(const QString &text) override;
    void setProgressRange(int minimum, int maximum) override;
    void setProgressPosition(int position) override;
    void showProgress() override;
    void closeProgress() override;

    void setMainWindowEnabled(bool enabled) override;
    void setSessionButtonDown(SessionKind, bool) override {}
    // There are no editors in a terminal and so no edits in progress or dialogs to close.
    void commitEdits() override {}
    void closeDialogs() override {}

    void inform(const SessionMessage &message) override;
    void askRetry(const SessionMessage &message) override;
    void refreshFeatureStates() override;
    void decode() override;

private:
    void drawProgress();

    bool m_terminal = false;
    bool m_progressShown = false;
    bool m_barDrawn = false;
    int m_minimum = 0;
    int m_maximum = 0;
    int m_position = 0;
    int m_lastPrinted = -1;
    QString m_caption;

    SessionKind m_kind = SessionKind::Read;
    bool m_decodeAfterRead = true;
    QString m_backupPath;
    bool m_succeeded = false;
    bool m_ended = false;
    QEventLoop *m_loop = nullptr;
};

} // namespace korvel::cli
