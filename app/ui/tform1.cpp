#include "app/ui/tform1.h"

#include "app/keyfilter.h"
#include "app/languagetables.h"
#include "app/ui/messagebox.h"
#include "editors/channelcheck.h"
#include "editors/ui/keypreview.h"
#include "editors/ui/optionalfeaturesform.h"
#include "editors/ui/settingsdialog.h"
#include "editors/ui/tform7.h"
#include "editors/ui/txstringgrid.h"
#include "link/tcomm.h"
#include "link/ui/clonewindowhost.h"
#include "link/ui/tform2.h"
#include "link/ui/tform6.h"
#include "print/ui/tform12.h"
#include "print/ui/tform8.h"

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

TForm1::TForm1(QWidget *parent, const QString &settingsLocation)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint),
      m_settings(settingsLocation)
{
    setWindowTitle(QStringLiteral("Korvel写频软件 V1.0"));
    createMenus();
    createToolBar();

    m_sg1 = new TXStringGrid(m_state.editors.sg1, this);
    m_sg1->setObjectName(QStringLiteral("sg1"));
    m_sg1->setLanguageSource([this] { return m_state.language(); });
    setCentralWidget(m_sg1);
    connect(this, &TForm1::editorsChanged, m_sg1, &TXStringGrid::reload);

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

    // Key preview: the window sees every key before the focused control does.
    qApp->installEventFilter(this);

    FormCreate();

    Comm1 = new TComm(this);
    Comm1->applyComm1Values();

    Timer1 = new QTimer(this);
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    Timer1->start();
    Timer1Timer();
}

TForm1::~TForm1()
{
    qApp->removeEventFilter(this);
}

void TForm1::FormCreate()
{
    reportSettingsResult(m_settings.load(m_state));
    // Qt paints every widget double-buffered; sg1 needs nothing more.
}

void TForm1::reportSettingsResult(const SettingsResult &result)
{
    if (!result)
        return;
    if (m_state.language() == Language::English)
        messageDialog(this, QMessageBox::Warning, result->message(Language::English));
    else
        messageBox(this, QMessageBox::Warning, QStringLiteral("错误"), result->message(Language::Chinese));
}

void TForm1::createMenus()
{
    QMenuBar *bar = menuBar();

    F1 = bar->addMenu(startCaption("F1"));
    N2 = menuItem(F1, startCaption("N2"), QKeySequence(Qt::CTRL | Qt::Key_N));
    O1 = menuItem(F1, startCaption("O1"), QKeySequence(Qt::CTRL | Qt::Key_O));
    S2 = menuItem(F1, startCaption("S2"), QKeySequence(Qt::CTRL | Qt::Key_S));
    N3 = F1->addSeparator();
    N4 = menuItem(F1, startCaption("N4"), {}, false);
    N5 = menuItem(F1, startCaption("N5"), QKeySequence(Qt::CTRL | Qt::Key_P), false);
    N6 = F1->addSeparator();
    X1 = menuItem(F1, startCaption("X1"), QKeySequence(Qt::CTRL | Qt::Key_X));

    N13 = bar->addMenu(QStringLiteral("机型（&M）"));
    N13->menuAction()->setVisible(false);
    N14 = menuItem(N13, QStringLiteral("机型信息（&M）"));
    N16 = N13->addSeparator();

    N1 = bar->addMenu(startCaption("N1"));
    N15 = menuItem(N1, startCaption("N15"));
    N17 = N1->addSeparator();
    DTMF1 = menuItem(N1, QStringLiteral("DTMF"));

    P1 = bar->addMenu(startCaption("P1"));
    N7 = menuItem(P1, startCaption("N7"), QKeySequence(Qt::CTRL | Qt::Key_R));
    N8 = menuItem(P1, startCaption("N8"), QKeySequence(Qt::CTRL | Qt::Key_W));

    S1 = bar->addMenu(startCaption("S1"));
    N9 = menuItem(S1, startCaption("N9"));
    N10 = menuItem(S1, startCaption("N10"), {}, false);

    H1 = bar->addMenu(startCaption("H1"));
    H1->menuAction()->setVisible(false);
    N11 = menuItem(H1, startCaption("N11"), {}, false);
    N12 = menuItem(H1, startCaption("N12"), {}, false);

    connect(N2, &QAction::triggered, this, &TForm1::N2Click);
    connect(O1, &QAction::triggered, this, &TForm1::O1Click);
    connect(S2, &QAction::triggered, this, &TForm1::S2Click);
    connect(N4, &QAction::triggered, this, &TForm1::N4Click);
    connect(N5, &QAction::triggered, this, &TForm1::N5Click);
    connect(X1, &QAction::triggered, this, &TForm1::X1Click);
    connect(N15, &QAction::triggered, this, &TForm1::N15Click);
    connect(DTMF1, &QAction::triggered, this, &TForm1::DTMF1Click);
    connect(N7, &QAction::triggered, this, &TForm1::N7Click);
    connect(N8, &QAction::triggered, this, &TForm1::N8Click);
    connect(N9, &QAction::triggered, this, &TForm1::N9Click);
    connect(N10, &QAction::triggered, this, &TForm1::N10Click);
    connect(N11, &QAction::triggered, this, &TForm1::N11Click);
    connect(N12, &QAction::triggered, this, &TForm1::N12Click);

    // A hidden action's shortcut is switched off with it, yet Ctrl+P of the
    // hidden print preview item must keep working.
    m_printShortcut = new QShortcut(N5->shortcut(), this);
    m_printShortcut->setContext(Qt::WindowShortcut);
    // QAction reports a hidden action as disabled, so the window's own state
    // decides (a running session disables the window).
    connect(m_printShortcut, &QShortcut::activated, this, [this] {
        if (isEnabled() && !N5->isVisible())
            N5->trigger();
    });
}

