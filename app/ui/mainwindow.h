#pragma once
// The main window: menus, toolbar, channel table, status bar, the keyboard
// filter and the application-wide state. Commands of other subsystems are
// wired to the handler slots below.

#include "app/appstate.h"
#include "app/recentfiles.h"
#include "app/settingsstore.h"
#include "editors/editorhistory.h"
#include "editors/languageswitch.h"

#include <QDateTime>
#include <QMainWindow>

#include <functional>
#include <memory>

class QAction;
class QDragEnterEvent;
class QDropEvent;
class QLabel;
class QMenu;
class QShortcut;
class QTimer;
class QToolBar;

namespace korvel {
class SerialPort;
}

namespace korvel::ui {

class LanguageDialog;
class ChannelGrid;
class ProgressWindow;
class CloneWindowHost;
class PortDialog;
class OptionalFeaturesForm;
class SettingsDialog;
class DtmfDialog;
class PrintPreviewWindow;
class AboutBox;

/** Sets the application title (used as the caption of caption-less message dialogs). */
void setApplicationTitle(const QString &title);
/** The settings dialogs (both optional features dialogs and the DTMF dialog) that exist; they live as windows
 * of their own. */
QList<SettingsDialog *> settingsDialogs();

class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    /** The main window; `settingsLocation` overrides the settings store location (tests). */
    explicit MainWindow(QWidget *parent = nullptr, const QString &settingsLocation = {});
    ~MainWindow() override;

    /** The application-wide state shared with every dialog. */
    AppState &state() { return m_state; }
    const AppState &state() const { return m_state; }
    /** The settings store, for the writers of "temp1", "temp2" and "temp4". */
    SettingsStore &settings() { return m_settings; }
    /** Reports a failed store operation to the user; does nothing for success. */
    void reportSettingsResult(const SettingsResult &result);

    /** The channel table grid. */
    ChannelGrid *grid() const { return m_grid; }
    /** Reloads every view after a bulk change of the editor state. */
    void notifyEditorsChanged();

    /** Shows what a language conversion wrote: window caption, application title, menus, hints; views reload.
     */
    void applyConversion(const ConversionResult &conversion);
    /** New's reset of the open and save dialogs: both start with one blank as file name. */
    void resetFileNames();
    /** The file names the open and save dialogs start with. */
    QString openFileName() const { return m_openFileName; }
    QString saveFileName() const { return m_saveFileName; }
    /** The folder the file dialogs start in when they have no name to start with (kept across runs). */
    QString lastFolder() const { return m_lastFolder; }

    /** Opens a data file as File > Open does once a name was chosen: same checks, messages and refresh. */
    void openNamedFile(const QString &fileName);
    /** The data file being edited (last opened or saved); empty while untitled. */
    QString documentFileName() const { return m_documentFileName; }
    /** The window caption without the file name (what the language switch or a load wrote). */
    QString windowCaption() const { return m_windowCaption; }
    /** The recent data files of the File menu, newest first. */
    QStringList recentFiles() const { return m_recentFiles.entries(); }
    /** Switches the interface language the way the language dialog's OK does. */
    void chooseLanguage(Language language);
    /** The language dialog (created with the other dialogs, or on first use). */
    LanguageDialog *languageDialog();

    /** Creates the dialogs that exist only after the password was accepted, in their fixed order. */
    void createDialogs();

    /** The port dialog (exists after createDialogs). */
    PortDialog *portDialog() const { return m_portDialog; }
    /** The progress window of clone sessions (exists after createDialogs). */
    ProgressWindow *progressWindow() const { return m_progressWindow.get(); }
    /** The optional features dialog of a language (exist after
     * createDialogs). */
    OptionalFeaturesForm *featuresForm(Language language) const
    {
        return language == Language::English ? m_englishFeaturesDialog : m_chineseFeaturesDialog;
    }
    /** The DTMF dialog (exists after createDialogs). */
    DtmfDialog *dtmfForm() const { return m_dtmfDialog; }
    /**
     * Ends pending edits before a command reads the editors: moves the focus
     * of the main window, and of each shown settings dialog, to the next control.
     */
    void commitPendingEdits();

