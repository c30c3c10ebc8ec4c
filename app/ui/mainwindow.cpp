#include "app/ui/mainwindow.h"

#include "app/keyfilter.h"
#include "common/ui/messagebox.h"
#include "editors/channelcheck.h"
#include "editors/languagetables.h"
#include "editors/ui/channelgrid.h"
#include "editors/ui/dtmfdialog.h"
#include "editors/ui/keypreview.h"
#include "editors/ui/optionalfeaturesform.h"
#include "editors/ui/settingsdialog.h"
#include "link/serialport.h"
#include "link/ui/clonewindowhost.h"
#include "link/ui/portdialog.h"
#include "link/ui/progresswindow.h"
#include "print/ui/aboutbox.h"
#include "print/ui/printpreviewwindow.h"

#include <QApplication>
#include <QDateTime>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace korvel::ui {

namespace {

constexpr int ClientWidth = 800;
constexpr int ClientHeight = 460;
constexpr int StatusPanelWidths[3] = {60, 160, 150};
constexpr int ToolButtonSize = 25;

/** A control's caption as the window is designed; the language tables own it. */
QString startCaption(const char *control)
{
    const captions::ControlCaption *caption = captions::findCaption(QLatin1String(control));
    return caption != nullptr ? caption->atStart : QString();
}

QAction *menuItem(QMenu *menu, const QString &caption, const QKeySequence &shortcut = {}, bool visible = true)
{
    QAction *action = menu->addAction(caption);
    action->setShortcut(shortcut);
    action->setVisible(visible);
    return action;
}

/** The system's long time format without a time zone, which would not fit its panel. */
QString longTimeFormat(const QLocale &locale)
{
    static const QRegularExpression zone(QStringLiteral("\\s*\\bt+\\b"));
    return locale.timeFormat(QLocale::LongFormat).remove(zone).trimmed();
}

} // namespace

void setApplicationTitle(const QString &title)
{
    // The application name, not the display name: Qt would append a display
    // name to every window caption.
    QCoreApplication::setApplicationName(title);
}

MainWindow::MainWindow(QWidget *parent, const QString &settingsLocation)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint),
      m_settings(settingsLocation)
{
    m_windowCaption = QStringLiteral("Korvel写频软件 V1.0");
    updateWindowTitle();
    createMenus();
    createFileCommands();
    createToolBar();

    m_grid = new ChannelGrid(m_state.editors.channels, this);
    m_grid->setObjectName(QStringLiteral("sg1"));
    m_grid->setLanguageSource([this] { return m_state.language(); });
    setCentralWidget(m_grid);
    connect(this, &MainWindow::editorsChanged, m_grid, &ChannelGrid::reload);

    createStatusBar();

    // Client area: everything below the menu bar.
    setFixedSize(ClientWidth, ClientHeight + menuBar()->sizeHint().height());
    // Centred on the screen from the start, so the password prompt can be
    // centred over the main window's position before the window is shown.
    if (QScreen *screen = this->screen()) {
        QRect area(QPoint(), size());
        area.moveCenter(screen->availableGeometry().center());
        move(area.topLeft());
    }

    // A data file dropped on the window is opened.
    setAcceptDrops(true);

    // Key preview: the window sees every key before the focused control does.
    qApp->installEventFilter(this);

    setUpWindow();
    // The numbers are written again whenever the window is activated; writing
    // them now makes them part of the state the undo history starts from, so
    // undoing back to the start never takes them away.
    writeChannelNumbers();
    createEditingActions();

    serialPort = new SerialPort(this);
    serialPort->configureForClone();

    refreshStatusBar();
}

MainWindow::~MainWindow()
{
    qApp->removeEventFilter(this);
    // The grid and its cell editors work on m_state. An editor still open
    // commits its text when it loses the focus on the way out; left to the
    // base class, that happens after the members are gone. Deleting the grid
    // here lets the last commit land while the state still exists.
    delete m_grid;
    m_grid = nullptr;
}

void MainWindow::setUpWindow()
{
    reportSettingsResult(m_settings.load(m_state));
    m_recentFiles = RecentFiles(m_settings.read(SettingsStore::RecentFilesValue).toStringList());
    m_lastFolder = m_settings.read(SettingsStore::LastFolderValue).toString();
    rebuildRecentFilesMenu();
    // Qt paints every widget double-buffered; the grid needs nothing more.
}