void TForm1::createToolBar()
{
    ToolBar1 = addToolBar(QStringLiteral("ToolBar1"));
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setContextMenuPolicy(Qt::PreventContextMenu);
    ToolBar1->toggleViewAction()->setVisible(false);
    ToolBar1->setIconSize(QSize(18, 18));

    QStyle *st = style();
    auto button = [this](const QIcon &icon, const QString &hint, bool visible) {
        QAction *action = ToolBar1->addAction(icon, hint);
        action->setToolTip(hint);
        action->setVisible(visible);
        if (QWidget *w = ToolBar1->widgetForAction(action))
            w->setFixedSize(ToolButtonSize, ToolButtonSize);
        return action;
    };
    ToolButton2 = button(st->standardIcon(QStyle::SP_FileIcon), startCaption("ToolButton2"), true);
    ToolButton3 = button(st->standardIcon(QStyle::SP_DialogOpenButton), startCaption("ToolButton3"), true);
    ToolButton4 = button(st->standardIcon(QStyle::SP_DialogSaveButton), startCaption("ToolButton4"), true);
    ToolButton5 = ToolBar1->addSeparator();
    ToolButton6 = button(st->standardIcon(QStyle::SP_ArrowUp), startCaption("ToolButton6"), true);
    ToolButton7 = button(st->standardIcon(QStyle::SP_ArrowDown), startCaption("ToolButton7"), true);
    ToolButton8 = ToolBar1->addSeparator();
    ToolButton9 =
        button(st->standardIcon(QStyle::SP_FileDialogDetailedView), startCaption("ToolButton9"), false);
    ToolButton10 = ToolBar1->addSeparator();
    ToolButton10->setVisible(false);
    ToolButton11 = button(st->standardIcon(QStyle::SP_DialogHelpButton), startCaption("ToolButton11"), false);

    // The session buttons show a running session by staying down; a click
    // only starts the session, which puts its button down itself.
    for (QAction *session : {ToolButton6, ToolButton7}) {
        session->setCheckable(true);
        connect(session, &QAction::triggered, this, [this, session](bool checked) {
            session->setChecked(!checked);
            if (session == ToolButton6)
                ToolButton6Click();
            else
                ToolButton7Click();
        });
    }
    connect(ToolButton2, &QAction::triggered, this, &TForm1::ToolButton2Click);
    connect(ToolButton3, &QAction::triggered, this, &TForm1::ToolButton3Click);
    connect(ToolButton4, &QAction::triggered, this, &TForm1::ToolButton4Click);
    connect(ToolButton9, &QAction::triggered, this, &TForm1::ToolButton9Click);
    connect(ToolButton11, &QAction::triggered, this, &TForm1::ToolButton11Click);
}

