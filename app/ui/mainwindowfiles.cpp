// The main window's File commands (Open, Save, channel list export and
// import, recent files, dropped files), its title, the language dialog and
// the captions the language conversions write.

#include "app/filecommandcaptions.h"
#include "app/ui/filedialogs.h"
#include "app/ui/languagedialog.h"
#include "app/ui/mainwindow.h"
#include "app/ui/qttranslation.h"
#include "app/ui/restoredialog.h"
#include "app/windowtitle.h"
#include "common/ui/messagebox.h"
#include "editors/ui/channelgrid.h"
#include "editors/ui/keypreview.h"
#include "editors/ui/settingsdialog.h"
#include "files/backupstore.h"
#include "files/channelcsv.h"
#include "files/datafile.h"
#include "link/ui/clonewindowhost.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QUrl>

namespace korvel::ui {

// Finds the settings dialogs by scanning top-level widgets, because they are windows of their own.
// Hidden dialogs are included as well.
QList<SettingsDialog *> settingsDialogs()
{
    QList<SettingsDialog *> dialogs;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<SettingsDialog *>(window))
            dialogs << dialog;
    return dialogs;
}

namespace {

/** The data file a drag carries: exactly one local file named *.rk; empty otherwise. */
QString draggedDataFile(const QMimeData *mime)
{
    // Drags with several URLs are rejected even when one of them is a data file.
    if (mime == nullptr || !mime->hasUrls() || mime->urls().size() != 1)
        return {};
    const QUrl url = mime->urls().constFirst();
    if (!url.isLocalFile())
        return {};
    const QString path = url.toLocalFile();
    // suffix() is the text after the last dot and is compared without case. "Radio.RK" is
    // accepted; "a.rk.txt" is not.
    return QFileInfo(path).suffix().compare(QLatin1String("rk"), Qt::CaseInsensitive) == 0 ? path : QString();
}

/** A menu entry's text for a path: "&1 /folder/name.rk", ampersands in the path kept as text. */
QString recentEntryText(int index, const QString &path)
{
    // Example: index 0 and "/a&b/x.rk" give "&1 /a&&b/x.rk", which shows as "1 /a&b/x.rk" with 1
    // as its mnemonic. Separators are shown in the platform's form.
    QString shown = QDir::toNativeSeparators(path);
    shown.replace(QLatin1Char('&'), QLatin1String("&&"));
    return QStringLiteral("&%1 %2").arg(index + 1).arg(shown);
}

QString fileCommandStartCaption(const char *control)
{
    const captions::ControlCaption *caption = captions::findFileCommandCaption(QLatin1String(control));
    // An empty text when the control is missing from the table. applyCaptions sets the texts again
    // on each conversion.
    return caption != nullptr ? caption->atStart : QString();
}

} // namespace

// Needs fileMenu, programMenu, fileSeparator and exitSeparator from createMenus. Each insertion
// goes just before fileSeparator, so export, import and restore follow one another in that order.
// The recent files submenu goes before exitSeparator.
void MainWindow::createFileCommands()
{
    exportChannelsAction = new QAction(fileCommandStartCaption("ExportChannels"), fileMenu);
    importChannelsAction = new QAction(fileCommandStartCaption("ImportChannels"), fileMenu);
    fileMenu->insertAction(fileSeparator, exportChannelsAction);
    fileMenu->insertAction(fileSeparator, importChannelsAction);
    recentFilesMenu = new QMenu(fileCommandStartCaption("RecentFiles"), fileMenu);
    fileMenu->insertMenu(exitSeparator, recentFilesMenu);
    connect(exportChannelsAction, &QAction::triggered, this, &MainWindow::exportChannels);
    connect(importChannelsAction, &QAction::triggered, this, &MainWindow::importChannels);

    restoreBackupAction = new QAction(fileCommandStartCaption("RestoreBackup"), fileMenu);
    restoreBackupAction->setObjectName(QStringLiteral("RestoreBackup"));
    fileMenu->insertAction(fileSeparator, restoreBackupAction);
    connect(restoreBackupAction, &QAction::triggered, this, &MainWindow::restoreFromBackup);
    verifyWriteAction = new QAction(fileCommandStartCaption("VerifyWrite"), programMenu);
    verifyWriteAction->setObjectName(QStringLiteral("VerifyWrite"));
    verifyWriteAction->setCheckable(true);
    // On unless the user turned it off in an earlier run.
    const QVariant verify = m_settings.read(SettingsStore::VerifyAfterWriteValue);
    // A missing value (invalid QVariant) turns verifying on; a stored 0 turns it off; any other
    // integer turns it on.
    verifyWriteAction->setChecked(!verify.isValid() || verify.toInt() != 0);
    programMenu->addSeparator();
    programMenu->addAction(verifyWriteAction);
    connect(verifyWriteAction, &QAction::toggled, this, [this](bool on) {
        // m_clone exists only after createDialogs. A toggle before that only stores the choice,
        // which the clone host never receives from here.
        if (m_clone != nullptr)
            m_clone->setVerifyAfterWrite(on);
        // Each toggle writes the store. A failing store is reported once a run through
        // reportPreferenceResult.
        reportPreferenceResult(m_settings.writeInteger(SettingsStore::VerifyAfterWriteValue, on ? 1 : 0));
    });
}

