/*
 * Tests the main window as built: menu and toolbar captions, shortcuts, order and visibility,
 * window and grid geometry, the status bar panels and their clock timer, timers while idle,
 * keyboard and input-method filtering in the channel grid, cursor limits, and the stored
 * verify-after-write choice. init installs a message handler that records each MessageRequest and
 * answers Ok, so no modal box waits for a user, then creates a fresh MainWindow. cleanup destroys
 * the window before removing the handler. Tests that need keyboard focus show the window and wait
 * until it is active.
 */
#include "testenv.h"

#include "app/ui/mainwindow.h"
#include "common/ui/messagebox.h"
#include "editors/ui/channelgrid.h"
#include "link/ui/clonewindowhost.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>

using namespace korvel;
using namespace korvel::ui;

class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void menus_data();
    void menus();
    void hiddenMenusStayHidden();
    void hiddenPrintItemKeepsCtrlP();
    void toolbar_data();
    void toolbar();
    void windowAndGrid();
    void statusBar();
    void statusClockFollowsTheSecond();
    void statusBarRepaintsOnlyChangedPanels();
    void idleWindowHasNoPeriodicTimers();
    void activationWritesChannelNumbers();
    void keyboardFilter_data();
    void keyboardFilter();
    void inputMethodTextIsFiltered();
    void cursorStaysOffFixedCells();
    void verifyChoiceOutlivesTheRun();

private:
    // Recreated by init for each test function and for each data row.
    std::unique_ptr<MainWindow> m_form;
    // Messages the window asked to show, in order; tests check the last text or that none came.
    QList<MessageRequest> m_messages;
};

void TestMainWindow::init()
{
    m_messages.clear();
    setMessageHandler([this](const MessageRequest &request) {
        m_messages.append(request);
        // Answering Ok lets code that asks a question carry on without a user.
        return QMessageBox::Ok;
    });
    m_form = std::make_unique<MainWindow>();
}

void TestMainWindow::cleanup()
{
    // The window is destroyed while the handler is still set, so messages shown during teardown
    // are still recorded.
    m_form.reset();
    setMessageHandler({});
}

static QAction *actionNamed(MainWindow &f, const QByteArray &name)
{
    // Maps control names to the window's actions and menu actions; an unknown name gives a null
    // pointer, which menus() checks.
    const QHash<QByteArray, QAction *> actions = {
        {"N2", f.newAction},
        {"O1", f.openAction},
        {"S2", f.saveAction},
        {"N4", f.printAction},
        {"N5", f.previewAction},
        {"X1", f.exitAction},
        {"N14", f.modelInfoAction},
        {"N15", f.featuresAction},
        {"DTMF1", f.dtmfAction},
        {"N7", f.readAction},
        {"N8", f.writeAction},
        {"N9", f.portAction},
        {"N10", f.languageAction},
        {"N11", f.helpTopicsAction},
        {"N12", f.aboutAction},
        {"F1", f.fileMenu->menuAction()},
        {"N13", f.modelMenu->menuAction()},
        {"N1", f.editMenu->menuAction()},
        {"P1", f.programMenu->menuAction()},
        {"S1", f.setupMenu->menuAction()},
        {"H1", f.helpMenu->menuAction()},
    };
    return actions.value(name);
}

void TestMainWindow::menus_data()
{
    // Expected caption, shortcut and visibility per item. Some captions mix a full-width opening
    // parenthesis with an ASCII closing one, and the comparison is exact. Hidden items still exist
    // with their captions and shortcuts.
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::addColumn<bool>("visible");
    auto row = [](const char *name, const char *caption, const QKeySequence &key, bool visible) {
        // clang-format off
        QTest::newRow(name) << QByteArray(name) << QString::fromUtf8(caption) << key << visible;
        // clang-format on
    };
    row("F1", "文件（&F）", {}, true);
    row("N2", "新建（&N)", QKeySequence("Ctrl+N"), true);
    row("O1", "打开（&O）", QKeySequence("Ctrl+O"), true);
    row("S2", "保存（&S）", QKeySequence("Ctrl+S"), true);
    row("N4", "打印（&P)", {}, false);
    // N5 is hidden yet holds Ctrl+P; hiddenPrintItemKeepsCtrlP checks that the key still works.
    row("N5", "打印（&P）", QKeySequence("Ctrl+P"), false);
    row("X1", "退出（&X）", QKeySequence("Ctrl+X"), true);
    row("N13", "机型（&M）", {}, false);
    row("N14", "机型信息（&M）", {}, true);
    row("N1", "编辑（&E）", {}, true);
    row("N15", "可选功能（&O）", {}, true);
    row("DTMF1", "DTMF", {}, true);
    row("P1", "编程（&P）", {}, true);
    row("N7", "从对讲机读取数据", QKeySequence("Ctrl+R"), true);
    row("N8", "向对讲机写入数据", QKeySequence("Ctrl+W"), true);
    row("S1", "设置（&S）", {}, true);
    row("N9", "通信端口（&C）", {}, true);
    row("N10", "语言文件（&L）", {}, false);
    row("H1", "帮助（&H）", {}, false);
    row("N11", "帮助主题（&H）", {}, false);
    row("N12", "关于（&A）", {}, false);
}

