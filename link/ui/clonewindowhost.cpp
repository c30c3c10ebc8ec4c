#include "link/ui/clonewindowhost.h"

#include "common/ui/messagebox.h"
#include "link/ui/progresswindow.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>

namespace korvel::ui {

namespace {

// The settings dialogs a session closes, in the order it closes them.
const char *const SettingsDialogs[] = {"TForm7", "TForm4", "TForm5"};

QMessageBox::StandardButton show(QWidget *parent, const SessionMessage &message)
{
    const QMessageBox::Icon icon =
        message.icon == SessionMessage::Icon::Error ? QMessageBox::Critical : QMessageBox::Information;
    const QMessageBox::StandardButtons buttons = message.buttons == SessionMessage::Buttons::RetryCancel
                                                     ? QMessageBox::Retry | QMessageBox::Cancel
                                                     : QMessageBox::Ok;
    if (message.captioned)
        return messageBox(parent, icon, message.caption, message.text, buttons, message.informativeText);
    return messageDialog(parent, icon, message.text, buttons, message.informativeText);
}

QList<QWidget *> visibleSettingsDialogs()
{
    QList<QWidget *> found;
    for (const char *name : SettingsDialogs)
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String(name) && w->isVisible())
                found << w;
    return found;
}

/** Moves the keyboard focus of a window to its next control, which commits an edit in progress. */
void focusNext(QWidget *window)
{
    if (window == nullptr)
        return;
    if (QWidget *focus = window->focusWidget())
        if (QWidget *next = focus->nextInFocusChain(); next != nullptr && next != focus)
            next->setFocus(Qt::TabFocusReason);
}

} // namespace

CloneWindowHost::CloneWindowHost(CloneContext context, SerialPort &comm, ProgressWindow *progress,
                                 QWidget *mainWindow, std::function<void(SessionKind, bool)> setButtonDown)
    : CloneDriver(std::move(context), comm, mainWindow), m_mainWindow(mainWindow), m_progress(progress),
      m_setButtonDown(std::move(setButtonDown))
{
    connect(progress, &ProgressWindow::closedByUser, this, &CloneDriver::cancelByUser);
}

void CloneWindowHost::setProgressCaption(const QString &caption)
{
    // The reads before and after a write belong to the write: the window keeps its caption.
    const bool english = language() == Language::English;
    if (readingBeforeWrite() || verifying())
        m_progress->setWindowTitle(english ? QStringLiteral("Write Data To Radio")
                                           : QStringLiteral("向对讲机写入数据"));
    else
        m_progress->setWindowTitle(caption);
}

void CloneWindowHost::setProgressText(const QString &text)
{
    const bool english = language() == Language::English;
    if (readingBeforeWrite())
        m_progress->statusText->setText(english
                                            ? QStringLiteral("Reading the radio before writing...Please wait")
                                            : QStringLiteral("写频前先读取对讲机...请稍等"));
    else if (verifying())
        m_progress->statusText->setText(english ? QStringLiteral("Reading back to verify...Please wait")
                                                : QStringLiteral("正在读回校验...请稍等"));
    else
        m_progress->statusText->setText(text);
}

void CloneWindowHost::setProgressRange(int minimum, int maximum)
{
    m_progress->progressBar->setRange(minimum, maximum);
}

void CloneWindowHost::setProgressPosition(int position)
{
    m_progress->progressBar->setValue(position);
}

void CloneWindowHost::showProgress()
{
    m_progress->show();
}

void CloneWindowHost::closeProgress()
{
    m_progress->closeByProgram();
}

void CloneWindowHost::setMainWindowEnabled(bool enabled)
{
    if (m_mainWindow != nullptr)
        m_mainWindow->setEnabled(enabled);
}

void CloneWindowHost::setSessionButtonDown(SessionKind kind, bool down)
{
    // The read before a write and the read-back after it show the write button pressed.
    if (kind == SessionKind::Read && (readingBeforeWrite() || verifying()))
        kind = SessionKind::Write;
    if (m_setButtonDown)
        m_setButtonDown(kind, down);
}

void CloneWindowHost::commitEdits()
{
    if (m_commitEdits) {
        m_commitEdits();
        return;
    }
    focusNext(m_mainWindow);
    for (QWidget *dialog : visibleSettingsDialogs())
        focusNext(dialog);
}

void CloneWindowHost::closeDialogs()
{
    for (QWidget *dialog : visibleSettingsDialogs())
        dialog->close();
}

void CloneWindowHost::inform(const SessionMessage &message)
{
    // The reads before and after a write are its phases: their success is no news of their own.
    if ((readingBeforeWrite() || verifying()) && message.icon == SessionMessage::Icon::Information)
        return;
    if (holdWriteSuccess(message))
        return;
    show(m_mainWindow, message);
}

void CloneWindowHost::askRetry(const SessionMessage &message)
{
    // Asked from the event loop rather than inside the timer's handler, so
    // the session has finished its step before the answer comes back.
    QMetaObject::invokeMethod(
        this,
        [this, message]() {
            const bool retry = show(m_mainWindow, message) == QMessageBox::Retry;
            if (!retry) {
                // What the radio holds now, and what to do about it.
                const SessionKind kind =
                    session().isButtonDown(SessionKind::Write) ? SessionKind::Write : SessionKind::Read;
                const bool readFirst = readingBeforeWrite();
                const bool readBack = verifying();
                cancelReadBeforeWrite();
                session().answerTimeout(false);
                if (readBack) {
                    finishVerify(std::nullopt);
                } else if (readFirst) {
                    OutcomeFacts facts;
                    informOutcome(session().readStep() == 0 ? SessionOutcome::NoAnswer
                                                            : SessionOutcome::Cancelled,
                                  facts);
                } else {
                    informUnfinished(kind);
                }
                return;
            }
            session().answerTimeout(true);
        },
        Qt::QueuedConnection);
}

} // namespace korvel::ui