void MainWindow::reportSettingsResult(const SettingsResult &result)
{
    if (!result)
        return;
    if (m_state.language() == Language::English)
        messageDialog(this, QMessageBox::Warning, result->message(Language::English));
    else
        messageBox(this, QMessageBox::Warning, QStringLiteral("错误"), result->message(Language::Chinese));
}

void MainWindow::createMenus()
{
    QMenuBar *bar = menuBar();

    fileMenu = bar->addMenu(startCaption("F1"));
    newAction = menuItem(fileMenu, startCaption("N2"), QKeySequence(Qt::CTRL | Qt::Key_N));
    openAction = menuItem(fileMenu, startCaption("O1"), QKeySequence(Qt::CTRL | Qt::Key_O));
    saveAction = menuItem(fileMenu, startCaption("S2"), QKeySequence(Qt::CTRL | Qt::Key_S));
    fileSeparator = fileMenu->addSeparator();
    printAction = menuItem(fileMenu, startCaption("N4"), {}, false);
    previewAction = menuItem(fileMenu, startCaption("N5"), QKeySequence(Qt::CTRL | Qt::Key_P), false);
    exitSeparator = fileMenu->addSeparator();
    exitAction = menuItem(fileMenu, startCaption("X1"), QKeySequence(Qt::CTRL | Qt::Key_X));

    modelMenu = bar->addMenu(QStringLiteral("机型（&M）"));
    modelMenu->menuAction()->setVisible(false);
    modelInfoAction = menuItem(modelMenu, QStringLiteral("机型信息（&M）"));
    modelSeparator = modelMenu->addSeparator();

    editMenu = bar->addMenu(startCaption("N1"));
    featuresAction = menuItem(editMenu, startCaption("N15"));
    editSeparator = editMenu->addSeparator();
    dtmfAction = menuItem(editMenu, QStringLiteral("DTMF"));

    programMenu = bar->addMenu(startCaption("P1"));
    readAction = menuItem(programMenu, startCaption("N7"), QKeySequence(Qt::CTRL | Qt::Key_R));
    writeAction = menuItem(programMenu, startCaption("N8"), QKeySequence(Qt::CTRL | Qt::Key_W));

    setupMenu = bar->addMenu(startCaption("S1"));
    portAction = menuItem(setupMenu, startCaption("N9"));
    languageAction = menuItem(setupMenu, startCaption("N10"), {}, false);

    helpMenu = bar->addMenu(startCaption("H1"));
    helpMenu->menuAction()->setVisible(false);
    helpTopicsAction = menuItem(helpMenu, startCaption("N11"), {}, false);
    aboutAction = menuItem(helpMenu, startCaption("N12"), {}, false);

    connect(newAction, &QAction::triggered, this, &MainWindow::newData);
    connect(openAction, &QAction::triggered, this, &MainWindow::openFile);
    connect(saveAction, &QAction::triggered, this, &MainWindow::saveFile);
    connect(printAction, &QAction::triggered, this, &MainWindow::printChannelList);
    connect(previewAction, &QAction::triggered, this, &MainWindow::previewChannelList);
    connect(exitAction, &QAction::triggered, this, &MainWindow::exitProgram);
    connect(featuresAction, &QAction::triggered, this, &MainWindow::showOptionalFeatures);
    connect(dtmfAction, &QAction::triggered, this, &MainWindow::showDtmfSettings);
    connect(readAction, &QAction::triggered, this, &MainWindow::startRead);
    connect(writeAction, &QAction::triggered, this, &MainWindow::startWrite);
    connect(portAction, &QAction::triggered, this, &MainWindow::showPortDialog);
    connect(languageAction, &QAction::triggered, this, &MainWindow::showLanguageDialog);
    connect(helpTopicsAction, &QAction::triggered, this, &MainWindow::showHelp);
    connect(aboutAction, &QAction::triggered, this, &MainWindow::showAboutBox);

    // A hidden action's shortcut is switched off with it, yet Ctrl+P of the
    // hidden print preview item must keep working.
    m_printShortcut = new QShortcut(previewAction->shortcut(), this);
    m_printShortcut->setContext(Qt::WindowShortcut);
    // QAction reports a hidden action as disabled, so the window's own state
    // decides (a running session disables the window).
    connect(m_printShortcut, &QShortcut::activated, this, [this] {
        if (isEnabled() && !previewAction->isVisible())
            previewAction->trigger();
    });
}