void TestMainWindow::menus()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, caption);
    QFETCH(QKeySequence, shortcut);
    QFETCH(bool, visible);
    QAction *action = actionNamed(*m_form, name);
    QVERIFY(action);
    QCOMPARE(action->text(), caption);
    QCOMPARE(action->shortcut(), shortcut);
    QCOMPARE(action->isVisible(), visible);
}

void TestMainWindow::hiddenMenusStayHidden()
{
    // The separators sit where the menus put them, and the menu bar order is fixed.
    QCOMPARE(m_form->fileMenu->actions(),
             QList<QAction *>({m_form->newAction, m_form->openAction, m_form->saveAction,
                               m_form->exportChannelsAction, m_form->importChannelsAction,
                               m_form->restoreBackupAction, m_form->fileSeparator, m_form->printAction,
                               m_form->previewAction, m_form->recentFilesMenu->menuAction(),
                               m_form->exitSeparator, m_form->exitAction}));
    QVERIFY(m_form->fileSeparator->isSeparator() && m_form->exitSeparator->isSeparator());
    // The undo and channel items follow the dialogs.
    QCOMPARE(m_form->editMenu->actions().mid(0, 4),
             QList<QAction *>({m_form->featuresAction, m_form->editSeparator, m_form->dtmfAction,
                               m_form->editMenu->actions().at(3)}));
    // The fourth edit menu item has no named member, so it is taken from the list itself and must
    // be a separator.
    QVERIFY(m_form->editMenu->actions().at(3)->isSeparator());
    QCOMPARE(m_form->editMenu->actions().at(4), m_form->undoAction);
    QVERIFY(m_form->editSeparator->isSeparator() && m_form->modelSeparator->isSeparator());
    QCOMPARE(m_form->menuBar()->actions(),
             QList<QAction *>({m_form->fileMenu->menuAction(), m_form->modelMenu->menuAction(),
                               m_form->editMenu->menuAction(), m_form->programMenu->menuAction(),
                               m_form->setupMenu->menuAction(), m_form->helpMenu->menuAction()}));
}