void TForm1::createStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    for (int i = 0; i < 3; ++i) {
        m_panels[i] = new QLabel(bar);
        m_panels[i]->setFixedWidth(StatusPanelWidths[i]);
        m_panels[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        bar->addWidget(m_panels[i]);
    }
}

QLabel *TForm1::statusPanel(int index) const
{
    return index >= 0 && index < 3 ? m_panels[index] : nullptr;
}

void TForm1::notifyEditorsChanged()
{
    emit editorsChanged();
}

void TForm1::createDialogs()
{
    // The dialogs live until the end of the run and are shown and hidden. They
    // are created in a fixed order: port dialog, language dialog, optional
    // features (English, Chinese), DTMF, print preview with its report, about
    // box, progress window.
    m_form6 = new TForm6(
        m_state,
        [this](const QString &name) {
            reportSettingsResult(m_settings.writeString(SettingsStore::PortValue, name));
        },
        this);
    languageDialog();
    m_form4 = new OptionalFeaturesForm(m_state, Language::English, this);
    m_form5 = new OptionalFeaturesForm(m_state, Language::Chinese, this);
    m_form7 = new TForm7(m_state, this);
    for (SettingsDialog *dialog : std::initializer_list<SettingsDialog *>{m_form4, m_form5, m_form7})
        connect(this, &TForm1::editorsChanged, dialog, &SettingsDialog::reload);
    m_form8 = new TForm8(m_state, this, this);
    m_form8->setWindowFlag(Qt::Window);
    m_form8->setCommitEdits([this] { commitMainWindowEdit(); });
    m_form12 = new TForm12(m_state, this);
    m_form2 = std::make_unique<TForm2>(Comm1, this);
    // The clone sessions: Tim1, the session state and the memory images, over Comm1 and TForm2.
    m_clone = new CloneWindowHost(m_state, *Comm1, m_form2.get(), this, [this](SessionKind kind, bool down) {
        (kind == SessionKind::Write ? ToolButton6 : ToolButton7)->setChecked(down);
    });
    m_clone->setCommitEdits([this] { commitPendingEdits(); });
    connect(m_clone, &CloneDriver::editorsChanged, this, &TForm1::notifyEditorsChanged);
}

void TForm1::N9Click()
{
    if (m_form6 != nullptr)
        m_form6->showModalFor(this);
}

void TForm1::commitPendingEdits()
{
    commitMainWindowEdit();
    for (SettingsDialog *dialog : settingsDialogs())
        if (dialog->isVisible())
            dialog->commitPendingEdits();
}

void TForm1::FormActivate()
{
    m_state.editors.sg1.writeChannelNumbers();
    m_sg1->reload();
}

void TForm1::Timer1Timer()
{
    const QLocale locale = QLocale::system();
    const QDateTime now = QDateTime::currentDateTime();
    m_panels[0]->setText(QLatin1Char(' ') + m_state.PortName.trimmed());
    m_panels[2]->setText(QLatin1Char(' ') + locale.toString(now.date(), QLocale::ShortFormat) +
                         QLatin1Char(' ') + locale.toString(now.time(), longTimeFormat(locale)));
    m_panels[1]->setText(m_state.EnglishMode != 0 ? QStringLiteral("  Frequency [100-600MHz]")
                                                  : QStringLiteral("  频率范围 [100-600MHz] "));
    // A panel keeps its width unless its text needs more: device paths such
    // as /dev/ttyUSB0 and the English range do not fit the narrow panels.
    for (int i = 0; i < 3; ++i)
        m_panels[i]->setFixedWidth(std::max(StatusPanelWidths[i], m_panels[i]->sizeHint().width()));
}

