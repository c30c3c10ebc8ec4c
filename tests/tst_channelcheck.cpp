/*
 * Checks how typed channel cells are turned into stored text and how one commit changes the rest
 * of the row. NormalizeFrequency and NormalizeTone map free text to canonical form, fall back to
 * empty or default values, and refuse only a few shapes as no number. The commit helper writes a
 * cell and then runs CheckChannelRow, as the grid does. The remaining tests follow the row through
 * defaults on a first receive frequency, transmit following receive, clearing, and tone fixes, and
 * then the New command, which resets only the editors of the chosen language.
 */
#include "testenv.h"
#include "widgettest.h"

#include "editors/channelcheck.h"
#include "editors/dtmfsettings.h"
#include "editors/optionalfeatures.h"
#include "editors/vocabulary.h"

using namespace korvel;
using namespace korvel::test;

namespace {
// zh is also the language commit uses when a test gives none.
const Language zh = Language::Chinese;
const Language en = Language::English;
using T = ChannelTable;

/** Types `text` into cell (col, row) and commits it, as the grid does. */
std::optional<QString> commit(ChannelTable &t, int col, int row, const QString &text, Language l = zh)
{
    // The check runs after the cell already holds the typed text, so it sees that text and may
    // replace it or other cells. It returns a message only for text that is no number, and leaves
    // nullopt otherwise.
    t.setCell(col, row, text);
    return CheckChannelRow(t, col, row, l);
}

} // namespace

// rowOf returns columns 1 to 9 of a row; column 0 holds the channel number and row 0 the header.
class TestChannelCheck : public QObject
{
    Q_OBJECT
private slots:
    void normalizeFrequency_data();
    void normalizeFrequency();
    void frequencyThatIsNoNumber();
    void normalizeTone_data();
    void normalizeTone();
    void toneThatIsNoNumber_data();
    void toneThatIsNoNumber();

    void newChannelDefaults_data();
    void newChannelDefaults();
    void retypingRxKeepsSettings();
    void txFollowsOnlyWhenBlank();
    void emptyingTxSetsEncodeToNone();
    void editWithoutRxIsUndone();
    void emptyingRxClearsRow();
    void badFrequencyClearsRow();
    void toneColumnsNormalised();
    void conversionErrorKeepsCellAndSkipsSteps();
    void headerAndNumbersUntouched();
    void newCommandResetsLanguageInstance();
};

// Frequencies are clamped to 100 through 600 and shown with five decimals, rounded half away from
// zero. Malformed text gives empty text, not an error: two points, letters, blanks, a minus sign
// or Chinese numerals. ".5" reads as 0.5 and clamps to 100.00000, while 599.999996 rounds up to
// 600.00000.
void TestChannelCheck::normalizeFrequency_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("145.5") << "145.5"
                           << "145.50000";
    QTest::newRow("99 clamps up") << "99"
                                  << "100.00000";
    QTest::newRow("601 clamps down") << "601"
                                     << "600.00000";
    QTest::newRow("100 edge") << "100"
                              << "100.00000";
    QTest::newRow("600 edge") << "600"
                              << "600.00000";
    QTest::newRow("two points") << "1.2.3"
                                << "";
    QTest::newRow("letter") << "14a.5"
                            << "";
    QTest::newRow("blank inside") << "145 5"
                                  << "";
    QTest::newRow("minus") << "-145"
                           << "";
    QTest::newRow("rounds up") << "433.456789"
                               << "433.45679";
    QTest::newRow("half away") << "145.123455"
                               << "145.12346";
    // The expected value shows that the half is rounded as the digits were typed.
    QTest::newRow("decimal half as typed") << "100.000005"
                                           << "100.00001";
    QTest::newRow("rounds down") << "433.456784"
                                 << "433.45678";
    QTest::newRow("trailing point") << "145."
                                    << "145.00000";
    QTest::newRow("leading point") << ".5"
                                   << "100.00000";
    QTest::newRow("leading zeros") << "000145.5"
                                   << "145.50000";
    QTest::newRow("rounds to 600") << "599.999996"
                                   << "600.00000";
    QTest::newRow("chinese") << "一四五"
                             << "";
}

void TestChannelCheck::normalizeFrequency()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const Normalized n = NormalizeFrequency(text);
    // Every row here succeeds, including those that end empty; only frequencyThatIsNoNumber is
    // refused.
    QVERIFY(n.ok());
    QCOMPARE(n.text, expected);
}

