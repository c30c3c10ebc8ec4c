// The main window's File > Open and File > Save commands, the language
// dialog and the captions the language conversions write.

#include "app/ui/filedialogs.h"
#include "app/ui/languagedialog.h"
#include "app/ui/mainwindow.h"
#include "app/ui/messagebox.h"
#include "editors/ui/channelgrid.h"
#include "editors/ui/keypreview.h"
#include "editors/ui/settingsdialog.h"
#include "files/datafile.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

namespace korvel::ui {

QList<SettingsDialog *> settingsDialogs()
{
    QList<SettingsDialog *> dialogs;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<SettingsDialog *>(window))
            dialogs << dialog;
    return dialogs;
}

LanguageDialog *MainWindow::languageDialog()
{
    if (!m_languageDialog) {
        m_languageDialog = new LanguageDialog(m_state, this);
        connect(m_languageDialog, &LanguageDialog::languageChanged, this, &MainWindow::languageChanged);
    }
    return m_languageDialog;
}

void MainWindow::applyCaptions(captions::CaptionSet set)
{
    const QHash<QString, QAction *> items = {{"F1", fileMenu->menuAction()},
                                             {"N2", newAction},
                                             {"O1", openAction},
                                             {"S2", saveAction},
                                             {"N4", printAction},
                                             {"N5", previewAction},
                                             {"X1", exitAction},
                                             {"N1", editMenu->menuAction()},
                                             {"N15", featuresAction},
                                             {"P1", programMenu->menuAction()},
                                             {"N7", readAction},
                                             {"N8", writeAction},
                                             {"S1", setupMenu->menuAction()},
                                             {"N9", portAction},
                                             {"N10", languageAction},
                                             {"H1", helpMenu->menuAction()},
                                             {"N11", helpTopicsAction},
                                             {"N12", aboutAction}};
    for (const captions::ControlCaption &caption : captions::menuCaptions())
        if (QAction *item = items.value(caption.control))
            item->setText(caption.text(set));

    const QHash<QString, QAction *> buttons = {{"ToolButton2", newButton},  {"ToolButton3", openButton},
                                               {"ToolButton4", saveButton}, {"ToolButton6", writeButton},
                                               {"ToolButton7", readButton}, {"ToolButton9", previewButton},
                                               {"ToolButton11", helpButton}};
    for (const captions::ControlCaption &hint : captions::toolButtonHints()) {
        if (QAction *button = buttons.value(hint.control)) {
            button->setText(hint.text(set));
            button->setToolTip(hint.text(set));
        }
    }
}

void MainWindow::applyConversion(const ConversionResult &conversion)
{
    setWindowTitle(conversion.titles.windowCaption);
    setApplicationTitle(conversion.titles.applicationTitle);
    applyCaptions(captions::captionSetOf(conversion.language));
    // The grid's header row and values are data and reload with the views;
    // the cell editors follow the language in force.
    notifyEditorsChanged();
}

void MainWindow::resetFileNames()
{
    m_openFileName = QStringLiteral(" ");
    m_saveFileName = QStringLiteral(" ");
}

void MainWindow::commitMainWindowEdit()
{
    // A cell being edited is committed when the focus moves on.
    focusNextControl(focusWidget());
}

void MainWindow::commitFileCommandEdits()
{
    commitPendingEdits();
}

void MainWindow::showFileError(const QString &message)
{
    if (m_state.language() == Language::English)
        messageDialog(this, QMessageBox::Critical, message);
    else
        messageBox(this, QMessageBox::Critical, QStringLiteral("错误"), message);
}

void MainWindow::openFile()
{
    commitFileCommandEdits();
    if (!confirmUnsavedChanges())
        return;
    beginEditAction(); // the load, its conversion and the refresh are one undo step
    bool loaded = false;
    const std::optional<QString> chosen =
        runFileDialog(this, {FileDialogRequest::Kind::Open, m_openFileName});
    if (chosen) {
        m_openFileName = *chosen;
        const LoadResult result = LoadDataFile(m_state, *chosen);
        loaded = result.ok();
        if (!result.ok())
            showFileError(result.message);
        else if (result.conversion)
            applyConversion(*result.conversion);
    }
    // In every case, also after a cancel or a rejected file, the optional
    // features dialog of the current language gets its enable states right.
    refreshAfterOpen(m_state);
    notifyEditorsChanged();
    endEditAction();
    if (loaded)
        markEditorsSaved();
}

void MainWindow::saveFile()
{
    commitFileCommandEdits();
    const std::optional<QString> chosen =
        runFileDialog(this, {FileDialogRequest::Kind::Save, m_saveFileName});
    if (!chosen)
        return;
    m_saveFileName = *chosen;
    const SaveResult result = SaveDataFile(m_state, *chosen);
    if (!result.ok)
        showFileError(result.message);
    else
        markEditorsSaved();
}

void MainWindow::showLanguageDialog()
{
    commitMainWindowEdit();
    LanguageDialog *dialog = languageDialog();
    dialog->prepare();
    dialog->exec();
}

void MainWindow::languageChanged(const LanguageChoice &choice)
{
    // The help viewer of the other language, when one is open.
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->windowTitle() == choice.helpWindowTitle)
            window->close();
    reportSettingsResult(m_settings.writeInteger(SettingsStore::LanguageValue, choice.temp2));
    applyConversion(choice.conversion);
    for (SettingsDialog *dialog : settingsDialogs())
        dialog->hide();
}

} // namespace korvel::ui
