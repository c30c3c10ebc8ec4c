#pragma once
// The clone session as the main window shows it: the progress window ProgressWindow,
// the message boxes, the session buttons, the main window disabled while a
// session runs and the settings dialogs closed when it starts.

#include "link/clonedriver.h"

#include <functional>

class QWidget;

namespace korvel::ui {

class ProgressWindow;

/** The window side of the clone sessions. */
class CloneWindowHost : public CloneDriver
{
    Q_OBJECT
public:
    /**
     * A host for `mainWindow` with its port and progress window; setButtonDown
     * shows a session's toolbar button pressed or released.
     */
    CloneWindowHost(CloneContext context, SerialPort &comm, ProgressWindow *progress, QWidget *mainWindow,
                    std::function<void(SessionKind, bool)> setButtonDown);

    /** Replaces the default commit of edits in progress (moving the focus on) by the window's own. */
    void setCommitEdits(std::function<void()> commit) { m_commitEdits = std::move(commit); }

    /** The progress window. */
    ProgressWindow *progressWindow() const { return m_progress; }

    void setProgressCaption(const QString &caption) override;
    void setProgressText(const QString &text) override;
    void setProgressRange(int minimum, int maximum) override;
    void setProgressPosition(int position) override;
    void showProgress() override;
    void closeProgress() override;
    void setMainWindowEnabled(bool enabled) override;
    void setSessionButtonDown(SessionKind kind, bool down) override;
    void commitEdits() override;
    void closeDialogs() override;
    void inform(const SessionMessage &message) override;
    void askRetry(const SessionMessage &message) override;

private:
    QWidget *m_mainWindow;
    ProgressWindow *m_progress;
    std::function<void(SessionKind, bool)> m_setButtonDown;
    std::function<void()> m_commitEdits;
};

} // namespace korvel::ui
