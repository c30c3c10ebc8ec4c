/*
 * Drives the DTMF dialog with real key and mouse events, then checks both the widgets and the
 * DtmfSettings in the shared AppState that the dialog writes into. init makes a fresh state for
 * every test, and only tests that call open build the dialog, show it and wait for it to become
 * active. cleanup deletes the dialog before the state, because the dialog writes into that state.
 * The last tests call the language conversion functions on DtmfSettings directly, with no dialog,
 * to check values, list orders and caption swaps.
 */
#include "testenv.h"
#include "widgettest.h"

#include "editors/captions.h"
#include "editors/dtmfsettings.h"
#include "editors/ui/dtmfdialog.h"
#include "editors/ui/picklist.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace korvel;
using namespace korvel::test;
using korvel::ui::DtmfDialog;

namespace {
QStringList entries(const QComboBox *list)
{
    // Collects the list's entries in index order, so the tests can compare against orders as well
    // as contents.
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    return items;
}

/** Every caption text of the dialog, in a fixed order. */
QStringList shownCaptions(const DtmfDialog &form)
{
    // Each caption is looked up as a group box title, then as a button text, then as a label named
    // "Label_" plus the control. A caption with none of these gives a "missing" entry that the
    // caption test can catch.
    QStringList texts;
    for (const captions::Caption &c : captions::dtmfCaptions()) {
        if (auto *box = form.findChild<QGroupBox *>(c.control))
            texts << box->title();
        else if (auto *button = form.findChild<QPushButton *>(c.control))
            texts << button->text();
        else if (auto *label = form.findChild<QLabel *>("Label_" + c.control))
            texts << label->text();
        else
            texts << "missing " + c.control;
    }
    return texts;
}
} // namespace

class TestDtmfDialog : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void designState();
    void keyFilter_data();
    void keyFilter();
    void autodialCellTakesDtmfCharacters();
    void enterMovesFocus_data();
    void enterMovesFocus();
    void leaveChecks_data();
    void leaveChecks();
    void pendingEditCommittedWhileInactive();
    void autodialCutTo16();
    void defaultsInEnglish();
    void listConversionKeepsOtherValues();
    void languageRoundTrip();
    void captionExchangeTwiceReturns();

private:
    AppState *m_state = nullptr;
    DtmfDialog *m_form = nullptr;
    void open();
};

void TestDtmfDialog::init()
{
    m_state = new AppState;
}

void TestDtmfDialog::cleanup()
{
    // Deleting a null pointer does nothing, so tests that never call open clean up too.
    delete m_form;
    m_form = nullptr;
    delete m_state;
    m_state = nullptr;
}

void TestDtmfDialog::open()
{
    m_form = new DtmfDialog(*m_state);
    m_form->showDialog();
    // A failed wait returns from open only; the calling test keeps running, though it is already
    // marked as failed.
    QVERIFY(QTest::qWaitForWindowActive(m_form));
}

void TestDtmfDialog::designState()
{
    open();
    QCOMPARE(m_form->windowTitle(), QStringLiteral("DTMF"));
    QVERIFY(m_form->windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(m_form->windowType(), Qt::Tool);
    // Equal minimum and maximum sizes mean the dialog cannot be resized.
    QCOMPARE(m_form->minimumSize(), m_form->maximumSize());
    QVERIFY(!m_form->pickList(DtmfId::StunType)->isEnabled());
    QCOMPARE(m_form->pickList(DtmfId::StunType)->shownText(), QStringLiteral("TX Inhibit"));
    QCOMPARE(entries(m_form->pickList(DtmfId::CallAlert)), QStringList({"常规", "连续", "关"}));
    QCOMPARE(m_form->pickList(DtmfId::FirstDigitDelay)->count(), 19);
    QCOMPARE(m_form->pickList(DtmfId::DKeyAssignment)->shownText(), QStringLiteral("D码"));
    QCOMPARE(m_form->lineEdit(DtmfId::IdCode)->text(), QStringLiteral("000"));
    QVERIFY(m_form->checkBox(DtmfId::SideTone)->isChecked());
    QCOMPARE(m_form->autodialGrid->item(0, 1)->text(), QStringLiteral("自动拨号存储器"));
    // Column 0 holds row numbers, so row 8 shows "8"; column 1 of row 0 is a caption that cannot
    // be edited.
    QCOMPARE(m_form->autodialGrid->item(8, 0)->text(), QStringLiteral("8"));
    QCOMPARE(m_form->autodialGrid->columnWidth(0), 65);
    QCOMPARE(m_form->autodialGrid->rowHeight(3), 23);
    QVERIFY(!(m_form->autodialGrid->item(0, 1)->flags() & Qt::ItemIsEditable));
    QCOMPARE(m_form->findChild<QLabel *>("Label_cb2")->text(), QStringLiteral("首位数码时间[Ms] "));

    const QList<QWidget *> order = {m_form->pickList(DtmfId::DKeyAssignment),
                                    m_form->checkBox(DtmfId::SideTone), m_form->lineEdit(DtmfId::IdCode),
                                    m_form->pickList(DtmfId::GroupCode)};
    // Each widget must come right after the one before it in the focus chain, which sets the tab
    // order.
    for (int i = 1; i < order.size(); ++i)
        QCOMPARE(order.at(i - 1)->nextInFocusChain(), order.at(i));
}

void TestDtmfDialog::keyFilter_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    // The ID code keeps digits only, so "1#2A3c" gives "123". The stun code takes DTMF characters
    // in upper case, so "1#a*Dx" gives "1#A*D".
    QTest::newRow("ID code refuses #") << "Edit1"
                                       << "1#2A3c"
                                       << "123";
    QTest::newRow("stun code takes DTMF") << "Edit2"
                                          << "1#a*Dx"
                                          << "1#A*D";
}

