/*
 * Tests the conversion of editor state between the Chinese and English languages: channel table
 * cells and headers, optional feature values, DTMF values and lists, titles per conversion
 * variant, the language choice applied to an AppState, and the static caption tables. Each test
 * builds a fresh EditorState or AppState, fills a few fields, runs ConvertToEnglish,
 * ConvertToChinese or applyLanguageChoice, and compares the results with literal values. Round
 * trips check that converting to English and back gives the Chinese text again. The two helpers
 * write and read one table row by column index.
 */
#include "app/appstate.h"
#include "testenv.h"

#include "editors/languageswitch.h"
#include "editors/vocabulary.h"

using namespace korvel;
using captions::ConversionVariant;

namespace {

// Writes cells into the row from column 0 on; a shorter list leaves the later columns as they
// were. setCell takes the column first, then the row.
void setRow(ChannelTable &table, int row, const QStringList &cells)
{
    for (int col = 0; col < cells.size(); ++col)
        table.setCell(col, row, cells.at(col));
}

// Reads every column of row r, so the result always has ChannelTable::ColumnCount entries and
// compares with a full expected row.
QStringList row(const ChannelTable &table, int r)
{
    QStringList cells;
    for (int col = 0; col < ChannelTable::ColumnCount; ++col)
        cells << table.cell(col, r);
    return cells;
}

} // namespace

class TestLanguageSwitch : public QObject
{
    Q_OBJECT
private slots:
    void channelValues_data();
    void channelValues();
    void headersAfterRoundTrip();
    void featureCopy_data();
    void featureCopy();
    void featureCopyKeepsEnableStates();
    void dtmfLists();
    void titlesByVariant();
    void chooseLanguageInForce();
    void chooseEnglishThenChinese();
    void captionTables();
};

// Each row pairs a full Chinese channel row with the English row it must convert to. Channel
// number, frequencies and tone codes stay the same; only the option texts are translated.
void TestLanguageSwitch::channelValues_data()
{
    QTest::addColumn<QStringList>("chinese");
    QTest::addColumn<QStringList>("english");
    // clang-format off
    QTest::newRow("high, wide, yes, off")
        << QStringList{"1", "145.50000", "145.50000", "无", "无", "高", "宽带", "有", "无", "关"}
        << QStringList{"1", "145.50000", "145.50000", "None", "None", "High", "Wide", "Yes", "None", "Off"};
    QTest::newRow("tones and DTMF keep their text")
        << QStringList{"2", "146.02500", "", "D023N", "67.0", "低", "窄带", "无", "DTMF", "开"}
        << QStringList{"2", "146.02500", "", "D023N", "67.0", "Low", "Narrow", "No", "DTMF", "On"};
    // Blank, space-only and unrecognised cells must come through both directions unchanged, so the
    // conversion leaves any text it has no entry for.
    QTest::newRow("blanks and unknown texts") << QStringList{"3", " ", "", " ", "", "x", " ", "", "", "?"}
                                              << QStringList{"3", " ", "", " ", "", "x", " ", "", "", "?"};
    // clang-format on
}

// Uses row 1 because row 0 holds the headers, which headersAfterRoundTrip checks on their own.
void TestLanguageSwitch::channelValues()
{
    QFETCH(QStringList, chinese);
    QFETCH(QStringList, english);
    EditorState e;
    setRow(e.channels, 1, chinese);
    ConvertToEnglish(e, ConversionVariant::LanguageDialog);
    QCOMPARE(row(e.channels, 1), english);
    // Converting back must give the original Chinese row exactly, so each listed value must map
    // one to one.
    ConvertToChinese(e, ConversionVariant::LanguageDialog);
    QCOMPARE(row(e.channels, 1), chinese);
}

void TestLanguageSwitch::headersAfterRoundTrip()
{
    EditorState e;
    ConvertToEnglish(e, ConversionVariant::LanguageDialog);
    // After conversion to English the whole header row equals the English header set from the
    // vocabulary.
    QCOMPARE(row(e.channels, 0), vocab::channelHeaders(vocab::HeaderSet::English));
    ConvertToChinese(e, ConversionVariant::LanguageDialog);
    // The Chinese headers written by the conversion have a space after QT/DQT.
    QCOMPARE(e.channels.cell(3, 0), QStringLiteral("QT/DQT 解码"));
    QCOMPARE(e.channels.cell(4, 0), QStringLiteral("QT/DQT 编码"));
    QCOMPARE(e.channels.cell(9, 0), QStringLiteral("PTT ID"));

    // Column 9 is not rewritten: a header there of the other language stays.
    e.channels.setCell(9, 0, "PTT");
    // The Load variant behaves like LanguageDialog here.
    ConvertToEnglish(e, ConversionVariant::Load);
    QCOMPARE(e.channels.cell(9, 0), QStringLiteral("PTT"));
}