void TestChannelCheck::frequencyThatIsNoNumber()
{
    // A lone point is refused and handed back in notANumber, while "1.2.3" above is accepted and
    // ends empty.
    const Normalized n = NormalizeFrequency(".");
    QVERIFY(!n.ok());
    QCOMPARE(*n.notANumber, QStringLiteral("."));
}

void TestChannelCheck::normalizeTone_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("expected");
    // None word
    QTest::newRow("empty zh") << "" << false << "无";
    QTest::newRow("empty en") << "" << true << "None";
    QTest::newRow("blank") << " " << false << "无";
    QTest::newRow("无 in English") << "无" << true << "None";
    QTest::newRow("non-ASCII") << "D02é" << false << "无";
    QTest::newRow("None kept in Chinese") << "None" << false << "None";
    // Length 6 or more
    QTest::newRow("6 ending N") << "D0234N" << false << "D023N";
    QTest::newRow("7 ending N") << "1234.5N" << false << "D023N";
    QTest::newRow("6 ending I") << "123DDI" << false << "D023I";
    QTest::newRow("6 letters") << "12D345" << false << "50.0";
    QTest::newRow("6 two points") << "1.2.34" << false << "50.0";
    QTest::newRow("6 number") << "100.25" << false << "100.3";
    QTest::newRow("6 large") << "123456" << false << "254.1";
    // Length 5
    QTest::newRow("D755N kept") << "D755N" << false << "D755N";
    // A D code with three digits is capped at 777 and keeps its ending, so D800N becomes D777N.
    QTest::newRow("D800N capped") << "D800N" << false << "D777N";
    QTest::newRow("D778I capped") << "D778I" << false << "D777I";
    QTest::newRow("D089N kept") << "D089N" << false << "D089N";
    QTest::newRow("D024I kept") << "D024I" << false << "D024I";
    QTest::newRow("5 D first other") << "D12.N" << false << "50.0";
    QTest::newRow("5 D with both ends") << "D1INN" << false << "50.0";
    QTest::newRow("5 letters") << "1D23N" << false << "50.0";
    QTest::newRow("5 number") << "103.5" << false << "103.5";
    QTest::newRow("5 rounds half away") << "67.25" << false << "67.3";
    QTest::newRow("5 clamps") << "254.2" << false << "254.1";
    // Length 4
    QTest::newRow("D23N") << "D23N" << false << "D023N";
    QTest::newRow("D23I") << "D23I" << false << "D023I";
    QTest::newRow("4 letters") << "D2NN" << false << "50.0";
    QTest::newRow("4 two points") << "1..2" << false << "50.0";
    QTest::newRow("4 number") << "88.5" << false << "88.5";
    QTest::newRow("4 small") << "12.5" << false << "50.0";
    // Length 3
    QTest::newRow("D3I") << "D3I" << false << "D003I";
    QTest::newRow("D3N") << "D3N" << false << "D003N";
    QTest::newRow("DDN") << "DDN" << false << "50.0";
    QTest::newRow("300") << "300" << false << "254.1";
    QTest::newRow("100") << "100" << false << "100.0";
    QTest::newRow("101 not snapped") << "101" << false << "101.0";
    QTest::newRow("3 two points") << "..." << false << "50.0";
    // Length 2
    QTest::newRow("67") << "67" << false << "67.0";
    QTest::newRow("12") << "12" << false << "50.0";
    QTest::newRow("2 letter") << "DN" << false << "50.0";
    QTest::newRow("2 points") << ".." << false << "50.0";
    // Length 1
    QTest::newRow("5") << "5" << false << "50.0";
    QTest::newRow("D") << "D" << false << "50.0";
    QTest::newRow(".") << "." << false << "50.0";
}

void TestChannelCheck::normalizeTone()
{
    QFETCH(QString, text);
    QFETCH(bool, english);
    QFETCH(QString, expected);
    const Normalized n = NormalizeTone(text, english ? en : zh);
    // Every row here succeeds, even those falling back to 50.0; refusal is kept for the shapes in
    // toneThatIsNoNumber.
    QVERIFY(n.ok());
    QCOMPARE(n.text, expected);
}

// These shapes are refused, unlike "D12.N" and "D1INN", which fall back to 50.0: letters or a sign
// inside a D code, or a blank or comma inside a number.
void TestChannelCheck::toneThatIsNoNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("DQT with letters inside") << "DA1BN";
    QTest::newRow("DQT with sign inside") << "D-12N";
    QTest::newRow("number with blank") << "6 7";
    QTest::newRow("comma") << "67,5";
}