void TestDtmfDialog::keyFilter()
{
    QFETCH(QString, control);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    open();
    auto *edit = m_form->findChild<QLineEdit *>(control);
    focus(edit);
    edit->clear();
    typeIntoFocus(typed);
    QCOMPARE(edit->text(), expected);
}

void TestDtmfDialog::autodialCellTakesDtmfCharacters()
{
    open();
    // Row 2 and column 1 is the autodial number of entry 2.
    m_form->autodialGrid->setCurrentCell(2, 1);
    focus(m_form->autodialGrid);
    typeIntoFocus("c#x9");
    QVERIFY(QApplication::focusWidget() != m_form->autodialGrid); // an editor opened on the first key
    // Return commits the open editor's text, then moves focus out of the grid to the speed list.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), m_form->pickList(DtmfId::DtmfSpeed));
    // "c#x9" is stored as "C#9": the c is raised to upper case and the x is dropped.
    QCOMPARE(m_state->editors.dtmf.autodial(2), QStringLiteral("C#9"));
    QCOMPARE(m_form->autodialGrid->item(2, 1)->text(), QStringLiteral("C#9"));
}

void TestDtmfDialog::enterMovesFocus_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    // Return moves to the next control; from the stun code or the button it wraps back to cb1.
    QTest::newRow("list to next") << "cb3"
                                  << "cb4";
    QTest::newRow("check box to next") << "CheckB1"
                                       << "Edit1";
    QTest::newRow("ID code to next") << "Edit1"
                                     << "cb6";
    QTest::newRow("stun code to first") << "Edit2"
                                        << "cb1";
    QTest::newRow("button to first") << "Button1"
                                     << "cb1";
}

void TestDtmfDialog::enterMovesFocus()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    open();
    auto *start = m_form->findChild<QWidget *>(from);
    focus(start);
    QTest::keyClick(start, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget()->objectName(), to);
}

void TestDtmfDialog::leaveChecks_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    // An ID code of two characters is reset to "000" and three are kept. A stun code of one or two
    // characters, or none, is cleared, and "A*#" is kept.
    QTest::newRow("ID code 12") << "Edit1"
                                << "12"
                                << "000";
    QTest::newRow("ID code 123") << "Edit1"
                                 << "123"
                                 << "123";
    QTest::newRow("stun code 1") << "Edit2"
                                 << "1"
                                 << "";
    QTest::newRow("stun code AB") << "Edit2"
                                  << "AB"
                                  << "";
    QTest::newRow("stun code empty") << "Edit2"
                                     << ""
                                     << "";
    QTest::newRow("stun code A*#") << "Edit2"
                                   << "A*#"
                                   << "A*#";
}

void TestDtmfDialog::leaveChecks()
{
    QFETCH(QString, control);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    open();
    auto *edit = m_form->findChild<QLineEdit *>(control);
    focus(edit);
    // The field is cleared with key events, the way a user would do it, before the new text is
    // typed.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    typeIntoFocus(typed);
    // Tab takes focus away, and leaving the field is what runs the check.
    QTest::keyClick(edit, Qt::Key_Tab);
    QCOMPARE(edit->text(), expected);
    const DtmfSettings &d = m_state->editors.dtmf;
    QCOMPARE(control == "Edit1" ? d.idCode : d.stunCode, expected);
}

void TestDtmfDialog::pendingEditCommittedWhileInactive()
{
    open();
    focus(m_form->lineEdit(DtmfId::IdCode));
    m_form->lineEdit(DtmfId::IdCode)->clear();
    typeIntoFocus("4");
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QCOMPARE(m_state->editors.dtmf.idCode, QStringLiteral("4")); // switching windows leaves it alone
    // Committing runs the leave check: "4" is too short, so both the setting and the field go back
    // to "000".
    m_form->commitPendingEdits();
    QCOMPARE(m_state->editors.dtmf.idCode, QStringLiteral("000"));
    QCOMPARE(m_form->lineEdit(DtmfId::IdCode)->text(), QStringLiteral("000"));
}