    /** The print preview window (exists after createDialogs). */
    PrintPreviewWindow *printPreview() const { return m_printPreview; }
    /** The about box (exists after createDialogs). */
    AboutBox *aboutBox() const { return m_aboutBox; }

    /** Panel `index` (0-2) of the status bar. */
    QLabel *statusPanel(int index) const;
    /** The local time the status bar shows. */
    using StatusClock = std::function<QDateTime()>;
    /** Replaces the status bar's clock (tests) and refreshes the status bar with it. */
    void setStatusClock(StatusClock clock);

    // Menus (hidden ones stay hidden: modelMenu, helpMenu).
    QMenu *fileMenu = nullptr, *modelMenu = nullptr, *editMenu = nullptr, *programMenu = nullptr,
          *setupMenu = nullptr, *helpMenu = nullptr;
    // Menu items; fileSeparator, exitSeparator, modelSeparator, editSeparator are separators.
    QAction *newAction = nullptr, *openAction = nullptr, *saveAction = nullptr, *fileSeparator = nullptr,
            *printAction = nullptr, *previewAction = nullptr;
    QAction *exitSeparator = nullptr, *exitAction = nullptr, *modelInfoAction = nullptr,
            *modelSeparator = nullptr, *featuresAction = nullptr, *editSeparator = nullptr;
    QAction *dtmfAction = nullptr, *readAction = nullptr, *writeAction = nullptr, *portAction = nullptr,
            *languageAction = nullptr, *helpTopicsAction = nullptr;
    QAction *aboutAction = nullptr;
    // Added File menu entries: channel list export and import after Save, and
    // the recent files submenu (one action per file) before Exit.
    QAction *exportChannelsAction = nullptr, *importChannelsAction = nullptr;
    // File: restore the radio from a backup; Program: verify each write by reading it back.
    QAction *restoreBackupAction = nullptr, *verifyWriteAction = nullptr;
    QMenu *recentFilesMenu = nullptr;

    // Toolbar; fileDivider, 8 and 10 are dividers. writeButton and readButton
    // are checkable: a session holds its button down (checked) while it runs.
    QToolBar *toolBar = nullptr;
    QAction *newButton = nullptr, *openButton = nullptr, *saveButton = nullptr, *fileDivider = nullptr;
    QAction *writeButton = nullptr, *readButton = nullptr, *sessionDivider = nullptr,
            *previewButton = nullptr;
    QAction *helpDivider = nullptr, *helpButton = nullptr;

    /** The clone session host: responseTimer, the session state and the memory images (exists after
     * createDialogs). */
    CloneWindowHost *clone() const { return m_clone; }
    /** The serial port of every clone session: 9600 8N2, no flow control, 20 ms chunk gap. */
    SerialPort *serialPort = nullptr;

    /** Single shot: refreshes the status bar just after the next second of its clock begins. */
    QTimer *m_statusTimer = nullptr;

    // Edit menu: undo history and channel operations (also the grid's context menu).
    QAction *undoAction = nullptr, *redoAction = nullptr, *cutChannelsAction = nullptr,
            *copyChannelsAction = nullptr, *pasteChannelsAction = nullptr, *clearChannelsAction = nullptr,
            *moveUpAction = nullptr, *moveDownAction = nullptr;

    /** The undo history of the editors. */
    const EditorHistory &history() const { return m_history; }
    /** True when the editors differ from the state last saved, opened, read or created by New. */
    bool hasUnsavedChanges() const;
    /** Records the editors as they stand as one undo step when they changed since the last one. */
    void recordEdit();
    /** The note of the status bar that says what the table check changed (empty when none shows). */
    QString editNote() const;

signals:
    /** Emitted by notifyEditorsChanged(): views reload from the state. */
    void editorsChanged();

public slots:
    void newData();
    void openFile();
    void saveFile();
    void printChannelList();
    void previewChannelList();
    void exitProgram();
    void startRead();
    void startWrite();
    void showPortDialog();
    void showLanguageDialog();
    void showHelp();
    void showAboutBox();
    void showOptionalFeatures();
    void showDtmfSettings();
    void exportChannels();
    void importChannels();
    /** Lets the user pick a backup and writes it to the radio exactly, after a fresh backup; then verifies.
     */
    void restoreFromBackup();