void TestChannelCheck::toneThatIsNoNumber()
{
    QFETCH(QString, text);
    QVERIFY(!NormalizeTone(text, zh).ok());
}

// A first receive frequency fills the whole row in the language of the commit: transmit copies
// receive, both tones None, high power, wide band, then Yes, None and Off.
void TestChannelCheck::newChannelDefaults_data()
{
    QTest::addColumn<bool>("english");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("Chinese") << false << QStringList{"145.50000", "145.50000", "无", "无", "高",
                                                     "宽带",      "有",        "无", "关"};
    QTest::newRow("English") << true << QStringList{"145.50000", "145.50000", "None", "None", "High",
                                                    "Wide",      "Yes",       "None", "Off"};
}

void TestChannelCheck::newChannelDefaults()
{
    QFETCH(bool, english);
    QFETCH(QStringList, expected);
    ChannelTable t;
    t.writeChannelNumbers();
    QVERIFY(!commit(t, T::ColRx, 1, "145.5", english ? en : zh));
    // The commit returned nullopt, the whole row was filled, and column 0 kept the number written
    // by writeChannelNumbers.
    QCOMPARE(rowOf(t, 1), expected);
    QCOMPARE(t.cell(0, 1), QStringLiteral("1"));
}

// Retyping the receive frequency changes only that cell: transmit stays at 145.50000 because it is
// not blank, and the low power and the normalised D023N decode survive.
void TestChannelCheck::retypingRxKeepsSettings()
{
    ChannelTable t;
    commit(t, T::ColRx, 3, "145.5");
    commit(t, T::ColPower, 3, "低");
    commit(t, T::ColDecode, 3, "D23N");
    commit(t, T::ColRx, 3, "430");
    QCOMPARE(rowOf(t, 3),
             (QStringList{"430.00000", "145.50000", "D023N", "无", "低", "宽带", "有", "无", "关"}));
}

void TestChannelCheck::txFollowsOnlyWhenBlank()
{
    ChannelTable t;
    commit(t, T::ColRx, 2, "145.5");
    // A single blank counts as blank transmit, so the next receive change copies into it; once 146
    // is typed, a later receive of 160 no longer moves it.
    commit(t, T::ColTx, 2, " "); // a file's empty field reads back as one blank
    commit(t, T::ColRx, 2, "150");
    QCOMPARE(t.cell(T::ColTx, 2), QStringLiteral("150.00000"));
    commit(t, T::ColTx, 2, "146");
    QCOMPARE(t.cell(T::ColTx, 2), QStringLiteral("146.00000"));
    commit(t, T::ColRx, 2, "160");
    QCOMPARE(t.cell(T::ColTx, 2), QStringLiteral("146.00000"));
}

// Clearing transmit also sets encode to None; every other cell must keep its value, including 67
// normalised to 67.0.
void TestChannelCheck::emptyingTxSetsEncodeToNone()
{
    ChannelTable t;
    commit(t, T::ColRx, 4, "145.5");
    commit(t, T::ColEncode, 4, "67");
    QCOMPARE(t.cell(T::ColEncode, 4), QStringLiteral("67.0"));
    const QStringList before = rowOf(t, 4);
    commit(t, T::ColTx, 4, "");
    QStringList expected = before;
    // Indexes are the column minus 1 because rowOf leaves out column 0.
    expected[T::ColTx - 1] = "";
    expected[T::ColEncode - 1] = "无";
    QCOMPARE(rowOf(t, 4), expected);
}

// Without a receive frequency, any edit in columns Tx through PttId is undone; power gets 高 and
// the others 146.
void TestChannelCheck::editWithoutRxIsUndone()
{
    ChannelTable t;
    for (int col = T::ColTx; col <= T::ColPttId; ++col) {
        commit(t, col, 5, col == T::ColPower ? "高" : "146");
        QCOMPARE(rowOf(t, 5), QStringList(9, QString()));
    }
}

// Clearing receive, whether by empty text or a single blank, empties all nine cells but leaves the
// channel number.
void TestChannelCheck::emptyingRxClearsRow()
{
    ChannelTable t;
    t.writeChannelNumbers();
    commit(t, T::ColRx, 6, "145.5");
    commit(t, T::ColRx, 6, "");
    QCOMPARE(rowOf(t, 6), QStringList(9, QString()));
    QCOMPARE(t.cell(0, 6), QStringLiteral("6"));

    commit(t, T::ColRx, 6, "145.5");
    commit(t, T::ColRx, 6, " ");
    QCOMPARE(rowOf(t, 6), QStringList(9, QString()));
}