// Each row names a control key, the Chinese value, the English value before conversion and the
// English value expected after. Listed texts are translated, free values such as timer digits and
// the message line are copied even when unlisted, and for some lists an unlisted Chinese value
// keeps the earlier English value.
void TestLanguageSwitch::featureCopy_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("chinese");
    QTest::addColumn<QString>("englishBefore");
    QTest::addColumn<QString>("englishAfter");
    // clang-format off
    QTest::newRow("PF1 scan") << "C10" << "扫描" << "None" << "Scan";
    QTest::newRow("PF2 last entry") << "C11" << "暂时删除" << "None" << "Temporary Delete";
    // Time-out and pre-alert values are copied as text; "abc" shows that no range check is
    // applied.
    QTest::newRow("TOT copied") << "c1" << "60" << "15" << "60";
    QTest::newRow("TOT unlisted copied") << "c1" << "abc" << "15" << "abc";
    QTest::newRow("pre-alert off") << "c2" << "关" << "3" << "Off";
    QTest::newRow("pre-alert digit copied") << "c2" << "7" << "Off" << "7";
    QTest::newRow("VOX gain unlisted copied") << "c6" << "x" << "5" << "x";
    QTest::newRow("mic high") << "c4" << "高" << "Normal" << "High";
    // For the mic, voice and PTT ID fields an unlisted source value, an empty one included, keeps
    // the English target instead of being copied.
    QTest::newRow("mic unlisted leaves target") << "c4" << "x" << "High" << "High";
    QTest::newRow("voice Chinese") << "c5" << "中文" << "Off" << "Chinese";
    QTest::newRow("voice English") << "c5" << "英文" << "Off" << "English";
    QTest::newRow("voice unlisted leaves target") << "c5" << "" << "English" << "English";
    QTest::newRow("PTT ID both") << "c9" << "两者" << "BOT" << "BOTH";
    // "BOT" is an English text and not a Chinese list entry, so it counts as unlisted too.
    QTest::newRow("PTT ID unlisted leaves target") << "c9" << "BOT" << "EOT" << "EOT";
    QTest::newRow("embedded message copied") << "Edit3" << "你好" << "" << "你好";
    // clang-format on
}

void TestLanguageSwitch::featureCopy()
{
    QFETCH(QString, control);
    QFETCH(QString, chinese);
    QFETCH(QString, englishBefore);
    QFETCH(QString, englishAfter);
    // Maps the row's control key to a pointer to a member of OptionalFeatures, so one accessor
    // reaches the same field in either the Chinese or the English instance. Each data row uses a
    // key from this table.
    auto field = [&](OptionalFeatures &f) -> QString & {
        static const QHash<QString, QString OptionalFeatures::*> members = {
            {"c1", &OptionalFeatures::timeOutTimer},   {"c2", &OptionalFeatures::totPreAlert},
            {"c4", &OptionalFeatures::micSensitivity}, {"c5", &OptionalFeatures::voiceAnnunciation},
            {"c6", &OptionalFeatures::voxGainLevel},   {"c9", &OptionalFeatures::pttIdTiming},
            {"C10", &OptionalFeatures::pf1Key},        {"C11", &OptionalFeatures::pf2Key},
            {"Edit3", &OptionalFeatures::messageLine1}};
        return f.*members.value(control);
    };
    EditorState e;
    // The Chinese instance is the source; the English one is preset so the test can tell an
    // overwrite from a kept value.
    field(e.chineseFeatures) = chinese;
    field(e.englishFeatures) = englishBefore;
    ConvertToEnglish(e, ConversionVariant::LanguageDialog);
    QCOMPARE(field(e.englishFeatures), englishAfter);
    QCOMPARE(field(e.chineseFeatures), chinese); // the source is left as it was
}

