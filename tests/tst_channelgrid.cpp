/*
 * Drives single cells of the main window's channel grid. It covers which editor each column opens
 * in each language, how committed text is checked and put into form, the error box for text that
 * cannot be converted, the New command's question and what it clears, where the Edit menu's
 * dialogs appear, and how commitPendingEdits ends open edits. Each test gets a fresh window from
 * init. Every message box goes to a handler that records the request and returns m_answer, which
 * starts at Ok. Keys are sent with QTest::keyClick, one Latin-1 key per character.
 */
#include "testenv.h"
#include "widgettest.h"

#include "app/ui/mainwindow.h"
#include "app/ui/messagebox.h"
#include "editors/ui/channelgrid.h"
#include "editors/ui/dtmfdialog.h"
#include "editors/ui/optionalfeaturesform.h"
#include "editors/ui/picklist.h"

#include <QComboBox>
#include <QLineEdit>

using namespace korvel;
using namespace korvel::test;
using namespace korvel::ui;

namespace {
using T = ChannelTable;

} // namespace

class TestChannelGrid : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void typedFrequencyGivesNewChannel();
    void editorsPerColumnAndLanguage_data();
    void editorsPerColumnAndLanguage();
    void toneTypedIntoEditableList();
    void unchangedCommitStillChecks();
    void pickInRowWithoutRxIsUndone();
    void conversionErrorBox_data();
    void conversionErrorBox();
    void newCommand_data();
    void newCommand();
    void editMenuShowsDialogs();
    void commitPendingEditsEndsEveryEdit();

private:
    std::unique_ptr<MainWindow> m_form;
    QList<MessageRequest> m_messages;
    // init resets this to Ok before each test; tests that expect a different answer set it
    // themselves.
    QMessageBox::StandardButton m_answer = QMessageBox::Ok;

    ChannelGrid *grid() { return m_form->grid(); }
    ChannelTable &table() { return m_form->state().editors.channels; }
    /** Puts the cursor on (col, row) and opens its editor with F2. */
    QWidget *openEditor(int col, int row);
    // Each character becomes ch.toLatin1(), so only Latin-1 text can be typed; the tests type
    // ASCII only.
    void typeIntoFocus(const QString &text);
};

void TestChannelGrid::init()
{
    m_messages.clear();
    m_answer = QMessageBox::Ok;
    setMessageHandler([this](const MessageRequest &request) {
        m_messages.append(request);
        return m_answer;
    });
    m_form = std::make_unique<MainWindow>();
    m_form->createDialogs();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
}

void TestChannelGrid::cleanup()
{
    m_form.reset();
    setMessageHandler({});
}

QWidget *TestChannelGrid::openEditor(int col, int row)
{
    grid()->setCurrentCell(col, row);
    grid()->setFocus();
    QTest::keyClick(grid(), Qt::Key_F2);
    QWidget *editor = QApplication::focusWidget();
    // Focus may sit in a child of the editor, such as an editable combo box's line edit. Climbing
    // to the viewport's direct child returns the editor itself, or null if focus is not inside the
    // grid.
    while (editor && editor->parentWidget() != grid()->viewport())
        editor = editor->parentWidget();
    return editor;
}

void TestChannelGrid::typeIntoFocus(const QString &text)
{
    for (QChar ch : text)
        QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
}

void TestChannelGrid::typedFrequencyGivesNewChannel()
{
    // Column 0 holds the channel number.
    QCOMPARE(table().cell(0, 1), QStringLiteral("1"));
    grid()->setCurrentCell(T::ColRx, 1);
    grid()->setFocus();
    typeIntoFocus("145.5x"); // the first key opens the editor; x is filtered out
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The single RX value fills the whole row: TX copies RX and every list column gets its
    // default.
    QCOMPARE(rowOf(table(), 1),
             (QStringList{"145.50000", "145.50000", "无", "无", "高", "宽带", "有", "无", "关"}));
    QCOMPARE(grid()->model()->index(1, T::ColTx).data().toString(), QStringLiteral("145.50000"));
    QVERIFY(m_messages.isEmpty());
}

void TestChannelGrid::editorsPerColumnAndLanguage_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("entries");
    QTest::addColumn<QString>("first");
    // An entries value of -1 marks a line-edit column. Otherwise it is the list's size, and first
    // is its first entry.
    QTest::newRow("RX") << 1 << false << "EditCellEditor1" << -1 << "";
    QTest::newRow("TX English") << 2 << true << "EditCellEditor1" << -1 << "";
    QTest::newRow("decode zh") << 3 << false << "ComboCellEditor1" << 217 << "无";
    QTest::newRow("encode en") << 4 << true << "ComboCellEditor7" << 217 << "None";
    QTest::newRow("power zh") << 5 << false << "ComboCellEditor2" << 2 << "高";
    QTest::newRow("bandwidth en") << 6 << true << "ComboCellEditor9" << 2 << "Wide";
    QTest::newRow("scan zh") << 7 << false << "ComboCellEditor4" << 2 << "有";
    QTest::newRow("signal en") << 8 << true << "ComboCellEditor11" << 2 << "None";
    QTest::newRow("PTT ID en") << 9 << true << "ComboCellEditor12" << 2 << "Off";
}