void TestChannelCheck::badFrequencyClearsRow()
{
    ChannelTable t;
    commit(t, T::ColRx, 7, "145.5");
    // "1.2.3" normalises to empty, so this acts like clearing transmit: encode becomes 无 and
    // receive is kept.
    commit(t, T::ColTx, 7, "1.2.3");
    QCOMPARE(t.cell(T::ColTx, 7), QString());
    QCOMPARE(t.cell(T::ColEncode, 7), QStringLiteral("无"));
    QCOMPARE(t.cell(T::ColRx, 7), QStringLiteral("145.50000"));
    // The same text in receive normalises to empty and so clears the whole row.
    commit(t, T::ColRx, 7, "1.2.3");
    QCOMPARE(rowOf(t, 7), QStringList(9, QString()));
}

void TestChannelCheck::toneColumnsNormalised()
{
    ChannelTable t;
    // In English, D800N is capped to D777N and an empty encode becomes None.
    commit(t, T::ColRx, 8, "145.5", en);
    commit(t, T::ColDecode, 8, "D800N", en);
    commit(t, T::ColEncode, 8, "", en);
    QCOMPARE(t.cell(T::ColDecode, 8), QStringLiteral("D777N"));
    QCOMPARE(t.cell(T::ColEncode, 8), QStringLiteral("None"));
}

void TestChannelCheck::conversionErrorKeepsCellAndSkipsSteps()
{
    ChannelTable t;
    // A lone point is no number: the message quotes it, the cell keeps the typed text, and the
    // default step never fills transmit.
    const auto error = commit(t, T::ColRx, 9, ".");
    QVERIFY(error);
    QVERIFY(error->contains(QLatin1Char('.')));
    QCOMPARE(t.cell(T::ColRx, 9), QStringLiteral("."));
    QCOMPARE(t.cell(T::ColTx, 9), QString()); // later steps skipped

    commit(t, T::ColRx, 10, "145.5");
    // A refused decode value also stays in its cell exactly as typed.
    QVERIFY(commit(t, T::ColDecode, 10, "DX1YN"));
    QCOMPARE(t.cell(T::ColDecode, 10), QStringLiteral("DX1YN"));
}

void TestChannelCheck::headerAndNumbersUntouched()
{
    ChannelTable t;
    t.writeChannelNumbers();
    const ChannelTable before = t;
    // Checks on header row 0 or number column 0 return nothing and must leave the table equal to
    // its copy.
    QVERIFY(!CheckChannelRow(t, 1, 0, zh));
    QVERIFY(!CheckChannelRow(t, 0, 3, zh));
    QVERIFY(t == before);
}

// New in English clears the channel rows but keeps the numbers and the Chinese header text. It
// resets the English features to 60 while the Chinese set keeps 600, and it resets the DTMF
// settings to 000 and Normal.
void TestChannelCheck::newCommandResetsLanguageInstance()
{
    EditorState s;
    s.channels.writeChannelNumbers();
    commit(s.channels, T::ColRx, 1, "145.5", en);
    s.englishFeatures.timeOutTimer = "600";
    s.chineseFeatures.timeOutTimer = "600";
    s.dtmf.idCode = "12345";
    applyNewCommand(s, en);
    QCOMPARE(rowOf(s.channels, 1), QStringList(9, QString()));
    QCOMPARE(s.channels.cell(0, 1), QStringLiteral("1"));
    QCOMPARE(s.channels.cell(1, 0), QStringLiteral("接收频率"));
    QCOMPARE(s.englishFeatures.timeOutTimer, QStringLiteral("60"));
    QCOMPARE(s.chineseFeatures.timeOutTimer, QStringLiteral("600"));
    QCOMPARE(s.dtmf.idCode, QStringLiteral("000"));
    QCOMPARE(s.dtmf.callAlert, QStringLiteral("Normal"));
    QCOMPARE(newCommandTexts(zh).caption, QStringLiteral("提示"));
    QCOMPARE(newCommandTexts(en).text, QStringLiteral("All Data Will Be Cleared?"));
}

KORVEL_TEST_MAIN(TestChannelCheck)
#include "tst_channelcheck.moc"