    /** Writes the channel numbers "1".."16" into column 0 (on every activation). */
    void writeChannelNumbers();
    /** Sets the status bar's texts (a panel repaints only when its text changes) and schedules the next
     * refresh for the start of the next second. */
    void refreshStatusBar();

    /** Takes the editors as they stand as the state with nothing to save (after a save, open, read or New).
     */
    void markEditorsSaved();
    /** Starts the undo history afresh from the editors as they stand, with nothing to save. */
    void startEditHistory();
    /** Undoes the last change of the editors. */
    void undoEdit();
    /** Redoes the change undone last. */
    void redoEdit();
    /** Copies the selected channels to the clipboard as tab-separated text. */
    void copyChannels();
    /** Copies the selected channels, then clears them. */
    void cutChannels();
    /** Pastes channels from the clipboard at the cursor row. */
    void pasteChannels();
    /** Clears the selected channels. */
    void clearChannels();
    /** Exchanges the cursor's channel with the one above or below. */
    void moveChannelUp();
    void moveChannelDown();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void setUpWindow();
    void createMenus();
    void createToolBar();
    void createStatusBar();
    bool filterKeyPress(QWidget *receiver, class QKeyEvent *event);
    void applyCaptions(captions::CaptionSet set);
    void commitMainWindowEdit();
    void commitFileCommandEdits();
    void showFileError(const QString &message);
    void languageChanged(const LanguageChoice &choice);
    void createFileCommands();
    bool loadFile(const QString &fileName);
    void setDocument(const QString &fileName);
    void updateWindowTitle();
    void rememberRecentFile(const QString &fileName);
    void openRecentFile(const QString &fileName);
    void rebuildRecentFilesMenu();
    void rememberFolder(const QString &chosenFile);
    /** The name the export dialog offers first. */
    QString suggestedExportName() const;
    void reportPreferenceResult(const SettingsResult &result);

    // Undo history, unsaved changes and channel operations (mainwindowediting.cpp).
    void createEditingActions();
    void applyEditingCaptions();
    EditorSnapshot snapshot() const;
    void restoreSnapshot(const EditorSnapshot &snapshot);
    void updateEditingState();
    void showEditNote(const QString &note);
    void reportChannelError(const QString &message);
    void moveChannel(int delta);
    /** Asks whether to save unsaved changes; false when the user cancels (or saving failed). */
    bool confirmUnsavedChanges();
    /** Groups the records of one command into one undo step. */
    void beginEditAction() { ++m_editActionDepth; }
    void endEditAction();

    AppState m_state;
    SettingsStore m_settings;
    ChannelGrid *m_grid = nullptr;
    CloneWindowHost *m_clone = nullptr;
    QLabel *m_panels[3] = {};
    StatusClock m_statusClock;
    QShortcut *m_printShortcut = nullptr;
    OptionalFeaturesForm *m_englishFeaturesDialog = nullptr, *m_chineseFeaturesDialog = nullptr;
    DtmfDialog *m_dtmfDialog = nullptr;
    PrintPreviewWindow *m_printPreview = nullptr;
    AboutBox *m_aboutBox = nullptr;
    PortDialog *m_portDialog = nullptr;
    // A window of its own, not a child: it must stay usable while a session
    // disables the main window.
    std::unique_ptr<ProgressWindow> m_progressWindow;
    bool m_replayingKey = false;
    LanguageDialog *m_languageDialog = nullptr;
    QString m_openFileName;     // OpenDialog1's remembered name
    QString m_saveFileName;     // SaveDialog1's remembered name
    // Remembered apart: an export offered under an imported file's name would
    // replace another program's CSV with this program's layout.
    QString m_importFileName, m_exportFileName;
    QString m_lastFolder;
    QString m_windowCaption;
    QString m_documentFileName;
    RecentFiles m_recentFiles;
    bool m_preferenceProblemShown = false;

    EditorHistory m_history;
    int m_editActionDepth = 0;
    bool m_restoringSnapshot = false;
    QLabel *m_noteLabel = nullptr;
    QTimer *m_noteTimer = nullptr;
    // Receiver of the editing connections. Declared last, it goes first when
    // the window is destroyed: editors and dialogs that commit while the
    // base class deletes them no longer reach the history.
    QObject m_editingContext;
};

} // namespace korvel::ui