// The VOX function and scrambler backup switches are copied from Chinese to English, while the
// flags named ...Enabled are not copied and keep the English instance's earlier values.
void TestLanguageSwitch::featureCopyKeepsEnableStates()
{
    EditorState e;
    e.chineseFeatures.voxFunction = true;
    e.chineseFeatures.scramblerActivation = true;
    e.chineseFeatures.scramblerBackup = true;
    const OptionalFeatures before = e.englishFeatures;
    ConvertToEnglish(e, ConversionVariant::LanguageDialog);
    QVERIFY(e.englishFeatures.voxFunction);
    QVERIFY(e.englishFeatures.scramblerBackup);
    QCOMPARE(e.englishFeatures.voxGainLevelEnabled, before.voxGainLevelEnabled);
    QCOMPARE(e.englishFeatures.scramblerBackupEnabled, before.scramblerBackupEnabled);
}

// Converting to English rewrites both the chosen value and the item list of each DTMF option, and
// the captions in the first column of the autodial grid.
void TestLanguageSwitch::dtmfLists()
{
    EditorState e;
    DtmfSettings &d = e.dtmf;
    d.groupCode = "A";
    d.autoResetTimer = "关";
    d.transpond = "告警";
    d.callAlert = "连续";
    ConvertToEnglish(e, ConversionVariant::LanguageDialog);
    QCOMPARE(d.dKeyAssignment, QStringLiteral("D Code"));
    QCOMPARE(d.dKeyItems.first(), QStringLiteral("D Code"));
    // The English D key list has 17 entries with the D code entry first.
    QCOMPARE(d.dKeyItems.size(), 17);
    // The group code letter is kept; the list keeps the letters, * and #, and only its off entry
    // is translated.
    QCOMPARE(d.groupCode, QStringLiteral("A"));
    QCOMPARE(d.groupCodeItems, QStringList({"Off", "A", "B", "C", "D", "*", "#"}));
    QCOMPARE(d.autoResetTimer, QStringLiteral("Off"));
    QCOMPARE(d.callAlert, QStringLiteral("Continuous"));
    QCOMPARE(d.callAlertItems, QStringList({"Off", "Normal", "Continuous"}));
    QCOMPARE(d.transpond, QStringLiteral("Alert"));
    QCOMPARE(d.transpondItems, QStringList({"Off", "Alert", "ID Code"}));
    QCOMPARE(d.autodialGrid[0][0], QStringLiteral("NO."));
    QCOMPARE(d.autodialGrid[1][0], QStringLiteral("Autodial Memory"));

    ConvertToChinese(e, ConversionVariant::LanguageDialog);
    QCOMPARE(d.transpond, QStringLiteral("告警"));
    QCOMPARE(d.transpondItems, QStringList({"关", "告警", "ID码"}));
    QCOMPARE(d.callAlert, QStringLiteral("连续"));
    QCOMPARE(d.callAlertItems, QStringList({"关", "常规", "连续"})); // not the design order
    QCOMPARE(d.dKeyAssignment, QStringLiteral("D码"));
    QCOMPARE(d.autoResetTimer, QStringLiteral("关"));
    // The Chinese auto reset timer list has 16 entries.
    QCOMPARE(d.autoResetTimerItems.size(), 16);
    QCOMPARE(d.autodialGrid[1][0], QStringLiteral("自动拨号存储器"));
}

// Titles depend on the conversion variant as well as the language: LanguageDialog and Load give
// different window captions and application titles, and the start titles differ from both.
void TestLanguageSwitch::titlesByVariant()
{
    EditorState e;
    QCOMPARE(ConvertToEnglish(e, ConversionVariant::LanguageDialog).titles.windowCaption,
             QStringLiteral("Torvik Write Freq V1.2"));
    QCOMPARE(ConvertToChinese(e, ConversionVariant::LanguageDialog).titles.applicationTitle,
             QStringLiteral("Korvel写频软件 V1.0"));
    QCOMPARE(ConvertToEnglish(e, ConversionVariant::Load).titles.applicationTitle,
             QStringLiteral("Meridan Write Freq V1.2"));
    QCOMPARE(ConvertToChinese(e, ConversionVariant::Load).titles.windowCaption,
             QStringLiteral("Meridan对讲机写频软件 V1.2"));
    QCOMPARE(captions::startTitles().windowCaption, QStringLiteral("Korvel写频软件 V1.0"));
    QCOMPARE(captions::startTitles().applicationTitle, QStringLiteral("ZV写频软件 V1.2"));
}

