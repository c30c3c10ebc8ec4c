/*
 * A stay-on-top progress window for a clone session, showing a status label above a progress bar
 * with no text, and centred on the main window each time it is shown. Every close, whether by the
 * program or by the user, closes the serial port it was given. closeByProgram marks its own close,
 * so closedByUser is emitted only when the user closes the visible window, and before the port
 * closes.
 */
#include "link/ui/progresswindow.h"

#include "link/serialport.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>

namespace korvel::ui {

ProgressWindow::ProgressWindow(SerialPort *comm, QWidget *mainWindow)
    : QWidget(nullptr, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                           Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                           Qt::WindowStaysOnTopHint),
      m_comm(comm), m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("TForm2"));
    setFixedSize(310, 81);

    statusText = new QLabel(QStringLiteral("正在写频...请稍等"), this);
    statusText->setObjectName(QStringLiteral("StaticText1"));
    statusText->setGeometry(16, 12, 278, 20);

    progressBar = new QProgressBar(this);
    progressBar->setObjectName(QStringLiteral("ProgressBar1"));
    progressBar->setGeometry(16, 42, 278, 20);
    progressBar->setTextVisible(false);
}

void ProgressWindow::portClosingWindowClosed()
{
    if (m_comm != nullptr)
        m_comm->close();
}

void ProgressWindow::closeByProgram()
{
    // The flag is raised only around close(), which delivers closeEvent before returning, so
    // closeEvent can tell a program close from a user close.
    m_closingByProgram = true;
    close();
    m_closingByProgram = false;
}

void ProgressWindow::closeEvent(QCloseEvent *event)
{
    // Closing a window that is already hidden emits nothing.
    if (!m_closingByProgram && isVisible())
        emit closedByUser();
    // The port closes on every path, after the signal, so listeners still see it open.
    portClosingWindowClosed();
    QWidget::closeEvent(event);
}

void ProgressWindow::showEvent(QShowEvent *event)
{
    if (m_mainWindow != nullptr) {
        // Moving the frame's centre onto the main window's centre and taking its top-left centres
        // the whole frame, title bar included.
        QRect frame = frameGeometry();
        frame.moveCenter(m_mainWindow->frameGeometry().center());
        move(frame.topLeft());
    }
    QWidget::showEvent(event);
}

} // namespace korvel::ui
