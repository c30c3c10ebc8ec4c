#pragma once
// The progress window of a clone session. It stays on top, centred on the
// main window, and closing it (by the program or by the user) closes the
// serial port.

#include <QWidget>

class QLabel;
class QProgressBar;

namespace korvel {
class SerialPort;
}

namespace korvel::ui {

class ProgressWindow : public QWidget
{
    Q_OBJECT
public:
    /**
     * The window; `comm` is the port closed with it, `mainWindow` the window
     * it is centred on. It is a window of its own, not a child of the main
     * window, so it stays usable while a session disables the main window.
     */
    explicit ProgressWindow(SerialPort *comm = nullptr, QWidget *mainWindow = nullptr);

    /** Sets the port that closing the window closes. */
    void setComm(SerialPort *comm) { m_comm = comm; }
    /** Sets the window the progress window is centred on. */
    void setMainWindow(QWidget *mainWindow) { m_mainWindow = mainWindow; }

    QLabel *statusText = nullptr;
    QProgressBar *progressBar = nullptr;

    /** Runs whenever the window closes: closes the port (nothing when it is closed). */
    void portClosingWindowClosed();
    /** Closes the window for the program (a session ended), which is not the user's cancel. */
    void closeByProgram();

signals:
    /** The user closed the window while it was shown; sent before the port closes. */
    void closedByUser();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    SerialPort *m_comm;
    QWidget *m_mainWindow;
    bool m_closingByProgram = false;
};

} // namespace korvel::ui
