/*
 * Drives the optional-features form as a user would, with mouse clicks, arrow keys, Tab and
 * Return, and checks both its widgets and the feature values held in AppState's editors. Each test
 * gets a new AppState from init, opens a form on its editors in one language through open, and
 * cleanup deletes both. The form writes each change into the per-language feature record, so tests
 * read m_state->editors right after an action. Enables follow the PTT ID timing list and the
 * scrambler and VOX check boxes.
 */
#include "app/appstate.h"
#include "testenv.h"
#include "widgettest.h"

#include "editors/optionalfeatures.h"
#include "editors/ui/optionalfeaturesform.h"
#include "editors/ui/picklist.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

using namespace korvel;
using namespace korvel::test;
using korvel::ui::OptionalFeaturesForm;

namespace {
/** Clicks a check box on its box, where a click toggles it. */
void click(QCheckBox *box)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

/** Picks entry `index` of a list with the arrow keys, as a user would. */
void pick(ui::PickList *list, int index)
{
    // Focus first so the keys reach the list; Home then resets to entry 0 so the result does not
    // depend on the previous choice.
    focus(list);
    QTest::keyClick(list, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(list->currentIndex(), index);
}
} // namespace

class TestOptionalFeaturesForm : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void designState_data();
    void designState();
    void defaultsAfterDefaultButton_data();
    void defaultsAfterDefaultButton();
    void c9EnableTable_data();
    void c9EnableTable();
    void disabledEditKeepsText();
    void emptyPttIdGets12345OnLeave();
    void pttIdKeyFilter();
    void scramblerBackupDisabledKeepsCheck();
    void listsTakeOnlyEnterAndPicks();
    void foreignValueShownAndEnablesKept();
    void closeHidesKeepingValues();

private:
    AppState *m_state = nullptr;
    OptionalFeaturesForm *m_form = nullptr;
    void open(Language language);
};

void TestOptionalFeaturesForm::init()
{
    m_state = new AppState;
}

void TestOptionalFeaturesForm::cleanup()
{
    // The form is deleted before the AppState whose editors it was built on.
    delete m_form;
    m_form = nullptr;
    delete m_state;
    m_state = nullptr;
}

void TestOptionalFeaturesForm::open(Language language)
{
    m_form = new OptionalFeaturesForm(m_state->editors, language);
    m_form->showDialog();
    // Waits until the window is active, since the focus moves and key clicks in the tests need it.
    QVERIFY(QTest::qWaitForWindowActive(m_form));
}

void TestOptionalFeaturesForm::designState_data()
{
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("pttIdTiming");
    QTest::addColumn<QString>("groupTitle");
    // clang-format off
    QTest::newRow("TForm5") << false << "TForm5" << "可选功能" << "发射开始" << "基本设置";
    QTest::newRow("TForm4") << true << "TForm4" << "Optional Features" << "BOT" << "Basic Setup";
    // clang-format on
}