void MainWindow::createToolBar()
{
    toolBar = addToolBar(QStringLiteral("ToolBar1"));
    toolBar->setObjectName(QStringLiteral("ToolBar1"));
    toolBar->setMovable(false);
    toolBar->setFloatable(false);
    toolBar->setContextMenuPolicy(Qt::PreventContextMenu);
    toolBar->toggleViewAction()->setVisible(false);
    toolBar->setIconSize(QSize(18, 18));

    QStyle *st = style();
    auto button = [this](const QIcon &icon, const QString &hint, bool visible) {
        QAction *action = toolBar->addAction(icon, hint);
        action->setToolTip(hint);
        action->setVisible(visible);
        if (QWidget *w = toolBar->widgetForAction(action))
            w->setFixedSize(ToolButtonSize, ToolButtonSize);
        return action;
    };
    newButton = button(st->standardIcon(QStyle::SP_FileIcon), startCaption("ToolButton2"), true);
    openButton = button(st->standardIcon(QStyle::SP_DialogOpenButton), startCaption("ToolButton3"), true);
    saveButton = button(st->standardIcon(QStyle::SP_DialogSaveButton), startCaption("ToolButton4"), true);
    fileDivider = toolBar->addSeparator();
    writeButton = button(st->standardIcon(QStyle::SP_ArrowUp), startCaption("ToolButton6"), true);
    readButton = button(st->standardIcon(QStyle::SP_ArrowDown), startCaption("ToolButton7"), true);
    sessionDivider = toolBar->addSeparator();
    previewButton =
        button(st->standardIcon(QStyle::SP_FileDialogDetailedView), startCaption("ToolButton9"), false);
    helpDivider = toolBar->addSeparator();
    helpDivider->setVisible(false);
    helpButton = button(st->standardIcon(QStyle::SP_DialogHelpButton), startCaption("ToolButton11"), false);

    // The session buttons show a running session by staying down; a click
    // only starts the session, which puts its button down itself.
    for (QAction *session : {writeButton, readButton}) {
        session->setCheckable(true);
        connect(session, &QAction::triggered, this, [this, session](bool checked) {
            session->setChecked(!checked);
            if (session == writeButton)
                startWrite();
            else
                startRead();
        });
    }
    connect(newButton, &QAction::triggered, this, &MainWindow::newData);
    connect(openButton, &QAction::triggered, this, &MainWindow::openFile);
    connect(saveButton, &QAction::triggered, this, &MainWindow::saveFile);
    connect(previewButton, &QAction::triggered, this, &MainWindow::previewChannelList);
    connect(helpButton, &QAction::triggered, this, &MainWindow::showHelp);
}

void MainWindow::createStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    for (int i = 0; i < 3; ++i) {
        m_panels[i] = new QLabel(bar);
        m_panels[i]->setFixedWidth(StatusPanelWidths[i]);
        m_panels[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // A label whose size is not fixed both ways asks its parent for a new
        // layout on every setText, and the status bar answers that by
        // repainting itself and every panel. With the height fixed too, the
        // clock's tick repaints the clock panel alone.
        m_panels[i]->setFixedHeight(m_panels[i]->sizeHint().height());
        bar->addWidget(m_panels[i]);
    }
    // The clock panel changes once a second: one wake-up at the start of each
    // second, none in between, so an idle program sleeps. The port and
    // language panels change at once with what they show (the port dialog's
    // OK; a language switch or a load, which reload every view).
    m_statusClock = [] { return QDateTime::currentDateTime(); };
    m_statusTimer = new QTimer(this);
    m_statusTimer->setSingleShot(true);
    m_statusTimer->setTimerType(Qt::PreciseTimer);
    connect(m_statusTimer, &QTimer::timeout, this, &MainWindow::refreshStatusBar);
    connect(this, &MainWindow::editorsChanged, this, &MainWindow::refreshStatusBar);
}

void MainWindow::setStatusClock(StatusClock clock)
{
    m_statusClock = std::move(clock);
    refreshStatusBar();
}

QLabel *MainWindow::statusPanel(int index) const
{
    return index >= 0 && index < 3 ? m_panels[index] : nullptr;
}

void MainWindow::notifyEditorsChanged()
{
    emit editorsChanged();
    recordEdit();
}