// The shortcut of a hidden action still fires from a key pressed in the grid, as long as the
// window is enabled.
void TestMainWindow::hiddenPrintItemKeepsCtrlP()
{
    int previews = 0;
    connect(m_form->previewAction, &QAction::triggered, this, [&previews] { ++previews; });
    m_form->show();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    // The key goes to the grid, so the shortcut is resolved from inside the window and not through
    // the menu.
    QTest::keyClick(m_form->grid(), Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(previews, 1);
    // While a session runs the window is disabled and takes no commands.
    m_form->setEnabled(false);
    QTest::keyClick(m_form->grid(), Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(previews, 1);
}

void TestMainWindow::toolbar_data()
{
    // Rows are numbered from 2 in toolbar order; rows with divider true are separators and carry
    // no hint, and the entries from 9 on are hidden.
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("divider");
    // clang-format off
    QTest::newRow("2") << 2 << "新建" << true << false;
    QTest::newRow("3") << 3 << "打开" << true << false;
    QTest::newRow("4") << 4 << "保存" << true << false;
    QTest::newRow("5") << 5 << "" << true << true;
    QTest::newRow("6") << 6 << "写频" << true << false;
    QTest::newRow("7") << 7 << "读频" << true << false;
    QTest::newRow("8") << 8 << "" << true << true;
    QTest::newRow("9") << 9 << "打印" << false << false;
    QTest::newRow("10") << 10 << "" << false << true;
    QTest::newRow("11") << 11 << "帮助" << false << false;
    // clang-format on
}

void TestMainWindow::toolbar()
{
    QFETCH(int, number);
    QFETCH(QString, hint);
    QFETCH(bool, visible);
    QFETCH(bool, divider);
    MainWindow &f = *m_form;
    QAction *buttons[] = {f.newButton,  f.openButton,     f.saveButton,    f.fileDivider, f.writeButton,
                          f.readButton, f.sessionDivider, f.previewButton, f.helpDivider, f.helpButton};
    // number - 2 turns row 2 into index 0, and the button must sit at that same index in the
    // toolbar's action list.
    QAction *button = buttons[number - 2];
    QCOMPARE(f.toolBar->actions().indexOf(button), number - 2);
    QCOMPARE(button->isSeparator(), divider);
    QCOMPARE(button->isVisible(), visible);
    // Separators have no tool tip, so the hint is compared for buttons only.
    if (!divider)
        QCOMPARE(button->toolTip(), hint);
}

void TestMainWindow::windowAndGrid()
{
    MainWindow &f = *m_form;
    QCOMPARE(f.windowTitle(), QStringLiteral("Korvel写频软件 V1.0"));
    // The area below the menu bar is 460 high and the window 800 wide; equal minimum and maximum
    // sizes keep the window from being resized.
    QCOMPARE(f.height() - f.menuBar()->sizeHint().height(), 460);
    QCOMPARE(f.width(), 800);
    QCOMPARE(f.minimumSize(), f.maximumSize());
    ChannelGrid *grid = f.grid();
    // 17 rows, header row 0 plus channels 1 to 16, and 10 columns with fixed widths.
    QCOMPARE(grid->model()->rowCount(), 17);
    QCOMPARE(grid->model()->columnCount(), 10);
    QCOMPARE(grid->rowHeight(5), 21);
    const int widths[] = {50, 90, 90, 85, 85, 80, 65, 70, 70, 70};
    for (int col = 0; col < 10; ++col)
        QCOMPARE(grid->columnWidth(col), widths[col]);
    // The grid's own header for column 3 has no space after QT/DQT.
    QCOMPARE(grid->model()->index(0, 3).data().toString(), QStringLiteral("QT/DQT解码"));
    // Session buttons can be held down while a session runs; a click does not latch them
    // (here the port does not open, so no session starts).
    QVERIFY(f.writeButton->isCheckable() && f.readButton->isCheckable());
    f.createDialogs();
    // A port path that can't exist makes opening fail, and the window reports it through the
    // message handler.
    f.state().PortName = QStringLiteral("/nonexistent/ttyKORVEL");
    f.writeButton->trigger();
    // A checkable button whose session failed to start is left unchecked.
    QVERIFY(!f.writeButton->isChecked());
    QVERIFY(!m_messages.isEmpty());
    QCOMPARE(m_messages.last().text, QStringLiteral("打开串口失败"));
}

void TestMainWindow::statusBar()
{
    // First start on an empty store: port COM1 in panel 0.
    QCOMPARE(m_form->statusPanel(0)->text(), QStringLiteral(" COM1"));
    // Panel texts start with spaces; the clock text varies, so only its leading space is checked.
    QCOMPARE(m_form->statusPanel(1)->text(), QStringLiteral("  频率范围 [100-600MHz] "));
    QVERIFY(m_form->statusPanel(2)->text().startsWith(QLatin1Char(' ')));
    // The panels keep their design widths unless a text needs more.
    QCOMPARE(m_form->statusPanel(0)->width(), 60);
    const int designWidths[] = {60, 160, 150};
    // Each panel must be at least its design width and at least as wide as its text needs.
    auto wholeTextsShown = [&] {
        for (int i = 0; i < 3; ++i) {
            QLabel *panel = m_form->statusPanel(i);
            QVERIFY(panel->width() >= designWidths[i]);
            QVERIFY2(panel->width() >= panel->sizeHint().width(), qPrintable(panel->text()));
        }
    };
    wholeTextsShown();
    // The spaces around the port name don't show: panel 0 gets one leading space and the trimmed
    // name.
    m_form->state().PortName = QStringLiteral("  /dev/ttyUSB0 ");
    // A language switch (or a load) reloads the views, the status bar with them, at once.
    m_form->chooseLanguage(Language::English);
    QCOMPARE(m_form->statusPanel(0)->text(), QStringLiteral(" /dev/ttyUSB0"));
    // The English frequency text has no trailing space, unlike the Chinese one.
    QCOMPARE(m_form->statusPanel(1)->text(), QStringLiteral("  Frequency [100-600MHz]"));
    // A device path is shown whole, not cut to "/dev/tty".
    wholeTextsShown();
}

void TestMainWindow::statusClockFollowsTheSecond()
{
    // A clock 50 ms before a second; it runs with real time from there.
    const QDateTime start(QDate(2024, 5, 6), QTime(10, 20, 29, 950));
    QElapsedTimer elapsed;
    QDateTime lastRead;
    elapsed.start();
    // The injected clock starts at a fixed time and advances with the elapsed timer; lastRead
    // keeps the latest reading, so the test can see when the panel text was made.
    m_form->setStatusClock([&] {
        lastRead = start.addMSecs(elapsed.elapsed());
        return lastRead;
    });
    auto shows = [&](const QTime &time) {
        return m_form->statusPanel(2)->text().contains(time.toString(QStringLiteral("hh:mm:ss")));
    };
    // The panel shows the starting second at once, before any timer has fired.
    QVERIFY(shows(QTime(10, 20, 29)));
    QVERIFY(m_form->statusPanel(2)->text().contains(
        QLocale::system().toString(start.date(), QLocale::ShortFormat)));
    // One single-shot timer, due when the next second begins; no periodic refresh.
    QVERIFY(m_form->m_statusTimer->isActive());
    QVERIFY(m_form->m_statusTimer->isSingleShot());
    // The clock starts 50 ms before the next second, so the single-shot timer has at most 50 ms
    // left.
    QVERIFY(m_form->m_statusTimer->remainingTime() <= 50);

    // Polls every 2 ms, for up to two seconds, until the next second shows.
    while (!shows(QTime(10, 20, 30)) && elapsed.elapsed() < 2000)
        QTest::qWait(2);
    QVERIFY(shows(QTime(10, 20, 30)));
    // The text was made from a reading within 100 ms after the second began.
    QCOMPARE(lastRead.time().second(), 30);
    // A millisecond part under 100 means the refresh ran right after the second began, not a
    // period late.
    QVERIFY2(lastRead.time().msec() < 100, qPrintable(lastRead.toString("hh:mm:ss.zzz")));
    // The next refresh is due at the start of the second after.
    QVERIFY(m_form->m_statusTimer->isActive());
    // With the refresh just past a second, the next one is due in more than 850 and at most 1000
    // ms.
    QVERIFY(m_form->m_statusTimer->remainingTime() > 850);
    QVERIFY(m_form->m_statusTimer->remainingTime() <= 1000);
}

void TestMainWindow::statusBarRepaintsOnlyChangedPanels()
{
    // A fixed clock: nothing the status bar shows changes between refreshes.
    QDateTime now(QDate(2024, 5, 6), QTime(10, 20, 30, 500));
    // The lambda returns now by reference, so changing now later moves the clock.
    m_form->setStatusClock([&] { return now; });
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    QTest::qWait(20);
    // Counts paint events per panel through an event filter; returning false lets every event
    // through.
    struct PaintCounter : QObject
    {
        int paints[3] = {};
        QLabel *const *panels = nullptr;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Paint)
                for (int i = 0; i < 3; ++i)
                    paints[i] += watched == panels[i];
            return false;
        }
    } counter;
    QLabel *panels[3] = {m_form->statusPanel(0), m_form->statusPanel(1), m_form->statusPanel(2)};
    counter.panels = panels;
    for (QLabel *panel : panels)
        panel->installEventFilter(&counter);
    // Three refreshes with nothing changed must cause no paint, so a refresh leaves unchanged
    // texts alone.
    for (int i = 0; i < 3; ++i)
        m_form->refreshStatusBar();
    // Gives any pending paint time to arrive before counting.
    QTest::qWait(20);
    QCOMPARE(counter.paints[0] + counter.paints[1] + counter.paints[2], 0);
    // A changed port repaints its panel.
    m_form->state().PortName = QStringLiteral("COM2");
    m_form->refreshStatusBar();
    QTRY_VERIFY(counter.paints[0] > 0);
    QCOMPARE(m_form->statusPanel(0)->text(), QStringLiteral(" COM2"));
    // The clock's tick repaints the clock panel and leaves the other two alone.
    QTest::qWait(20);
    // Counts are reset after the port change has settled, so only the clock step is measured.
    counter.paints[0] = counter.paints[1] = counter.paints[2] = 0;
    now = now.addSecs(1);
    m_form->refreshStatusBar();
    QTRY_VERIFY(counter.paints[2] > 0);
    QTest::qWait(20);
    // After the clock panel has painted, waits again so a late paint of the other panels would
    // still be counted.
    QCOMPARE(counter.paints[0], 0);
    QCOMPARE(counter.paints[1], 0);
    QVERIFY(m_form->statusPanel(2)->text().contains(QStringLiteral("10:20:31")));
}