void TestOptionalFeaturesForm::designState()
{
    QFETCH(bool, english);
    QFETCH(QString, name);
    QFETCH(QString, title);
    QFETCH(QString, pttIdTiming);
    QFETCH(QString, groupTitle);
    open(english ? Language::English : Language::Chinese);
    QCOMPARE(m_form->objectName(), name);
    QCOMPARE(m_form->windowTitle(), title);
    QCOMPARE(m_form->pickList(FeatureId::PttIdTiming)->shownText(), pttIdTiming);
    QCOMPARE(m_form->findChild<QGroupBox *>("GroupBox2")->title(), groupTitle);
    QCOMPARE(m_form->pickList(FeatureId::Pf1Key)->count(), 12);
    QCOMPARE(m_form->pickList(FeatureId::TimeOutTimer)->count(), 40);
    // The form is a non-modal tool window that stays on top, with equal minimum and maximum size
    // so it cannot be resized.
    QVERIFY(m_form->windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(m_form->windowType(), Qt::Tool);
    QCOMPARE(m_form->minimumSize(), m_form->maximumSize());
    QVERIFY(!m_form->isModal());

    // Tab order runs through the groups in screen order.
    const QList<QWidget *> order = {m_form->pickList(FeatureId::VoiceAnnunciation),
                                    m_form->checkBox(FeatureId::ScramblerActivation),
                                    m_form->checkBox(FeatureId::ScramblerBackup),
                                    m_form->checkBox(FeatureId::BatterySave),
                                    m_form->checkBox(FeatureId::Beep),
                                    m_form->checkBox(FeatureId::VoxFunction)};
    // Each widget must be followed directly by the next in the focus chain, checked pair by pair.
    for (int i = 1; i < order.size(); ++i)
        QCOMPARE(order.at(i - 1)->nextInFocusChain(), order.at(i));
}

void TestOptionalFeaturesForm::defaultsAfterDefaultButton_data()
{
    QTest::addColumn<bool>("english");
    // clang-format off
    QTest::newRow("Chinese") << false;
    QTest::newRow("English") << true;
    // clang-format on
}

void TestOptionalFeaturesForm::defaultsAfterDefaultButton()
{
    QFETCH(bool, english);
    const Language language = english ? Language::English : Language::Chinese;
    open(language);
    // Moves controls off their defaults first: VOX on enables its gain list, toggling scrambler
    // activation disables the backup box, and two lists are picked.
    click(m_form->checkBox(FeatureId::VoxFunction));
    click(m_form->checkBox(FeatureId::ScramblerActivation));
    pick(m_form->pickList(FeatureId::PttIdTiming), 1);
    pick(m_form->pickList(FeatureId::VoxGainLevel), 2);
    QVERIFY(m_form->pickList(FeatureId::VoxGainLevel)->isEnabled());
    QVERIFY(!m_form->checkBox(FeatureId::ScramblerBackup)->isEnabled());

    // The default button must undo all of these and also reset the values in the editors, compared
    // as a whole at the end.
    QTest::mouseClick(m_form->defaultButton, Qt::LeftButton);
    QCOMPARE(m_form->pickList(FeatureId::PttIdTiming)->shownText(),
             english ? QStringLiteral("BOT") : QStringLiteral("发射开始"));
    QVERIFY(m_form->lineEdit(FeatureId::PttIdBegin)->isEnabled());
    QCOMPARE(m_form->lineEdit(FeatureId::PttIdBegin)->text(), QStringLiteral("12345"));
    QVERIFY(!m_form->lineEdit(FeatureId::PttIdEnd)->isEnabled());
    QVERIFY(m_form->lineEdit(FeatureId::PttIdEnd)->text().isEmpty());
    QVERIFY(m_form->checkBox(FeatureId::ScramblerBackup)->isEnabled());
    // With VOX off again, the VOX lists and check boxes are disabled but still show their default
    // values.
    for (QWidget *w : std::initializer_list<QWidget *>{
             m_form->pickList(FeatureId::VoxGainLevel), m_form->pickList(FeatureId::VoxDelayTime),
             m_form->checkBox(FeatureId::CancelOperation), m_form->checkBox(FeatureId::VoxProceedTone),
             m_form->checkBox(FeatureId::VoxInhibitOnReceive)})
        QVERIFY(!w->isEnabled());
    QCOMPARE(m_form->pickList(FeatureId::VoxGainLevel)->shownText(), QStringLiteral("5"));
    QCOMPARE(m_form->pickList(FeatureId::VoxDelayTime)->shownText(), QStringLiteral("0.5"));
    QVERIFY(!m_form->checkBox(FeatureId::CancelOperation)->isChecked());
    QVERIFY(m_form->checkBox(FeatureId::Beep)->isChecked());
    QCOMPARE(m_state->editors.features(language), featureDefaults(language));
}

void TestOptionalFeaturesForm::c9EnableTable_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<bool>("edit1");
    QTest::addColumn<bool>("edit2");
    // clang-format off
    QTest::newRow("BOT") << 0 << true << false;
    QTest::newRow("EOT") << 1 << false << true;
    QTest::newRow("BOTH") << 2 << true << true;
    // clang-format on
}

void TestOptionalFeaturesForm::c9EnableTable()
{
    QFETCH(int, entry);
    QFETCH(bool, edit1);
    QFETCH(bool, edit2);
    open(Language::English);
    // Picking BOTH first enables both edits, so each row shows which of them its entry turns off.
    pick(m_form->pickList(FeatureId::PttIdTiming), 2); // start from both enabled
    pick(m_form->pickList(FeatureId::PttIdTiming), entry);
    QCOMPARE(m_form->lineEdit(FeatureId::PttIdBegin)->isEnabled(), edit1);
    QCOMPARE(m_form->lineEdit(FeatureId::PttIdEnd)->isEnabled(), edit2);
    // The editor stores the entry's text, not its index.
    QCOMPARE(m_state->editors.englishFeatures.pttIdTiming,
             m_form->pickList(FeatureId::PttIdTiming)->itemText(entry));
}

void TestOptionalFeaturesForm::disabledEditKeepsText()
{
    open(Language::English);
    // Picking EOT disables the begin edit without clearing its 12345, and picking BOTH enables it
    // again with that text.
    pick(m_form->pickList(FeatureId::PttIdTiming), 1);
    QVERIFY(!m_form->lineEdit(FeatureId::PttIdBegin)->isEnabled());
    QCOMPARE(m_form->lineEdit(FeatureId::PttIdBegin)->text(), QStringLiteral("12345"));
    pick(m_form->pickList(FeatureId::PttIdTiming), 2);
    QVERIFY(m_form->lineEdit(FeatureId::PttIdBegin)->isEnabled());
    QCOMPARE(m_form->lineEdit(FeatureId::PttIdBegin)->text(), QStringLiteral("12345"));
}

void TestOptionalFeaturesForm::emptyPttIdGets12345OnLeave()
{
    open(Language::Chinese);
    // EOT enables the end edit, which starts empty; leaving it with Tab fills in 12345 in the edit
    // and in the Chinese features.
    pick(m_form->pickList(FeatureId::PttIdTiming), 1);
    focus(m_form->lineEdit(FeatureId::PttIdEnd));
    QVERIFY(m_form->lineEdit(FeatureId::PttIdEnd)->text().isEmpty());
    QTest::keyClick(m_form->lineEdit(FeatureId::PttIdEnd), Qt::Key_Tab);
    QCOMPARE(m_form->lineEdit(FeatureId::PttIdEnd)->text(), QStringLiteral("12345"));
    QCOMPARE(m_state->editors.chineseFeatures.pttIdEnd, QStringLiteral("12345"));
}