void TForm1::showEvent(QShowEvent *event)
{
    // Showing the window activates it; without a window manager no activation
    // event may follow.
    FormActivate();
    QMainWindow::showEvent(event);
}

void TForm1::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
    QMainWindow::changeEvent(event);
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && !m_replayingKey && watched->isWidgetType()) {
        auto *receiver = static_cast<QWidget *>(watched);
        if (receiver->window() == this)
            return FormKeyPress(receiver, static_cast<QKeyEvent *>(event));
    }
    if (event->type() == QEvent::InputMethod && watched->isWidgetType() &&
        static_cast<QWidget *>(watched)->window() == this) {
        // Text committed by an input method is typed text too: the same
        // filter applies to each of its characters (Enter never comes this way).
        auto *input = static_cast<QInputMethodEvent *>(event);
        QString kept;
        for (QChar c : input->commitString()) {
            const FilteredKey result = korvel::FormKeyPress(m_sg1->Col(), c);
            if (!result.character.isNull() && !result.moveFocus)
                kept += result.character;
        }
        if (kept != input->commitString())
            input->setCommitString(kept, input->replacementStart(), input->replacementLength());
    }
    return QMainWindow::eventFilter(watched, event);
}

bool TForm1::FormKeyPress(QWidget *receiver, QKeyEvent *event)
{
    // Only characters reach the filter; navigation and editing keys that type
    // nothing (arrows, Tab, Delete, function keys) pass untouched.
    const QString text = event->text();
    if (text.isEmpty())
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
    const FilteredKey result = korvel::FormKeyPress(m_sg1->Col(), typed);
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

void TForm1::X1Click()
{
    close();
}

void TForm1::ToolButton6Click()
{
    if (m_clone != nullptr)
        m_clone->session().ToolButton6Click();
}

void TForm1::ToolButton7Click()
{
    if (m_clone != nullptr)
        m_clone->session().ToolButton7Click();
}

void TForm1::N7Click()
{
    ToolButton7Click();
}

void TForm1::N8Click()
{
    ToolButton6Click();
}

void TForm1::ToolButton2Click()
{
    N2Click();
}

void TForm1::ToolButton3Click()
{
    O1Click();
}

void TForm1::ToolButton4Click()
{
    S2Click();
}

void TForm1::ToolButton9Click()
{
    N5Click();
}

// Help topics: there is no help in this build.
void TForm1::ToolButton11Click() {}
void TForm1::N11Click() {}

// Commands of the other subsystems; each is filled in where its window lives.

void TForm1::N2Click()
{
    commitPendingEdits();
    resetFileNames();
    const Language language = m_state.language();
    const NewCommandTexts texts = newCommandTexts(language);
    const bool confirmed = language == Language::English
                               ? messageDialog(this, QMessageBox::Warning, texts.text,
                                               QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes
                               : messageBox(this, QMessageBox::Warning, texts.caption, texts.text,
                                            QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
    if (!confirmed)
        return;
    applyNewCommand(m_state.editors, language);
    notifyEditorsChanged();
}

void TForm1::N15Click()
{
    if (OptionalFeaturesForm *form = featuresForm(m_state.language()))
        form->showDialog();
}

void TForm1::DTMF1Click()
{
    if (m_form7)
        m_form7->showDialog();
}

// Printing: the preview window runs the preview and the print commands.
void TForm1::N4Click()
{
    if (m_form8)
        m_form8->N4Click();
}

void TForm1::N5Click()
{
    if (!m_form8)
        return;
    // The settings dialogs are hidden while the preview shows, in either language.
    const QList<SettingsDialog *> dialogs = settingsDialogs();
    m_form8->setDialogs(QList<QWidget *>(dialogs.begin(), dialogs.end()));
    m_form8->N5Click();
}

void TForm1::N12Click()
{
    if (m_form12)
        m_form12->exec();
}

} // namespace korvel::ui
