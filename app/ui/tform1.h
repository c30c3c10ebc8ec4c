#pragma once
// The main window: menus, toolbar, channel table sg1, status bar, the keyboard
// filter and the application-wide state. Commands of other subsystems are
// wired to the handler slots below.

#include "app/appstate.h"
#include "app/languageswitch.h"
#include "app/settingsstore.h"

#include <QMainWindow>

#include <memory>

class QAction;
class QLabel;
class QMenu;
class QShortcut;
class QTimer;
class QToolBar;

namespace korvel {
class TComm;
}

namespace korvel::ui {

class TForm3;
class TXStringGrid;
class TForm2;
class CloneWindowHost;
class TForm6;
class OptionalFeaturesForm;
class SettingsDialog;
class TForm7;
class TForm8;
class TForm12;

/** Sets the application title (used as the caption of caption-less message dialogs). */
void setApplicationTitle(const QString &title);
/** The settings dialogs (TForm4, TForm5, TForm7) that exist; they live as windows of their own. */
QList<SettingsDialog *> settingsDialogs();

class TForm1 : public QMainWindow
{
    Q_OBJECT
public:
    /** The main window; `settingsLocation` overrides the settings store location (tests). */
    explicit TForm1(QWidget *parent = nullptr, const QString &settingsLocation = {});
    ~TForm1() override;

    /** The application-wide state shared with every dialog. */
    AppState &state() { return m_state; }
    const AppState &state() const { return m_state; }
    /** The settings store, for the writers of "temp1", "temp2" and "temp4". */
    SettingsStore &settings() { return m_settings; }
    /** Reports a failed store operation to the user; does nothing for success. */
    void reportSettingsResult(const SettingsResult &result);

    /** The channel table grid. */
    TXStringGrid *sg1() const { return m_sg1; }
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
    /** The language dialog (created with the other dialogs, or on first use). */
    TForm3 *languageDialog();

    /** Creates the dialogs that exist only after the password was accepted, in their fixed order. */
    void createDialogs();

    /** The port dialog (exists after createDialogs). */
    TForm6 *portDialog() const { return m_form6; }
    /** The progress window of clone sessions (exists after createDialogs). */
    TForm2 *progressWindow() const { return m_form2.get(); }
    /** The optional features dialog of a language: TForm4 English, TForm5 Chinese (exist after
     * createDialogs). */
    OptionalFeaturesForm *featuresForm(Language language) const
    {
        return language == Language::English ? m_form4 : m_form5;
    }
    /** The DTMF dialog (exists after createDialogs). */
    TForm7 *dtmfForm() const { return m_form7; }
    /**
     * Ends pending edits before a command reads the editors: moves the focus
     * of the main window, and of each shown settings dialog, to the next control.
     */
    void commitPendingEdits();

    /** The print preview window (exists after createDialogs). */
    TForm8 *printPreview() const { return m_form8; }
    /** The about box (exists after createDialogs). */
    TForm12 *aboutBox() const { return m_form12; }

    /** Panel `index` (0-2) of the status bar. */
    QLabel *statusPanel(int index) const;

    // Menus (hidden ones stay hidden: N13, H1).
    QMenu *F1 = nullptr, *N13 = nullptr, *N1 = nullptr, *P1 = nullptr, *S1 = nullptr, *H1 = nullptr;
    // Menu items; N3, N6, N16, N17 are separators.
    QAction *N2 = nullptr, *O1 = nullptr, *S2 = nullptr, *N3 = nullptr, *N4 = nullptr, *N5 = nullptr;
    QAction *N6 = nullptr, *X1 = nullptr, *N14 = nullptr, *N16 = nullptr, *N15 = nullptr, *N17 = nullptr;
    QAction *DTMF1 = nullptr, *N7 = nullptr, *N8 = nullptr, *N9 = nullptr, *N10 = nullptr, *N11 = nullptr;
    QAction *N12 = nullptr;

    // Toolbar; ToolButton5, 8 and 10 are dividers. ToolButton6 and ToolButton7
    // are checkable: a session holds its button down (checked) while it runs.
    QToolBar *ToolBar1 = nullptr;
    QAction *ToolButton2 = nullptr, *ToolButton3 = nullptr, *ToolButton4 = nullptr, *ToolButton5 = nullptr;
    QAction *ToolButton6 = nullptr, *ToolButton7 = nullptr, *ToolButton8 = nullptr, *ToolButton9 = nullptr;
    QAction *ToolButton10 = nullptr, *ToolButton11 = nullptr;

    /** The clone session host: Tim1, the session state and the memory images (exists after createDialogs). */
    CloneWindowHost *clone() const { return m_clone; }
    /** The serial port of every clone session: 9600 8N2, no flow control, 20 ms chunk gap. */
    TComm *Comm1 = nullptr;

    /** Refreshes the status bar every 100 ms. */
    QTimer *Timer1 = nullptr;

signals:
    /** Emitted by notifyEditorsChanged(): views reload from the state. */
    void editorsChanged();

public slots:
    void N2Click();
    void O1Click();
    void S2Click();
    void N4Click();
    void N5Click();
    void X1Click();
    void N7Click();
    void N8Click();
    void N9Click();
    void N10Click();
    void N11Click();
    void N12Click();
    void N15Click();
    void DTMF1Click();
    void ToolButton2Click();
    void ToolButton3Click();
    void ToolButton4Click();
    void ToolButton6Click();
    void ToolButton7Click();
    void ToolButton9Click();
    void ToolButton11Click();

    /** Writes the channel numbers "1".."16" into column 0 (on every activation). */
    void FormActivate();
    /** The status bar refresh. */
    void Timer1Timer();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate();
    void createMenus();
    void createToolBar();
    void createStatusBar();
    bool FormKeyPress(QWidget *receiver, class QKeyEvent *event);
    void applyCaptions(captions::CaptionSet set);
    void commitMainWindowEdit();
    void commitFileCommandEdits();
    void showFileError(const QString &message);
    void languageChanged(const LanguageChoice &choice);

    AppState m_state;
    SettingsStore m_settings;
    TXStringGrid *m_sg1 = nullptr;
    CloneWindowHost *m_clone = nullptr;
    QLabel *m_panels[3] = {};
    QShortcut *m_printShortcut = nullptr;
    OptionalFeaturesForm *m_form4 = nullptr, *m_form5 = nullptr;
    TForm7 *m_form7 = nullptr;
    TForm8 *m_form8 = nullptr;
    TForm12 *m_form12 = nullptr;
    TForm6 *m_form6 = nullptr;
    // A window of its own, not a child: it must stay usable while a session
    // disables the main window.
    std::unique_ptr<TForm2> m_form2;
    bool m_replayingKey = false;
    TForm3 *m_form3 = nullptr;
    QString m_openFileName; // OpenDialog1's remembered name
    QString m_saveFileName; // SaveDialog1's remembered name
};

} // namespace korvel::ui