void MainWindow::createDialogs()
{
    // The dialogs live until the end of the run and are shown and hidden. They
    // are created in a fixed order: port dialog, language dialog, optional
    // features (English, Chinese), DTMF, print preview with its report, about
    // box, progress window.
    m_portDialog = new PortDialog(
        m_state.PortName, m_state.languageSource(),
        [this](const QString &name) {
            reportSettingsResult(m_settings.writeString(SettingsStore::PortValue, name));
        },
        this);
    connect(m_portDialog, &PortDialog::portStored, this, &MainWindow::refreshStatusBar);
    languageDialog();
    m_englishFeaturesDialog = new OptionalFeaturesForm(m_state.editors, Language::English, this);
    m_chineseFeaturesDialog = new OptionalFeaturesForm(m_state.editors, Language::Chinese, this);
    m_dtmfDialog = new DtmfDialog(m_state.editors.dtmf, m_state.languageSource(), this);
    for (SettingsDialog *dialog : std::initializer_list<SettingsDialog *>{
             m_englishFeaturesDialog, m_chineseFeaturesDialog, m_dtmfDialog}) {
        connect(this, &MainWindow::editorsChanged, dialog, &SettingsDialog::reload);
        connect(dialog, &SettingsDialog::edited, &m_editingContext, [this] { recordEdit(); });
    }
    m_printPreview = new PrintPreviewWindow(m_state.editors.channels, m_state.languageSource(), this, this);
    m_printPreview->setWindowFlag(Qt::Window);
    m_printPreview->setCommitEdits([this] { commitMainWindowEdit(); });
    m_aboutBox = new AboutBox(m_state.languageSource(), this);
    m_progressWindow = std::make_unique<ProgressWindow>(serialPort, this);
    // The clone sessions: responseTimer, the session state and the memory images, over serialPort and
    // ProgressWindow.
    m_clone =
        new CloneWindowHost({m_state.editors, m_state.PortName, m_state.languageSource()}, *serialPort,
                            m_progressWindow.get(), this, [this](SessionKind kind, bool down) {
                                (kind == SessionKind::Write ? writeButton : readButton)->setChecked(down);
                            });
    m_clone->setCommitEdits([this] { commitPendingEdits(); });
    m_clone->setVerifyAfterWrite(verifyWriteAction->isChecked());
    connect(m_clone, &CloneDriver::editorsChanged, this, &MainWindow::notifyEditorsChanged);
    connect(m_clone, &CloneDriver::readDecoded, &m_editingContext, [this] { markEditorsSaved(); });
}

void MainWindow::showPortDialog()
{
    if (m_portDialog != nullptr)
        m_portDialog->showModalFor(this);
}

void MainWindow::commitPendingEdits()
{
    commitMainWindowEdit();
    for (SettingsDialog *dialog : settingsDialogs())
        if (dialog->isVisible())
            dialog->commitPendingEdits();
}

void MainWindow::writeChannelNumbers()
{
    m_state.editors.channels.writeChannelNumbers();
    m_grid->reload();
}

void MainWindow::refreshStatusBar()
{
    const QLocale locale = QLocale::system();
    const QDateTime now = m_statusClock();
    m_panels[0]->setText(QLatin1Char(' ') + m_state.PortName.trimmed());
    m_panels[2]->setText(QLatin1Char(' ') + locale.toString(now.date(), QLocale::ShortFormat) +
                         QLatin1Char(' ') + locale.toString(now.time(), longTimeFormat(locale)));
    m_panels[1]->setText(m_state.EnglishMode != 0 ? QStringLiteral("  Frequency [100-600MHz]")
                                                  : QStringLiteral("  频率范围 [100-600MHz] "));
    // A panel keeps its width unless its text needs more: device paths such
    // as /dev/ttyUSB0 and the English range do not fit the narrow panels.
    for (int i = 0; i < 3; ++i)
        m_panels[i]->setFixedWidth(std::max(StatusPanelWidths[i], m_panels[i]->sizeHint().width()));
    // Next: just after the coming second begins. A timer that fires a little
    // early finds the old second and comes back for the rest.
    m_statusTimer->start(1000 - now.time().msec());
}

void MainWindow::showEvent(QShowEvent *event)
{
    // Showing the window activates it; without a window manager no activation
    // event may follow.
    writeChannelNumbers();
    QMainWindow::showEvent(event);
}

void MainWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        writeChannelNumbers();
    QMainWindow::changeEvent(event);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && !m_replayingKey && watched->isWidgetType()) {
        auto *receiver = static_cast<QWidget *>(watched);
        if (receiver->window() == this)
            return filterKeyPress(receiver, static_cast<QKeyEvent *>(event));
    }
    if (event->type() == QEvent::InputMethod && watched->isWidgetType() &&
        static_cast<QWidget *>(watched)->window() == this) {
        // Text committed by an input method is typed text too: the same
        // filter applies to each of its characters (Enter never comes this way).
        auto *input = static_cast<QInputMethodEvent *>(event);
        QString kept;
        for (QChar c : input->commitString()) {
            const FilteredKey result = korvel::filterKeyPress(m_grid->Col(), c);
            if (!result.character.isNull() && !result.moveFocus)
                kept += result.character;
        }
        if (kept != input->commitString())
            input->setCommitString(kept, input->replacementStart(), input->replacementLength());
    }
    return QMainWindow::eventFilter(watched, event);
}

bool MainWindow::filterKeyPress(QWidget *receiver, QKeyEvent *event)
{
    // Only characters reach the filter; navigation and editing keys that type
    // nothing (arrows, Tab, Delete, function keys) pass untouched.
    const QString text = event->text();
    if (text.isEmpty())
        return false;
    // Shortcuts (Ctrl+A, Ctrl+C, Ctrl+V, Ctrl+Z...) are commands, not typed characters.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
        return false;
    default:
        break;
    }
    const QChar typed =
        (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) ? QChar(13) : text.at(0);
    const FilteredKey result = korvel::filterKeyPress(m_grid->Col(), typed);
    if (result.character.isNull())
        return true; // discarded
    if (result.moveFocus) {
        // Next control in tab order, forward, from the control that got the key.
        focusNextControl(receiver);
        return true;
    }
    if (result.character == typed)
        return false;
    // Pass the character changed (lower-case i, n, d become capitals).
    QKeyEvent replaced(event->type(), event->key(), event->modifiers() | Qt::ShiftModifier,
                       QString(result.character), event->isAutoRepeat(), event->count());
    m_replayingKey = true;
    QCoreApplication::sendEvent(receiver, &replaced);
    m_replayingKey = false;
    return true;
}

void MainWindow::exitProgram()
{
    close();
}

void MainWindow::startWrite()
{
    if (m_clone != nullptr)
        m_clone->startWrite();
}

void MainWindow::startRead()
{
    // The read replaces the editors: unsaved changes are offered for saving first.
    if (m_clone != nullptr && confirmUnsavedChanges())
        m_clone->session().startRead();
}

// Help topics: there is no help in this build.
void MainWindow::showHelp() {}

// Commands of the other subsystems; each is filled in where its window lives.

void MainWindow::newData()
{
    commitPendingEdits();
    recordEdit();
    // With unsaved changes the question whether to save them (under the name
    // saved last) takes the place of the plain confirmation.
    const bool unsaved = hasUnsavedChanges();
    const bool saveConfirmed = unsaved && confirmUnsavedChanges();
    resetFileNames();
    const Language language = m_state.language();
    const NewCommandTexts texts = newCommandTexts(language);
    const bool confirmed = unsaved ? saveConfirmed
                           : language == Language::English
                               ? messageDialog(this, QMessageBox::Warning, texts.text,
                                               QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes
                               : messageBox(this, QMessageBox::Warning, texts.caption, texts.text,
                                            QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
    if (!confirmed)
        return;
    applyNewCommand(m_state.editors, language);
    setDocument(QString());
    notifyEditorsChanged();
    markEditorsSaved();
}

void MainWindow::showOptionalFeatures()
{
    if (OptionalFeaturesForm *form = featuresForm(m_state.language()))
        form->showDialog();
}

void MainWindow::showDtmfSettings()
{
    if (m_dtmfDialog)
        m_dtmfDialog->showDialog();
}

// Printing: the preview window runs the preview and the print commands.
void MainWindow::printChannelList()
{
    if (m_printPreview)
        m_printPreview->printChannelList();
}

void MainWindow::previewChannelList()
{
    if (!m_printPreview)
        return;
    // The settings dialogs are hidden while the preview shows, in either language.
    const QList<SettingsDialog *> dialogs = settingsDialogs();
    m_printPreview->setDialogs(QList<QWidget *>(dialogs.begin(), dialogs.end()));
    m_printPreview->previewChannelList();
}

void MainWindow::showAboutBox()
{
    if (m_aboutBox)
        m_aboutBox->exec();
}

} // namespace korvel::ui