void TestOptionalFeaturesForm::pttIdKeyFilter()
{
    open(Language::English);
    focus(m_form->lineEdit(FeatureId::PttIdBegin));
    m_form->lineEdit(FeatureId::PttIdBegin)->clear();
    // Letters are raised to upper case, digits, * and # pass, and the x is dropped, so a1b*#x
    // leaves A1B*#.
    typeIntoFocus("a1b*#x");
    QCOMPARE(m_form->lineEdit(FeatureId::PttIdBegin)->text(), QStringLiteral("A1B*#"));
    QCOMPARE(m_state->editors.englishFeatures.pttIdBegin, QStringLiteral("A1B*#"));
    QTest::keyClick(m_form->lineEdit(FeatureId::PttIdBegin), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(),
             m_form->pickList(FeatureId::Pf1Key)); // the end string is disabled while the timing is BOT
    // The message lines take any character.
    focus(m_form->lineEdit(FeatureId::MessageLine1));
    // The message text is stored as typed, lower case and punctuation included.
    typeIntoFocus("x y!");
    QCOMPARE(m_state->editors.englishFeatures.messageLine1, QStringLiteral("x y!"));
}

void TestOptionalFeaturesForm::scramblerBackupDisabledKeepsCheck()
{
    open(Language::Chinese);
    // Checks the backup box first, then toggles scrambler activation, which disables the backup
    // box; its check and the stored value survive.
    click(m_form->checkBox(FeatureId::ScramblerBackup));
    click(m_form->checkBox(FeatureId::ScramblerActivation));
    QVERIFY(!m_form->checkBox(FeatureId::ScramblerBackup)->isEnabled());
    QVERIFY(m_form->checkBox(FeatureId::ScramblerBackup)->isChecked());
    QVERIFY(m_state->editors.chineseFeatures.scramblerBackup);
}

void TestOptionalFeaturesForm::listsTakeOnlyEnterAndPicks()
{
    open(Language::Chinese);
    focus(m_form->pickList(FeatureId::SquelchLevel));
    // Typing 7 picks no entry in the list; the shown value stays 5.
    QTest::keyClicks(m_form->pickList(FeatureId::SquelchLevel), "7");
    QCOMPARE(m_form->pickList(FeatureId::SquelchLevel)->shownText(), QStringLiteral("5"));
    // Return moves focus on to the next list.
    QTest::keyClick(m_form->pickList(FeatureId::SquelchLevel), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), m_form->pickList(FeatureId::MicSensitivity));
    // Enter wraps from the last control to the first.
    focus(m_form->closeButton);
    focus(m_form->lineEdit(FeatureId::MessageLine2));
    QTest::keyClick(m_form->lineEdit(FeatureId::MessageLine2), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), m_form->defaultButton);
}

void TestOptionalFeaturesForm::foreignValueShownAndEnablesKept()
{
    open(Language::English);
    pick(m_form->pickList(FeatureId::PttIdTiming), 1);
    // Values that match no list entry are written into the editors directly; refreshPttIdStates
    // and reload then bring the form up to date.
    m_state->editors.englishFeatures.pttIdTiming = QStringLiteral("Sometimes");
    m_state->editors.englishFeatures.timeOutTimer = QStringLiteral("7");
    refreshPttIdStates(m_state->editors.englishFeatures, Language::English);
    m_form->reload();
    QCOMPARE(m_form->pickList(FeatureId::PttIdTiming)->shownText(), QStringLiteral("Sometimes"));
    QCOMPARE(m_form->pickList(FeatureId::TimeOutTimer)->shownText(), QStringLiteral("7"));
    // The enables still match the EOT pick from before, although the timing text now matches no
    // entry.
    QVERIFY(!m_form->lineEdit(FeatureId::PttIdBegin)->isEnabled());
    QVERIFY(m_form->lineEdit(FeatureId::PttIdEnd)->isEnabled());
    m_form->grab(); // paints the foreign text without complaint
}

void TestOptionalFeaturesForm::closeHidesKeepingValues()
{
    open(Language::Chinese);
    // Entry 3 of the time-out timer list shows 60.
    pick(m_form->pickList(FeatureId::TimeOutTimer), 3);
    // Close hides the form rather than deleting it, so showDialog can show it again with the same
    // value and m_form stays valid for cleanup.
    QTest::mouseClick(m_form->closeButton, Qt::LeftButton);
    QVERIFY(!m_form->isVisible());
    m_form->showDialog();
    QCOMPARE(m_form->pickList(FeatureId::TimeOutTimer)->shownText(), QStringLiteral("60"));
    QCOMPARE(m_state->editors.chineseFeatures.timeOutTimer, QStringLiteral("60"));
}

KORVEL_TEST_MAIN(TestOptionalFeaturesForm)
#include "tst_optionalfeaturesform.moc"
