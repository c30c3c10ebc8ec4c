/*
 * A stay-on-top progress window over a TComm port, with a label and a progress bar with no text.
 * It is centred on the main window whenever it is shown, and every close, by anyone, calls
 * CloseComm on the port when one was given.
 */
#include "link/ui/tform2.h"

#include "link/tcomm.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>

namespace korvel::ui {

TForm2::TForm2(TComm *comm, QWidget *mainWindow)
    : QWidget(nullptr, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                           Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                           Qt::WindowStaysOnTopHint),
      m_comm(comm), m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("TForm2"));
    setFixedSize(310, 81);

    StaticText1 = new QLabel(QStringLiteral("正在写频...请稍等"), this);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    StaticText1->setGeometry(16, 12, 278, 20);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(16, 42, 278, 20);
    ProgressBar1->setTextVisible(false);
}

void TForm2::FormClose()
{
    // Without a comm object, closing only runs the base close handling.
    if (m_comm != nullptr)
        m_comm->CloseComm();
}

void TForm2::closeEvent(QCloseEvent *event)
{
    FormClose();
    QWidget::closeEvent(event);
}

void TForm2::showEvent(QShowEvent *event)
{
    if (m_mainWindow != nullptr) {
        // The frame rectangle is centred, not the client area, so the title bar is counted when
        // the window is placed over the main window.
        QRect frame = frameGeometry();
        frame.moveCenter(m_mainWindow->frameGeometry().center());
        move(frame.topLeft());
    }
    QWidget::showEvent(event);
}

} // namespace korvel::ui