void MainWindow::restoreFromBackup()
{
    // Acts only once the clone host exists and no session is running; otherwise it returns without
    // a message.
    if (m_clone == nullptr || m_clone->session().phase() != CloneSession::Phase::Idle)
        return;
    const Language language = m_state.language();
    // Returns the button pressed, which the confirmation step below needs. English gets a
    // caption-less dialog; Chinese gets the caption from the texts.
    const auto tell = [this, language](const captions::MessageTexts &texts, QMessageBox::Icon icon,
                                       QMessageBox::StandardButtons buttons = QMessageBox::Ok) {
        return language == Language::English ? messageDialog(this, icon, texts.text, buttons)
                                             : messageBox(this, icon, texts.caption, texts.text, buttons);
    };
    // The order is list, choose, load, confirm, restore. An empty list or an unusable file ends
    // with a message, and a cancel ends silently.
    const QList<BackupEntry> backups = BackupStore().list();
    if (backups.isEmpty()) {
        tell(captions::noBackupsMessage(language), QMessageBox::Information);
        return;
    }
    const std::optional<QString> chosen = chooseBackup(this, backups, language);
    if (!chosen)
        return;
    const BackupLoad backup = BackupStore::load(*chosen);
    if (!backup.image) {
        tell(captions::unusableBackupMessage(language, backup.message), QMessageBox::Critical);
        return;
    }
    if (tell(captions::confirmRestoreMessage(language, QFileInfo(*chosen).fileName()), QMessageBox::Question,
             QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    m_clone->startRestore(*backup.image, *chosen);
}

// Created once, with this window as parent, and connected once, however often it is asked for.
LanguageDialog *MainWindow::languageDialog()
{
    if (!m_languageDialog) {
        m_languageDialog = new LanguageDialog(m_state, this);
        connect(m_languageDialog, &LanguageDialog::languageChanged, this, &MainWindow::languageChanged);
    }
    return m_languageDialog;
}

// Maps the control names of the caption tables to the live actions. Table entries whose names are
// missing from a map are skipped. Menus are reached through menuAction(), so their titles change
// with the set.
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
    const QHash<QString, QAction *> fileCommands = {{"ExportChannels", exportChannelsAction},
                                                    {"ImportChannels", importChannelsAction},
                                                    {"RecentFiles", recentFilesMenu->menuAction()},
                                                    {"RestoreBackup", restoreBackupAction},
                                                    {"VerifyWrite", verifyWriteAction}};
    for (const captions::ControlCaption &caption : captions::fileCommandCaptions())
        if (QAction *item = fileCommands.value(caption.control))
            item->setText(caption.text(set));

    // A toolbar button gets its hint both as its text and as its tooltip.
    for (const captions::ControlCaption &hint : captions::toolButtonHints()) {
        if (QAction *button = buttons.value(hint.control)) {
            button->setText(hint.text(set));
            button->setToolTip(hint.text(set));
        }
    }
}

// The caption is stored before updateWindowTitle reads it. The views reload last, after the menus
// already speak the new language.
void MainWindow::applyConversion(const ConversionResult &conversion)
{
    m_windowCaption = conversion.titles.windowCaption;
    updateWindowTitle();
    setApplicationTitle(conversion.titles.applicationTitle);
    applyCaptions(captions::captionSetOf(conversion.language));
    // The grid's header row and values are data and reload with the views;
    // the cell editors follow the language in force.
    notifyEditorsChanged();
}

void MainWindow::resetFileNames()
{
    // A single blank, not an empty string, per New's reset.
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
    // Cell edits are committed before confirmUnsavedChanges weighs them.
    commitFileCommandEdits();
    if (!confirmUnsavedChanges())
        return;
    // Opened after confirmUnsavedChanges, so a cancel at that question leaves the history
    // untouched.
    beginEditAction(); // the load, its conversion and the refresh are one undo step
    bool loaded = false;
    const std::optional<QString> chosen =
        runFileDialog(this, {FileDialogRequest::Kind::Open, m_openFileName, m_lastFolder});
    if (chosen) {
        rememberFolder(*chosen);
        // On failure the document name, recent list and folder are left unchanged; only the open
        // dialog's start name moves, inside loadFile.
        loaded = loadFile(*chosen);
    }
    // In every case, also after a cancel or a rejected file, the optional
    // features dialog of the current language gets its enable states right.
    refreshAfterOpen(m_state.editors, m_state.language());
    notifyEditorsChanged();
    endEditAction();
    if (loaded)
        markEditorsSaved();
}

void MainWindow::openNamedFile(const QString &fileName)
{
    commitFileCommandEdits();
    if (!confirmUnsavedChanges())
        return;
    beginEditAction(); // the load, its conversion and the refresh are one undo step
    // Normalised here, so the document name, the recent list and the open dialog's start name all
    // get the same form of the path.
    const bool loaded = loadFile(RecentFiles::normalised(fileName));
    refreshAfterOpen(m_state.editors, m_state.language());
    notifyEditorsChanged();
    endEditAction();
    if (loaded)
        markEditorsSaved();
}

bool MainWindow::loadFile(const QString &fileName)
{
    // The open dialog starts with the name last opened, however it was opened.
    m_openFileName = fileName;
    const LoadResult result = LoadDataFile(m_state.editors, m_state.language(), fileName);
    if (!result.ok()) {
        showFileError(result.message);
        return false;
    }
    if (result.conversion)
        applyConversion(*result.conversion);
    setDocument(fileName);
    rememberRecentFile(fileName);
    // Opened from the command line, a drop or the recent list: the dialogs start there next.
    rememberFolder(fileName);
    return true;
}

// Unlike Open, this asks nothing first. The save name and folder are remembered even when the
// write fails. The warning shows only after a successful save, once the editors are marked saved.
void MainWindow::saveFile()
{
    commitFileCommandEdits();
    const std::optional<QString> chosen =
        runFileDialog(this, {FileDialogRequest::Kind::Save, m_saveFileName, m_lastFolder});
    if (!chosen)
        return;
    m_saveFileName = *chosen;
    rememberFolder(*chosen);
    const SaveResult result = SaveDataFile(m_state.editors, m_state.language(), *chosen);
    if (!result.ok) {
        showFileError(result.message);
        return;
    }
    setDocument(*chosen);
    rememberRecentFile(*chosen);
    markEditorsSaved();
    if (!result.warning.isEmpty()) {
        if (m_state.language() == Language::English)
            messageDialog(this, QMessageBox::Warning, result.warning);
        else
            messageBox(this, QMessageBox::Warning, QStringLiteral("警告"), result.warning);
    }
}

QString MainWindow::suggestedExportName() const
{
    // The last export, else the open data file's name with .csv.
    if (!m_exportFileName.isEmpty() || m_documentFileName.isEmpty())
        return m_exportFileName;
    const QFileInfo document(m_documentFileName);
    return document.dir().filePath(document.completeBaseName() + QStringLiteral(".csv"));
}

// Records no undo step and marks nothing saved, because the editors do not change.
void MainWindow::exportChannels()
{
    commitPendingEdits();
    const std::optional<QString> chosen =
        runFileDialog(this, {FileDialogRequest::Kind::ExportChannels, suggestedExportName(), m_lastFolder});
    if (!chosen)
        return;
    m_exportFileName = *chosen;
    rememberFolder(*chosen);
    // The CSV holds the channels only: the editors are no more saved than before.
    const ChannelCsvExport result = saveChannelsCsv(m_state.editors.channels, *chosen, m_state.language());
    if (!result.ok)
        showFileError(result.message);
}

void MainWindow::importChannels()
{
    commitPendingEdits();
    const std::optional<QString> chosen =
        runFileDialog(this, {FileDialogRequest::Kind::ImportChannels, m_importFileName, m_lastFolder});
    if (!chosen)
        return;
    m_importFileName = *chosen;
    rememberFolder(*chosen);
    const Language language = m_state.language();
    // Reads into a separate table and leaves m_state untouched until the result is known good.
    const ChannelCsvImport result = loadChannelsCsv(*chosen, m_state.editors.channels, language);
    if (!result.ok()) {
        // Nothing was changed: the import is all or nothing.
        showFileError(result.error);
        return;
    }
    beginEditAction(); // the whole import is one undo step
    // The channel table is replaced wholesale, inside one grouped undo step.
    m_state.editors.channels = *result.table;
    notifyEditorsChanged();
    endEditAction();
    if (result.notes.isEmpty())
        return;
    const captions::MessageTexts texts = captions::importNotesMessage(language);
    // The notes go to the box one per line, as the extra text after the buttons.
    const QString notes = result.notes.join(QLatin1Char('\n'));
    if (language == Language::English)
        messageDialog(this, QMessageBox::Information, texts.text, QMessageBox::Ok, notes);
    else
        messageBox(this, QMessageBox::Information, texts.caption, texts.text, QMessageBox::Ok, notes);
}

void MainWindow::setDocument(const QString &fileName)
{
    m_documentFileName = fileName;
    updateWindowTitle();
}

void MainWindow::updateWindowTitle()
{
    // The modified mark is not part of this title; the event() override adds it as the window
    // system shows it.
    setWindowTitle(composeWindowTitle({m_windowCaption, m_documentFileName}));
}

void MainWindow::rememberFolder(const QString &chosenFile)
{
    const QString folder = QFileInfo(chosenFile).absolutePath();
    // The store is written only when the folder changes, so repeated work in one folder does not
    // rewrite it.
    if (folder == m_lastFolder)
        return;
    m_lastFolder = folder;
    reportPreferenceResult(m_settings.writeString(SettingsStore::LastFolderValue, folder));
}

void MainWindow::rememberRecentFile(const QString &fileName)
{
    // The menu is rebuilt and the whole list is written back after each addition.
    m_recentFiles.add(fileName);
    rebuildRecentFilesMenu();
    reportPreferenceResult(
        m_settings.writeStringList(SettingsStore::RecentFilesValue, m_recentFiles.entries()));
}

void MainWindow::openRecentFile(const QString &fileName)
{
    // isFile() is false for a missing path and for a folder. Either way the entry is dropped from
    // the menu and the store, and the user is told.
    if (QFileInfo(fileName).isFile()) {
        openNamedFile(fileName);
        return;
    }
    m_recentFiles.remove(fileName);
    rebuildRecentFilesMenu();
    reportPreferenceResult(
        m_settings.writeStringList(SettingsStore::RecentFilesValue, m_recentFiles.entries()));
    const Language language = m_state.language();
    const captions::MessageTexts texts = captions::missingRecentFileMessage(language, fileName);
    if (language == Language::English)
        messageDialog(this, QMessageBox::Warning, texts.text);
    else
        messageBox(this, QMessageBox::Warning, texts.caption, texts.text);
}

void MainWindow::rebuildRecentFilesMenu()
{
    // QMenu::clear deletes the old entries, together with their connections.
    recentFilesMenu->clear();
    const QStringList entries = m_recentFiles.entries();
    for (int i = 0; i < entries.size(); ++i) {
        const QString path = entries.at(i);
        QAction *entry = recentFilesMenu->addAction(recentEntryText(i, path));
        entry->setData(path);
        // Each entry captures its own path by value, so it opens that path even after the list
        // changes.
        connect(entry, &QAction::triggered, this, [this, path] { openRecentFile(path); });
    }
    // The submenu is disabled while the list is empty.
    recentFilesMenu->setEnabled(!entries.isEmpty());
}

void MainWindow::reportPreferenceResult(const SettingsResult &result)
{
    // The recent files and the folder are a convenience: a store that cannot
    // be written is reported once a run, not after every file command.
    if (!result || m_preferenceProblemShown)
        return;
    m_preferenceProblemShown = true;
    reportSettingsResult(result);
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    // A running session disables the window: nothing may replace the editors then.
    if (isEnabled() && !draggedDataFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent *event)
{
    const QString fileName = draggedDataFile(event->mimeData());
    if (fileName.isEmpty() || !isEnabled())
        return;
    event->acceptProposedAction();
    // Opened once the drop is over: the drag source waits for the drop to
    // finish, and an error box would hold it up.
    QMetaObject::invokeMethod(
        this,
        [this, fileName] {
            // Checked again, because a session may have disabled the window between the drop and
            // this queued call.
            if (isEnabled())
                openNamedFile(fileName);
        },
        Qt::QueuedConnection);
}

void MainWindow::chooseLanguage(Language language)
{
    // applyLanguageChoice updates the editors and EnglishMode. Choosing the language already in
    // force leaves choice.changed false and does nothing more.
    const LanguageChoice choice = applyLanguageChoice(m_state.editors, m_state.EnglishMode, language);
    if (choice.changed)
        languageChanged(choice);
}

void MainWindow::showLanguageDialog()
{
    // Commits a cell being edited before the dialog opens.
    commitMainWindowEdit();
    LanguageDialog *dialog = languageDialog();
    dialog->prepare();
    // Modal: the language dialog's OK reaches languageChanged through the connection made in
    // languageDialog().
    dialog->exec();
}

void MainWindow::languageChanged(const LanguageChoice &choice)
{
    // The help viewer of the other language, when one is open.
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->windowTitle() == choice.helpWindowTitle)
            window->close();
    // The new language is stored before the interface converts.
    reportSettingsResult(m_settings.writeInteger(SettingsStore::LanguageValue, choice.storedLanguageValue));
    applyConversion(choice.conversion);
    // Qt's own dialogs and buttons follow the interface language.
    applyQtTranslation(choice.conversion.language);
    // All settings dialogs are hidden, shown or not, because they were built for the previous
    // language.
    for (SettingsDialog *dialog : settingsDialogs())
        dialog->hide();
}

} // namespace korvel::ui