void TestChannelGrid::editorsPerColumnAndLanguage()
{
    QFETCH(int, column);
    QFETCH(bool, english);
    QFETCH(QString, name);
    QFETCH(int, entries);
    QFETCH(QString, first);
    m_form->state().EnglishMode = english ? -1 : 0;
    QWidget *editor = openEditor(column, 2);
    QVERIFY(editor);
    QCOMPARE(editor->objectName(), name);
    if (entries < 0) {
        QVERIFY(qobject_cast<QLineEdit *>(editor));
        return;
    }
    auto *combo = qobject_cast<QComboBox *>(editor);
    QVERIFY(combo);
    QCOMPARE(combo->count(), entries);
    QCOMPARE(combo->itemText(0), first);
    // RX and TX returned early above, so this splits the two tone lists, which take typing, from
    // the pick-only columns.
    QCOMPARE(combo->isEditable(), column <= T::ColEncode); // tones editable, the rest pick-only
}

void TestChannelGrid::toneTypedIntoEditableList()
{
    table().setCell(T::ColRx, 3, "145.50000");
    table().setCell(T::ColTx, 3, "145.50000");
    auto *combo = qobject_cast<QComboBox *>(openEditor(T::ColDecode, 3));
    QVERIFY(combo);
    combo->lineEdit()->selectAll();
    typeIntoFocus("d23n");
    // The editable list shows the typed text upper-cased as it is; the padding to "D023N" happens
    // only on commit.
    QCOMPARE(combo->currentText(), QStringLiteral("D23N")); // no completion to a list entry
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(table().cell(T::ColDecode, 3), QStringLiteral("D023N"));
}

void TestChannelGrid::unchangedCommitStillChecks()
{
    // A file may hold texts the check never saw; committing them unchanged brings them into form.
    table().setCell(T::ColRx, 4, "145.5");
    table().setCell(T::ColPttId, 4, "关");
    // The cells were written directly, so the grid reloads to show them.
    grid()->reload();
    openEditor(T::ColRx, 4);
    // Return commits without any change, and the check still runs: "145.5" is formatted and TX is
    // filled in.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(table().cell(T::ColRx, 4), QStringLiteral("145.50000"));
    QCOMPARE(table().cell(T::ColTx, 4), QStringLiteral("145.50000"));
}

void TestChannelGrid::pickInRowWithoutRxIsUndone()
{
    auto *list = qobject_cast<PickList *>(openEditor(T::ColPower, 5));
    QVERIFY(list);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(list->shownText(), QStringLiteral("低"));
    grid()->setCurrentCell(T::ColRx, 6); // a click on another cell commits
    // Row 5 has no RX, so the check empties the row and the picked power does not stay.
    QCOMPARE(rowOf(table(), 5), QStringList(9, QString()));
}

void TestChannelGrid::conversionErrorBox_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("english");
    QTest::newRow("lone point") << 1 << "." << false;
    QTest::newRow("pasted DQT") << 4 << "DA1BN" << true;
}

void TestChannelGrid::conversionErrorBox()
{
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(bool, english);
    m_form->state().EnglishMode = english ? -1 : 0;
    // RX and TX are valid beforehand, so the only bad cell is the edited one.
    table().setCell(T::ColRx, 7, "145.50000");
    table().setCell(T::ColTx, 7, "145.50000");
    QWidget *editor = openEditor(column, 7);
    if (auto *combo = qobject_cast<QComboBox *>(editor))
        combo->setEditText(text); // as pasted
    else
        qobject_cast<QLineEdit *>(editor)->setText(text);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The box may come after the commit returns, so the count is polled.
    QTRY_COMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages.first().icon, QMessageBox::Critical);
    QVERIFY(m_messages.first().text.contains(column == 1 ? "." : "A1B"));
    QCOMPARE(m_messages.first().caption.isEmpty(), english);
    // The refused text is left in the cell as entered; in the encode case RX stays untouched.
    QCOMPARE(table().cell(column, 7), text);
    QCOMPARE(table().cell(T::ColRx, 7), column == 1 ? text : QStringLiteral("145.50000"));
}

void TestChannelGrid::newCommand_data()
{
    QTest::addColumn<bool>("english");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("cleared");
    QTest::newRow("zh OK") << false << int(QMessageBox::Ok) << true;
    QTest::newRow("zh Cancel") << false << int(QMessageBox::Cancel) << false;
    QTest::newRow("en Yes") << true << int(QMessageBox::Yes) << true;
    QTest::newRow("en No") << true << int(QMessageBox::No) << false;
}

