// The main window's File > Open and File > Save commands, the language
// dialog and the captions the language conversions write.

#include "app/ui/filedialogs.h"
#include "app/ui/messagebox.h"
#include "app/ui/tform1.h"
#include "app/ui/tform3.h"
#include "editors/ui/keypreview.h"
#include "editors/ui/settingsdialog.h"
#include "editors/ui/txstringgrid.h"
#include "files/datafile.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

namespace korvel::ui {

// Scans every top-level widget and keeps those that are SettingsDialog instances. languageChanged
// uses the list to hide them.
QList<SettingsDialog *> settingsDialogs()
{
    QList<SettingsDialog *> dialogs;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<SettingsDialog *>(window))
            dialogs << dialog;
    return dialogs;
}

TForm3 *TForm1::languageDialog()
{
    // The dialog is created once, parented to the main window, and connected once, so reopening it
    // never adds a second connection.
    if (!m_form3) {
        m_form3 = new TForm3(m_state, this);
        connect(m_form3, &TForm3::languageChanged, this, &TForm1::languageChanged);
    }
    return m_form3;
}

void TForm1::applyCaptions(captions::CaptionSet set)
{
    // Maps the control names used in the caption table to actions. Menus are reached through their
    // menuAction, so the menu title itself changes. A name missing from the map gives nullptr and
    // is skipped.
    const QHash<QString, QAction *> items = {{"F1", F1->menuAction()},
                                             {"N2", N2},
                                             {"O1", O1},
                                             {"S2", S2},
                                             {"N4", N4},
                                             {"N5", N5},
                                             {"X1", X1},
                                             {"N1", N1->menuAction()},
                                             {"N15", N15},
                                             {"P1", P1->menuAction()},
                                             {"N7", N7},
                                             {"N8", N8},
                                             {"S1", S1->menuAction()},
                                             {"N9", N9},
                                             {"N10", N10},
                                             {"H1", H1->menuAction()},
                                             {"N11", N11},
                                             {"N12", N12}};
    for (const captions::ControlCaption &caption : captions::menuCaptions())
        if (QAction *item = items.value(caption.control))
            item->setText(caption.text(set));

    // Each listed tool button gets the same text as both its label and its tooltip. Names not in
    // the map are skipped.
    const QHash<QString, QAction *> buttons = {{"ToolButton2", ToolButton2},  {"ToolButton3", ToolButton3},
                                               {"ToolButton4", ToolButton4},  {"ToolButton6", ToolButton6},
                                               {"ToolButton7", ToolButton7},  {"ToolButton9", ToolButton9},
                                               {"ToolButton11", ToolButton11}};
    for (const captions::ControlCaption &hint : captions::toolButtonHints()) {
        if (QAction *button = buttons.value(hint.control)) {
            button->setText(hint.text(set));
            button->setToolTip(hint.text(set));
        }
    }
}

void TForm1::applyConversion(const ConversionResult &conversion)
{
    setWindowTitle(conversion.titles.windowCaption);
    setApplicationTitle(conversion.titles.applicationTitle);
    // The caption set is derived from the conversion's language. The window title and application
    // title come directly from the conversion.
    applyCaptions(captions::captionSetOf(conversion.language));
    // The grid's header row and values are data and reload with the views;
    // the cell editors follow the language in force.
    notifyEditorsChanged();
}

void TForm1::resetFileNames()
{
    // Both names become a single space, not empty. They are the starting names passed to the file
    // dialogs.
    m_openFileName = QStringLiteral(" ");
    m_saveFileName = QStringLiteral(" ");
}

void TForm1::commitMainWindowEdit()
{
    // A cell being edited is committed when the focus moves on.
    focusNextControl(focusWidget());
}

void TForm1::commitFileCommandEdits()
{
    // An edit in progress is committed before the file dialog, so it is part of the data that gets
    // saved or replaced.
    commitPendingEdits();
}

void TForm1::showFileError(const QString &message)
{
    // English uses messageDialog with no title, and every other language uses a titled box.
    if (m_state.language() == Language::English)
        messageDialog(this, QMessageBox::Critical, message);
    else
        messageBox(this, QMessageBox::Critical, QStringLiteral("错误"), message);
}

void TForm1::O1Click()
{
    commitFileCommandEdits();
    const std::optional<QString> chosen =
        runFileDialog(this, {FileDialogRequest::Kind::Open, m_openFileName});
    if (chosen) {
        // The name is remembered even when the load fails, so the next Open dialog starts from it.
        m_openFileName = *chosen;
        const LoadResult result = LoadDataFile(m_state, *chosen);
        if (!result.ok())
            showFileError(result.message);
        else if (result.conversion)
            applyConversion(*result.conversion);
    }
    // In every case, also after a cancel or a rejected file, the optional
    // features dialog of the current language gets its enable states right.
    refreshAfterOpen(m_state);
    notifyEditorsChanged();
}

void TForm1::S2Click()
{
    commitFileCommandEdits();
    const std::optional<QString> chosen =
        runFileDialog(this, {FileDialogRequest::Kind::Save, m_saveFileName});
    // A cancelled Save returns at once and keeps the previous name.
    if (!chosen)
        return;
    // The name is remembered before saving, even if the save then fails.
    m_saveFileName = *chosen;
    const SaveResult result = SaveDataFile(m_state, *chosen);
    if (!result.ok)
        showFileError(result.message);
}

void TForm1::N10Click()
{
    commitMainWindowEdit();
    TForm3 *dialog = languageDialog();
    // prepare runs before every exec, because a load may have changed the language since the last
    // time.
    dialog->prepare();
    // languageChanged arrives during this modal exec, emitted from the dialog's OK handler.
    dialog->exec();
}

void TForm1::languageChanged(const LanguageChoice &choice)
{
    // The help viewer of the other language, when one is open.
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->windowTitle() == choice.helpWindowTitle)
            window->close();
    // The chosen language is stored as choice.temp2. A failed write is passed to
    // reportSettingsResult rather than stopping the switch.
    reportSettingsResult(m_settings.writeInteger(SettingsStore::LanguageValue, choice.temp2));
    applyConversion(choice.conversion);
    // Open settings dialogs are hidden, not closed, after the conversion is applied.
    for (SettingsDialog *dialog : settingsDialogs())
        dialog->hide();
}

} // namespace korvel::ui