void TestMainWindow::idleWindowHasNoPeriodicTimers()
{
    // The window with all its dialogs, shown and left alone: only single-shot
    // timers may run, so the idle program sleeps between seconds.
    m_form->createDialogs();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    QStringList periodic;
    // Lists each active repeating timer with its object name, parent class and interval, so a
    // failure names the timer.
    for (const QTimer *timer : m_form->findChildren<QTimer *>())
        if (timer->isActive() && !timer->isSingleShot())
            periodic << QStringLiteral("%1 in %2, %3 ms")
                            .arg(timer->objectName(), timer->parent()->metaObject()->className())
                            .arg(timer->interval());
    QVERIFY2(periodic.isEmpty(), qPrintable(periodic.join(QStringLiteral("; "))));
}

void TestMainWindow::activationWritesChannelNumbers()
{
    // Row 4's number cell is overwritten, yet once the window is active every row 1 to 16 shows
    // its own number, so activation rewrites column 0.
    m_form->state().editors.channels.setCell(0, 4, QStringLiteral("x"));
    m_form->show();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    for (int row = 1; row <= 16; ++row)
        QCOMPARE(m_form->grid()->model()->index(row, 0).data().toString(), QString::number(row));
}

void TestMainWindow::keyboardFilter_data()
{
    // Per column, what the typed keys leave in the editor and whether Enter moved the focus.
    // Frequency columns take digits and the dot, tone columns take digits and tone letters and
    // raise lower case, and columns 5, 7, 8 and 9 take no typed text. On commit the value is
    // checked: "7" ends as 100.00000 and "6" as 50.0.
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed"); // "\r" is Enter
    QTest::addColumn<QString>("entered");
    QTest::addColumn<bool>("focusMoved");
    // clang-format off
    QTest::newRow("rx digits and dot") << 1 << "145.5" << "145.5" << false;
    QTest::newRow("rx letters dropped") << 1 << "a1b+" << "1" << false;
    // The committed text differs from what was typed, so the value is checked on commit.
    QTest::newRow("tx enter moves on") << 2 << "7\r"
                                       << "100.00000" << true; // committed and checked
    QTest::newRow("tone lower case raised") << 3 << "d023n"
                                            << "D023N" << false;
    QTest::newRow("tone capitals") << 4 << "D754I" << "D754I" << false;
    QTest::newRow("tone x dropped") << 3 << "x" << "" << false;
    QTest::newRow("tone enter moves on") << 4 << "6\r" << "50.0" << true;
    QTest::newRow("power takes nothing") << 5 << "1a" << "" << false;
    // Enter in column 7 leaves the focus where it is.
    QTest::newRow("scan enter stays") << 7 << "\r" << "" << false;
    QTest::newRow("ptt id takes nothing") << 9 << "n\r" << "" << false;
    QTest::newRow("signalling takes nothing") << 8 << "5\r" << "" << false;
    // clang-format on
}

