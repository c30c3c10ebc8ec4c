/*
 * Helpers that give a settings dialog its tool-window flags and fixed size, then show it centred
 * over its parent's window or, without a parent, the primary screen.
 */
#include "editors/ui/toolwindow.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>

namespace korvel::ui {

void makeToolWindow(QWidget *dialog)
{
    dialog->setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    if (dialog->layout())
        dialog->layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void showCentred(QWidget *dialog)
{
    if (dialog->isVisible()) {
        dialog->raise();
        return;
    }
    // The dialog is sized to its layout first so that width() and height() are current; a 400x300
    // dialog is then placed with its corner at the centre minus (200, 150).
    dialog->adjustSize();
    QRect over;
    if (QWidget *parent = dialog->parentWidget())
        over = parent->window()->frameGeometry();
    else if (QScreen *screen = QGuiApplication::primaryScreen())
        over = screen->availableGeometry();
    if (over.isValid())
        dialog->move(over.center() - QPoint(dialog->width() / 2, dialog->height() / 2));
    dialog->show();
    dialog->activateWindow();
}

} // namespace korvel::ui
