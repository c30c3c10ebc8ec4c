#include "app/appstate.h"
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
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    return items;
}

/** Every caption text of the dialog, in a fixed order. */
QStringList shownCaptions(const DtmfDialog &form)
{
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
    delete m_form;
    m_form = nullptr;
    delete m_state;
    m_state = nullptr;
}

void TestDtmfDialog::open()
{
    m_form = new DtmfDialog(m_state->editors.dtmf, m_state->languageSource());
    m_form->showDialog();
    QVERIFY(QTest::qWaitForWindowActive(m_form));
}

void TestDtmfDialog::designState()
{
    open();
    QCOMPARE(m_form->windowTitle(), QStringLiteral("DTMF"));
    QVERIFY(m_form->windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(m_form->windowType(), Qt::Tool);
    QCOMPARE(m_form->minimumSize(), m_form->maximumSize());
    QVERIFY(!m_form->Cb10->isEnabled());
    QCOMPARE(m_form->Cb10->shownText(), QStringLiteral("TX Inhibit"));
    QCOMPARE(entries(m_form->cb8), QStringList({"常规", "连续", "关"}));
    QCOMPARE(m_form->cb3->count(), 19);
    QCOMPARE(m_form->cb5->shownText(), QStringLiteral("D码"));
    QCOMPARE(m_form->Edit1->text(), QStringLiteral("000"));
    QVERIFY(m_form->CheckB1->isChecked());
    QCOMPARE(m_form->sg2->item(0, 1)->text(), QStringLiteral("自动拨号存储器"));
    QCOMPARE(m_form->sg2->item(8, 0)->text(), QStringLiteral("8"));
    QCOMPARE(m_form->sg2->columnWidth(0), 65);
    QCOMPARE(m_form->sg2->rowHeight(3), 23);
    QVERIFY(!(m_form->sg2->item(0, 1)->flags() & Qt::ItemIsEditable));
    QCOMPARE(m_form->findChild<QLabel *>("Label_cb2")->text(), QStringLiteral("首位数码时间[Ms] "));

    const QList<QWidget *> order = {m_form->cb5, m_form->CheckB1, m_form->Edit1, m_form->cb6};
    for (int i = 1; i < order.size(); ++i)
        QCOMPARE(order.at(i - 1)->nextInFocusChain(), order.at(i));
}

void TestDtmfDialog::keyFilter_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    // clang-format off
    QTest::newRow("ID code refuses #") << "Edit1" << "1#2A3c" << "123";
    QTest::newRow("stun code takes DTMF") << "Edit2" << "1#a*Dx" << "1#A*D";
    // clang-format on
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
    m_form->sg2->setCurrentCell(2, 1);
    focus(m_form->sg2);
    typeIntoFocus("c#x9");
    QVERIFY(QApplication::focusWidget() != m_form->sg2); // an editor opened on the first key
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), m_form->cb1);
    QCOMPARE(m_state->editors.dtmf.autodial(2), QStringLiteral("C#9"));
    QCOMPARE(m_form->sg2->item(2, 1)->text(), QStringLiteral("C#9"));
}

void TestDtmfDialog::enterMovesFocus_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    // clang-format off
    QTest::newRow("list to next") << "cb3" << "cb4";
    QTest::newRow("check box to next") << "CheckB1" << "Edit1";
    QTest::newRow("ID code to next") << "Edit1" << "cb6";
    QTest::newRow("stun code to first") << "Edit2" << "cb1";
    QTest::newRow("button to first") << "Button1" << "cb1";
    // clang-format on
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
    // clang-format off
    QTest::newRow("ID code 12") << "Edit1" << "12" << "000";
    QTest::newRow("ID code 123") << "Edit1" << "123" << "123";
    QTest::newRow("stun code 1") << "Edit2" << "1" << "";
    QTest::newRow("stun code AB") << "Edit2" << "AB" << "";
    QTest::newRow("stun code empty") << "Edit2" << "" << "";
    QTest::newRow("stun code A*#") << "Edit2" << "A*#" << "A*#";
    // clang-format on
}