/** The edit field of the focused cell editor: a line edit, or the field of an editable tone list. */
static QLineEdit *focusedEditField()
{
    QWidget *focus = QApplication::focusWidget();
    if (auto *combo = qobject_cast<QComboBox *>(focus))
        return combo->lineEdit();
    // Null when the focus is neither widget, so enteredText falls back to the model.
    return qobject_cast<QLineEdit *>(focus);
}

/** Text in the focused cell editor, or of the grid's current cell without one. */
static QString enteredText(MainWindow &form)
{
    if (QLineEdit *edit = focusedEditField())
        return edit->text();
    const QModelIndex current = form.grid()->currentIndex();
    return current.data().toString();
}

void TestMainWindow::keyboardFilter()
{
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QString, entered);
    QFETCH(bool, focusMoved);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    // A channel with a receive frequency, so that the table check keeps the edit.
    m_form->state().editors.channels.setCell(1, 3, column == 1 ? QString() : QStringLiteral("145.00000"));
    m_form->state().editors.channels.setCell(2, 3, column <= 2 ? QString() : QStringLiteral("145.00000"));
    m_form->state().editors.channels.setCell(column, 3, QString());
    m_form->grid()->setCurrentCell(column, 3);
    m_form->grid()->setFocus();
    QWidget *receiver = nullptr;
    // Each key goes to whatever has focus at that moment, since the first key can open a cell
    // editor that takes the rest; receiver ends as the widget that got the last key.
    for (QChar c : typed) {
        receiver = QApplication::focusWidget();
        QVERIFY(receiver);
        if (c == u'\r')
            QTest::keyClick(receiver, Qt::Key_Return);
        else
            QTest::keyClick(receiver, c.toLatin1());
    }
    QCOMPARE(enteredText(*m_form), entered);
    // Focus moved exactly when the last key made the editor commit and close.
    QCOMPARE(QApplication::focusWidget() != receiver, focusMoved);
    if (focusMoved) // the edit was committed into the table
        QCOMPARE(m_form->state().editors.channels.cell(column, 3), entered);
}