// Chinese asks OK/Cancel with a caption; English asks Yes/No without one. The typed but
// uncommitted 430 must be committed before the question, which the Cancel rows show as 430.00000.
void TestChannelGrid::newCommand()
{
    QFETCH(bool, english);
    QFETCH(int, answer);
    QFETCH(bool, cleared);
    const Language language = english ? Language::English : Language::Chinese;
    m_form->state().EnglishMode = english ? -1 : 0;
    m_answer = QMessageBox::StandardButton(answer);
    EditorState &s = m_form->state().editors;
    s.features(language).timeOutTimer = "600";
    s.dtmf.idCode = "999";
    // A pending edit is committed before the question.
    grid()->setCurrentCell(T::ColRx, 8);
    grid()->setFocus();
    typeIntoFocus("430");
    m_form->newButton->trigger();

    QCOMPARE(m_messages.size(), 1);
    const MessageRequest &box = m_messages.first();
    QCOMPARE(box.icon, QMessageBox::Warning);
    if (english) {
        QVERIFY(box.caption.isEmpty());
        QCOMPARE(box.text, QStringLiteral("All Data Will Be Cleared?"));
        QCOMPARE(box.buttons, QMessageBox::Yes | QMessageBox::No);
    } else {
        QCOMPARE(box.caption, QStringLiteral("提示"));
        QCOMPARE(box.text, QStringLiteral("所有数据将被清空?"));
        QCOMPARE(box.buttons, QMessageBox::Ok | QMessageBox::Cancel);
    }
    // Both file names are " " after New, whichever answer is given.
    QCOMPARE(m_form->openFileName(), QStringLiteral(" "));
    QCOMPARE(m_form->saveFileName(), QStringLiteral(" "));
    QCOMPARE(s.channels.cell(T::ColRx, 8), cleared ? QString() : QStringLiteral("430.00000"));
    // Clearing resets the timeout timer to "60" and the DTMF id code to "000", and the open DTMF
    // dialog shows the reset code too.
    QCOMPARE(s.features(language).timeOutTimer, cleared ? QStringLiteral("60") : QStringLiteral("600"));
    QCOMPARE(s.dtmf.idCode, cleared ? QStringLiteral("000") : QStringLiteral("999"));
    if (cleared)
        QCOMPARE(m_form->dtmfForm()->lineEdit(DtmfId::IdCode)->text(), QStringLiteral("000"));
    // Channel numbers and column headings survive New either way.
    QCOMPARE(s.channels.cell(0, 8), QStringLiteral("8"));
    QCOMPARE(s.channels.cell(T::ColRx, 0), QStringLiteral("接收频率"));
}

void TestChannelGrid::editMenuShowsDialogs()
{
    m_form->featuresAction->trigger();
    QVERIFY(m_form->featuresForm(Language::Chinese)->isVisible());
    // Only the form for the current language is shown.
    QVERIFY(!m_form->featuresForm(Language::English)->isVisible());
    m_form->featuresForm(Language::Chinese)->hide();
    m_form->state().EnglishMode = -1;
    m_form->featuresAction->trigger();
    QVERIFY(m_form->featuresForm(Language::English)->isVisible());
    QVERIFY(!m_form->featuresForm(Language::Chinese)->isVisible());
    m_form->dtmfAction->trigger();
    QVERIFY(m_form->dtmfForm()->isVisible());
    // Centred over the main window.
    const QPoint offset = m_form->dtmfForm()->geometry().center() - m_form->frameGeometry().center();
    // The DTMF dialog's centre must be within 20 pixels (Manhattan length) of the main window's
    // centre.
    QVERIFY2(offset.manhattanLength() < 20, qPrintable(QString::number(offset.manhattanLength())));
}

void TestChannelGrid::commitPendingEditsEndsEveryEdit()
{
    m_form->dtmfAction->trigger();
    DtmfDialog *dtmf = m_form->dtmfForm();
    QVERIFY(QTest::qWaitForWindowActive(dtmf));
    dtmf->lineEdit(DtmfId::IdCode)->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), dtmf->lineEdit(DtmfId::IdCode));
    dtmf->lineEdit(DtmfId::IdCode)->clear();
    // A half-typed 7 is left in the DTMF dialog's id code field while the grid edit is opened.
    QTest::keyClick(dtmf->lineEdit(DtmfId::IdCode), Qt::Key_7);

    QApplication::setActiveWindow(m_form.get()); // a tool window keeps the activation otherwise
    QTRY_COMPARE(QApplication::activeWindow(), m_form.get());
    grid()->setCurrentCell(T::ColRx, 9);
    grid()->setFocus();
    typeIntoFocus("150");
    // "150" is still in the open editor, so the table cell is empty.
    QCOMPARE(table().cell(T::ColRx, 9), QString()); // still in the editor

    m_form->commitPendingEdits();
    QCOMPARE(table().cell(T::ColRx, 9), QStringLiteral("150.00000"));
    // The grid edit is committed as 150.00000. The dialog's id code also leaves its editing state:
    // the stored value is "000", not the typed 7.
    QCOMPARE(m_form->state().editors.dtmf.idCode, QStringLiteral("000"));
}

KORVEL_TEST_MAIN(TestChannelGrid)
#include "tst_channelgrid.moc"