void TestDtmfDialog::leaveChecks()
{
    QFETCH(QString, control);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    open();
    auto *edit = m_form->findChild<QLineEdit *>(control);
    focus(edit);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    typeIntoFocus(typed);
    QTest::keyClick(edit, Qt::Key_Tab);
    QCOMPARE(edit->text(), expected);
    const DtmfSettings &d = m_state->editors.dtmf;
    QCOMPARE(control == "Edit1" ? d.Edit1 : d.Edit2, expected);
}

void TestDtmfDialog::pendingEditCommittedWhileInactive()
{
    open();
    focus(m_form->Edit1);
    m_form->Edit1->clear();
    typeIntoFocus("4");
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QCOMPARE(m_state->editors.dtmf.Edit1, QStringLiteral("4")); // switching windows leaves it alone
    m_form->commitPendingEdits();
    QCOMPARE(m_state->editors.dtmf.Edit1, QStringLiteral("000"));
    QCOMPARE(m_form->Edit1->text(), QStringLiteral("000"));
}

void TestDtmfDialog::autodialCutTo16()
{
    open();
    m_form->sg2->item(4, 1)->setText(QStringLiteral("01234567890123456789"));
    QCOMPARE(m_state->editors.dtmf.autodial(4), QStringLiteral("0123456789012345"));
    QCOMPARE(m_form->sg2->item(4, 1)->text(), QStringLiteral("0123456789012345"));
}

void TestDtmfDialog::defaultsInEnglish()
{
    m_state->EnglishMode = -1;
    DtmfSettings &d = m_state->editors.dtmf;
    d.setAutodial(1, "123");
    d.cb8 = "关";
    open(); // created in English mode: lists and captions turn English
    QCOMPARE(m_form->Button1->text(), QStringLiteral("Default"));
    QCOMPARE(m_form->cb8->shownText(), QStringLiteral("Off"));
    QTest::mouseClick(m_form->Button1, Qt::LeftButton);
    QCOMPARE(m_form->cb8->shownText(), QStringLiteral("Normal"));
    QCOMPARE(m_form->cb8->currentIndex(), 1);
    QCOMPARE(m_form->cb5->shownText(), QStringLiteral("D Code"));
    QVERIFY(d.autodial(1).isEmpty());
    QVERIFY(m_form->sg2->item(1, 1)->text().isEmpty());
}

void TestDtmfDialog::listConversionKeepsOtherValues()
{
    DtmfSettings d = dtmfDesignState();
    d.cb6 = "A";
    d.cb7 = "关";
    d.cb9 = "告警";
    dtmfListsToEnglish(d);
    QCOMPARE(d.cb6, QStringLiteral("A"));
    QCOMPARE(d.cb6Items, QStringList({"Off", "A", "B", "C", "D", "*", "#"}));
    QCOMPARE(d.cb5Items.first(), QStringLiteral("D Code"));
    QCOMPARE(d.cb5Items.size(), 17);
    QCOMPARE(d.cb7, QStringLiteral("Off"));
    QCOMPARE(d.cb9, QStringLiteral("Alert"));
    QCOMPARE(d.sg2[0][0], QStringLiteral("NO."));
}

void TestDtmfDialog::languageRoundTrip()
{
    const DtmfSettings start = dtmfDesignState();
    DtmfSettings d = start;
    d.cb9 = "告警";
    dtmfListsToEnglish(d);
    swapDtmfCaptions(d);
    dtmfListsToChinese(d);
    swapDtmfCaptions(d);
    QCOMPARE(d.cb9, QStringLiteral("告警"));
    QCOMPARE(d.cb9Items, QStringList({"关", "告警", "ID码"}));
    QCOMPARE(d.cb8Items, QStringList({"关", "常规", "连续"})); // not the design order any more
    d.cb8Items = start.cb8Items;
    d.cb9 = start.cb9;
    QVERIFY(d == start);
}

void TestDtmfDialog::captionExchangeTwiceReturns()
{
    open();
    const QStringList chinese = shownCaptions(*m_form);
    QVERIFY(!chinese.join(' ').contains("missing"));
    QCOMPARE(chinese.first(), QStringLiteral("编码"));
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