void TestMainWindow::inputMethodTextIsFiltered()
{
    m_form->show();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    m_form->grid()->setCurrentCell(3, 2);
    m_form->grid()->setFocus();
    // Typing 1 in tone column 3 opens the line editor that receives the commit.
    QTest::keyClick(m_form->grid(), Qt::Key_1);
    QLineEdit *edit = focusedEditField();
    QVERIFY(edit);
    QInputMethodEvent commit;
    // The commit string is filtered like typed keys: the full-width digit, the Chinese character
    // and x are dropped, n is raised and the dot kept, after the 1 already typed.
    commit.setCommitString(QStringLiteral("２3n频.x"));
    QApplication::sendEvent(QApplication::focusWidget(), &commit);
    QCOMPARE(edit->text(), QStringLiteral("13N."));
}

void TestMainWindow::cursorStaysOffFixedCells()
{
    ChannelGrid *grid = m_form->grid();
    // The cursor starts at column 1, row 1 and keys can't move it onto row 0 or column 0.
    QCOMPARE(grid->Col(), 1);
    QCOMPARE(grid->Row(), 1);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Left);
    QTest::keyClick(grid, Qt::Key_Up);
    QCOMPARE(grid->Col(), 1);
    QCOMPARE(grid->Row(), 1);
    const QRect header = grid->visualRect(grid->model()->index(0, 4));
    // Clicking a header cell of column 4 moves the column but keeps row 1.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, header.center());
    QCOMPARE(grid->Col(), 4);
    QCOMPARE(grid->Row(), 1);
    QTest::keyClick(grid, Qt::Key_Down);
    QCOMPARE(grid->Row(), 2);
}

void TestMainWindow::verifyChoiceOutlivesTheRun()
{
    m_form->createDialogs();
    // The choice is stored between runs; toggling it twice leaves it on again.
    QVERIFY(m_form->verifyWriteAction->isChecked()); // on in a new installation
    QVERIFY(m_form->clone()->verifyAfterWrite());
    m_form->verifyWriteAction->trigger();
    QVERIFY(!m_form->clone()->verifyAfterWrite());

    // The next run starts with the user's choice.
    m_form = std::make_unique<MainWindow>();
    m_form->createDialogs();
    QVERIFY(!m_form->verifyWriteAction->isChecked());
    QVERIFY(!m_form->clone()->verifyAfterWrite());
    m_form->verifyWriteAction->trigger();
    QVERIFY(m_form->clone()->verifyAfterWrite());
    // No message may be shown while the choice is read or changed.
    QVERIFY(m_messages.isEmpty());
}

KORVEL_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