// Choosing the language already in force (EnglishMode 0 means Chinese, as chooseEnglishThenChinese
// shows) reports no change and converts nothing, even with a Chinese value in the table.
void TestLanguageSwitch::chooseLanguageInForce()
{
    AppState state;
    state.editors.channels.setCell(5, 1, "高");
    const EditorState before = state.editors;
    const LanguageChoice choice = applyLanguageChoice(state.editors, state.EnglishMode, Language::Chinese);
    QVERIFY(!choice.changed);
    QCOMPARE(state.EnglishMode, 0);
    // Compares the whole EditorState with the copy taken before, so any converted field would
    // show.
    QVERIFY(state.editors == before);
}

// Switches one state to English and back, checking each way the mode flag, the stored language
// value (1 for English, 0 for Chinese), the help title and the DTMF caption flag.
void TestLanguageSwitch::chooseEnglishThenChinese()
{
    AppState state;
    state.editors.chineseFeatures.pttIdTiming = "发射结束";
    state.editors.chineseFeatures.voxFunction = true;
    const LanguageChoice english = applyLanguageChoice(state.editors, state.EnglishMode, Language::English);
    QVERIFY(english.changed);
    QVERIFY(state.EnglishMode != 0);
    QCOMPARE(english.storedLanguageValue, 1);
    QCOMPARE(english.helpWindowTitle, QStringLiteral("TorvikZV帮助"));
    QCOMPARE(english.conversion.titles.windowCaption, QStringLiteral("Torvik Write Freq V1.2"));
    QVERIFY(state.editors.dtmf.captionsEnglish);
    // The English instance was refreshed from its new values.
    QCOMPARE(state.editors.englishFeatures.pttIdTiming, QStringLiteral("EOT"));
    // The converted EOT timing leaves the begin flag off and the end flag on, and with VOX on in
    // the source the gain level flag is on.
    QVERIFY(!state.editors.englishFeatures.pttIdBeginEnabled);
    QVERIFY(state.editors.englishFeatures.pttIdEndEnabled);
    QVERIFY(state.editors.englishFeatures.voxGainLevelEnabled);

    const LanguageChoice chinese = applyLanguageChoice(state.editors, state.EnglishMode, Language::Chinese);
    QVERIFY(chinese.changed);
    QCOMPARE(state.EnglishMode, 0);
    QCOMPARE(chinese.storedLanguageValue, 0);
    QCOMPARE(chinese.helpWindowTitle, QStringLiteral("Torvik ZV Help"));
    QVERIFY(!state.editors.dtmf.captionsEnglish);
    // The Chinese instance keeps its own timing text through the round trip.
    QCOMPARE(state.editors.chineseFeatures.pttIdTiming, QStringLiteral("发射结束"));
}

void TestLanguageSwitch::captionTables()
{
    using captions::CaptionSet;
    const captions::ControlCaption *n5 = captions::findCaption("N5");
    QVERIFY(n5);
    // Each caption entry holds three texts, for the start set, Chinese and English; N5's start
    // text uses full-width parentheses while its Chinese text uses ASCII ones.
    QCOMPARE(n5->text(CaptionSet::AtStart), QStringLiteral("打印（&P）"));
    QCOMPARE(n5->text(CaptionSet::Chinese), QStringLiteral("打印预览(&V)"));
    QCOMPARE(n5->text(CaptionSet::English), QStringLiteral("Print Preview(&V)"));
    QCOMPARE(captions::findCaption("ToolButton6")->text(CaptionSet::English), QStringLiteral("Write Freq"));
    // DTMF1 and N14 have no caption entry, so findCaption returns null for them.
    QVERIFY(!captions::findCaption("DTMF1"));
    QVERIFY(!captions::findCaption("N14"));
    // The tables hold 18 menu captions and 7 tool button hints.
    QCOMPARE(captions::menuCaptions().size(), 18);
    QCOMPARE(captions::toolButtonHints().size(), 7);
    for (const captions::ControlCaption &c : captions::menuCaptions()) {
        // Every menu caption must have all three texts.
        QVERIFY2(!c.atStart.isEmpty() && !c.chinese.isEmpty() && !c.english.isEmpty(), qPrintable(c.control));
        QVERIFY2(!c.chinese.contains(u'（'),
                 qPrintable(c.control)); // the conversion writes ASCII parentheses
    }
    QCOMPARE(captions::languageDialogCaptions(Language::English).label1, QStringLiteral("Language Modal"));
    QCOMPARE(captions::languageDialogCaptions(Language::Chinese).shownEntry, QStringLiteral("中文"));
}

KORVEL_TEST_MAIN(TestLanguageSwitch)
#include "tst_languageswitch.moc"