void TestDtmfDialog::autodialCutTo16()
{
    open();
    // Writing the item directly, without an editor, still updates the setting, which keeps the
    // first 16 characters and writes them back to the item.
    m_form->autodialGrid->item(4, 1)->setText(QStringLiteral("01234567890123456789"));
    QCOMPARE(m_state->editors.dtmf.autodial(4), QStringLiteral("0123456789012345"));
    QCOMPARE(m_form->autodialGrid->item(4, 1)->text(), QStringLiteral("0123456789012345"));
}

void TestDtmfDialog::defaultsInEnglish()
{
    m_state->EnglishMode = -1;
    DtmfSettings &d = m_state->editors.dtmf;
    d.setAutodial(1, "123");
    // A Chinese value set before the dialog exists must show as "Off" once the dialog opens in
    // English mode.
    d.callAlert = "关";
    open(); // created in English mode: lists and captions turn English
    QCOMPARE(m_form->defaultButton->text(), QStringLiteral("Default"));
    QCOMPARE(m_form->pickList(DtmfId::CallAlert)->shownText(), QStringLiteral("Off"));
    QTest::mouseClick(m_form->defaultButton, Qt::LeftButton);
    // The English list puts Normal at index 1, after Off, so the reset picks it by value, not by
    // its place in the Chinese design list.
    QCOMPARE(m_form->pickList(DtmfId::CallAlert)->shownText(), QStringLiteral("Normal"));
    QCOMPARE(m_form->pickList(DtmfId::CallAlert)->currentIndex(), 1);
    QCOMPARE(m_form->pickList(DtmfId::DKeyAssignment)->shownText(), QStringLiteral("D Code"));
    // The reset also clears autodial entry 1, in the settings and in the grid.
    QVERIFY(d.autodial(1).isEmpty());
    QVERIFY(m_form->autodialGrid->item(1, 1)->text().isEmpty());
}

void TestDtmfDialog::listConversionKeepsOtherValues()
{
    DtmfSettings d = dtmfDesignState();
    d.groupCode = "A";
    d.autoResetTimer = "关";
    d.transpond = "告警";
    // Both the lists and the chosen values are converted; "A" is the same in both languages, so it
    // stays.
    dtmfListsToEnglish(d);
    QCOMPARE(d.groupCode, QStringLiteral("A"));
    QCOMPARE(d.groupCodeItems, QStringList({"Off", "A", "B", "C", "D", "*", "#"}));
    QCOMPARE(d.dKeyItems.first(), QStringLiteral("D Code"));
    QCOMPARE(d.dKeyItems.size(), 17);
    QCOMPARE(d.autoResetTimer, QStringLiteral("Off"));
    QCOMPARE(d.transpond, QStringLiteral("Alert"));
    QCOMPARE(d.autodialGrid[0][0], QStringLiteral("NO."));
}

void TestDtmfDialog::languageRoundTrip()
{
    const DtmfSettings start = dtmfDesignState();
    DtmfSettings d = start;
    d.transpond = "告警";
    dtmfListsToEnglish(d);
    // Lists are converted and captions swapped in each direction, so the state should come back to
    // where it started.
    swapDtmfCaptions(d);
    dtmfListsToChinese(d);
    swapDtmfCaptions(d);
    QCOMPARE(d.transpond, QStringLiteral("告警"));
    QCOMPARE(d.transpondItems, QStringList({"关", "告警", "ID码"}));
    QCOMPARE(d.callAlertItems, QStringList({"关", "常规", "连续"})); // not the design order any more
    // The two fields known to differ are put back to their start values, so every other field must
    // match exactly.
    d.callAlertItems = start.callAlertItems;
    d.transpond = start.transpond;
    QVERIFY(d == start);
}

void TestDtmfDialog::captionExchangeTwiceReturns()
{
    open();
    const QStringList chinese = shownCaptions(*m_form);
    QVERIFY(!chinese.join(' ').contains("missing"));
    QCOMPARE(chinese.first(), QStringLiteral("编码"));
    // Swapping once shows the English captions while the window title stays "DTMF"; swapping again
    // must give back the same Chinese list.
    m_form->swapDtmfCaptions();
    const QStringList english = shownCaptions(*m_form);
    QCOMPARE(english.first(), QStringLiteral("Decode"));
    QCOMPARE(m_form->findChild<QLabel *>("Label_cb9")->text(), QStringLiteral("Transpond"));
    QCOMPARE(m_form->windowTitle(), QStringLiteral("DTMF"));
    m_form->swapDtmfCaptions();
    QCOMPARE(shownCaptions(*m_form), chinese);
}

KORVEL_TEST_MAIN(TestDtmfDialog)
#include "tst_dtmfdialog.moc"
