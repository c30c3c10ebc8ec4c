// Channel lists as CSV: our own layout and the other tools' layout into the
// channel table's texts in both languages, the refusals with their places,
// the notes, and export followed by import.

#include "testenv.h"

#include "editors/channelcheck.h"
#include "editors/vocabulary.h"
#include "files/channelcsv.h"

using namespace korvel;

namespace {

// Every import test runs once per language, and the export round trip stores both languages as
// plain ints in its data rows, turning them back with Language(from).
const Language zh = Language::Chinese;
const Language en = Language::English;
using T = ChannelTable;

// This header has ten fields, so the "too few/too many fields" refusals count against 10.
// exportWritesOurLayout expects export to write exactly these bytes as its first line.
const QByteArray OwnHeader =
    "Channel,RX MHz,TX MHz,Decode tone,Encode tone,Power,Bandwidth,Scan,Signalling,PTT ID";
// Refusal columns in this layout are 1-based positions in this header: Frequency 3, Duplex 4,
// Offset 5, Tone 6, rToneFreq 7, cToneFreq 8, DtcsCode 9, DtcsPolarity 10, Mode 11, Skip 13. In
// CrossHeader, RxDtcsCode is 11 and CrossMode is 12.
const QByteArray ToolHeader = "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,"
                              "DtcsPolarity,Mode,TStep,Skip,Comment";
// The longer form, with a receive DCS code, the cross mode and a power column among the known ones.
const QByteArray CrossHeader = "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,"
                               "DtcsPolarity,RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment";

/** A file: the header, then the rows, every line ended by CR LF. */
QByteArray csvFile(const QByteArray &header, const QList<QByteArray> &rows)
{
    QByteArray bytes = header + "\r\n";
    for (const QByteArray &row : rows)
        bytes += row + "\r\n";
    return bytes;
}

// own, tool and cross only choose the header that csvFile puts in front of the rows.
QByteArray own(const QList<QByteArray> &rows)
{
    return csvFile(OwnHeader, rows);
}

QByteArray tool(const QList<QByteArray> &rows)
{
    return csvFile(ToolHeader, rows);
}

QByteArray cross(const QList<QByteArray> &rows)
{
    return csvFile(CrossHeader, rows);
}

/** The table as a freshly started program shows it once its window is up. */
ChannelTable startTable()
{
    // Import rewrites the channel-number column and leaves row 0 as it was in the table passed in.
    // importRows checks both against a table started this way.
    ChannelTable table;
    table.writeChannelNumbers();
    return table;
}

/** Columns 1-9 of a channel. */
QStringList channelCells(const ChannelTable &table, int row)
{
    // Nine cells, ColRx through ColPttId. Joined with "," they give the expected strings of
    // importRows_data.
    QStringList cells;
    for (int col = T::ColRx; col <= T::ColPttId; ++col)
        cells << table.cell(col, row);
    return cells;
}

/** Types a channel's cells one by one, each committed through the row check, as a user would. */
void typeChannel(ChannelTable &table, int row, const QStringList &cells, Language language)
{
    // A shorter list types only its first columns. An empty list types nothing and leaves the
    // channel empty. Index col - 1 maps ColRx, column 1, to the first entry.
    for (int col = T::ColRx; col <= T::ColPttId && col - 1 < cells.size(); ++col) {
        table.setCell(col, row, cells.at(col - 1));
        // A true result from CheckChannelRow means the cell was refused, so every typed value must
        // pass the check a user's edit passes. Because the check runs after each cell, each prefix
        // of a channel must already be acceptable. The export tests show that a channel typed with
        // only RX gets High, Wide, Yes, None, Off.
        QVERIFY(!CheckChannelRow(table, col, row, language));
    }
}

} // namespace

// Each slot is one test. QtTest calls a slot's _data function first and runs the slot once per
// data row it adds.
class TestChannelCsv : public QObject
{
    Q_OBJECT
private slots:
    void importRows_data();
    void importRows();
    void refusals_data();
    void refusals();
    void refusalInChineseNamesLineAndColumn();
    void notes_data();
    void notes();

    void exportWritesOurLayout();
    void exportRefusesCellsThatWouldNotComeBack_data();
    void exportRefusesCellsThatWouldNotComeBack();
    void exportThenImportGivesBackTheChannels_data();
    void exportThenImportGivesBackTheChannels();
    void fileFunctionsKeepAnExistingFileOnFailure();
};

// ---------------------------------------------------------------------------
// Import

void TestChannelCsv::importRows_data()
{
    // Each row gives the file, the channel row to inspect, that channel's nine cells as either
    // language shows them, and how many of the 16 channels end up non-empty.
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<int>("channel");
    QTest::addColumn<QString>("zhCells"); // columns 1-9 joined by ","
    QTest::addColumn<QString>("enCells");
    QTest::addColumn<int>("filled"); // channels the file fills in all

    // clang-format off
    // Our own layout.
    QTest::newRow("own: every column set")
        << own({"1,145.5,146.1,67,D23N,Low,Narrow,No,DTMF,On"}) << 1
        << "145.50000,146.10000,67.0,D023N,低,窄带,无,DTMF,开"
        << "145.50000,146.10000,67.0,D023N,Low,Narrow,No,DTMF,On" << 1;
    // In our layout the Channel field places the row, so channel 7 is filled and no other. Empty
    // tone fields become the None word, and the remaining empty fields take High, Wide, Yes, None,
    // Off.
    QTest::newRow("own: placed by its channel number")
        << own({"7,438.5,438.5,,,High,Wide,Yes,None,Off"}) << 7
        << "438.50000,438.50000,无,无,高,宽带,有,无,关"
        << "438.50000,438.50000,None,None,High,Wide,Yes,None,Off" << 1;
    // Fields left empty give the same cells as the fully written row above, so the defaults match
    // what typing RX alone produces.
    QTest::newRow("own: empty fields take the new-channel defaults")
        << own({"3,438.5,438.5,,,,,,,"}) << 3
        << "438.50000,438.50000,无,无,高,宽带,有,无,关"
        << "438.50000,438.50000,None,None,High,Wide,Yes,None,Off" << 1;
    // An empty TX field stays empty rather than defaulting to RX. The decode tone is still kept.
    QTest::newRow("own: empty TX receives only, without encode tone")
        << own({"2,145.5,,D754I,,High,Wide,Yes,None,Off"}) << 2
        << "145.50000,,D754I,无,高,宽带,有,无,关"
        << "145.50000,,D754I,None,High,Wide,Yes,None,Off" << 1;
    // Words are matched regardless of case, and Chinese and English words may be mixed in one row.
    // The cells are always written in the table's own language.
    QTest::newRow("own: words in any case, table texts of either language")
        << own({"1,145.5,145.5,d023i,NONE,low,窄带,no,dtmf,开"}) << 1
        << "145.50000,145.50000,D023I,无,低,窄带,无,DTMF,开"
        << "145.50000,145.50000,D023I,None,Low,Narrow,No,DTMF,On" << 1;
    QTest::newRow("own: None words of both languages")
        << own({"1,145.5,145.5,无,None,High,Wide,Yes,无,Off"}) << 1
        << "145.50000,145.50000,无,无,高,宽带,有,无,关"
        << "145.50000,145.50000,None,None,High,Wide,Yes,None,Off" << 1;
    // Frequencies are rounded to five decimals (433.456789 to 433.45679, 100 to 100.00000), and a
    // short DCS code is padded to three digits (D3N to D003N).
    QTest::newRow("own: normalised as typed (rounding, tone forms)")
        << own({"1,433.456789,100,254.1,D3N,High,Wide,Yes,None,Off"}) << 1
        << "433.45679,100.00000,254.1,D003N,高,宽带,有,无,关"
        << "433.45679,100.00000,254.1,D003N,High,Wide,Yes,None,Off" << 1;
    // Quotes are removed and spaces around values are trimmed before a value is read.
    QTest::newRow("own: every field quoted, blanks around values")
        << own({"\"1\",\" 145.5\",\"145.5 \",\"88.5\",\"\",\"High\",\"Wide\",\"Yes\",\"None\",\"Off\""}) << 1
        << "145.50000,145.50000,88.5,无,高,宽带,有,无,关"
        << "145.50000,145.50000,88.5,None,High,Wide,Yes,None,Off" << 1;
    // The UTF-8 byte-order mark ahead of the header is skipped, so the header still matches.
    QTest::newRow("own: byte-order mark")
        << QByteArray("\xEF\xBB\xBF") + own({"1,145.5,145.5,,,High,Wide,Yes,None,Off"}) << 1
        << "145.50000,145.50000,无,无,高,宽带,有,无,关"
        << "145.50000,145.50000,None,None,High,Wide,Yes,None,Off" << 1;
    QTest::newRow("own: LF line ends")
        << own({"1,145.5,145.5,,,High,Wide,Yes,None,Off"}).replace("\r\n", "\n") << 1
        << "145.50000,145.50000,无,无,高,宽带,有,无,关"
        << "145.50000,145.50000,None,None,High,Wide,Yes,None,Off" << 1;
    // Lone CR ends lines too. The two empty lines and the ",,," line after the row are all passed
    // over, so a line of only separators counts as blank rather than as a short row.
    QTest::newRow("own: CR line ends and blank trailing lines")
        << own({"1,145.5,145.5,,,High,Wide,Yes,None,Off"}).replace("\r\n", "\r") + "\r\r,,,\r" << 1
        << "145.50000,145.50000,无,无,高,宽带,有,无,关"
        << "145.50000,145.50000,None,None,High,Wide,Yes,None,Off" << 1;
    // chopped(2) drops the final CR LF. 600 and 100 MHz are the ends of the range and are both
    // accepted, with TX below RX.
    QTest::newRow("own: no line end after the last row")
        << own({"16,600,100,,,Low,Wide,Yes,None,Off"}).chopped(2) << 16
        << "600.00000,100.00000,无,无,低,宽带,有,无,关"
        << "600.00000,100.00000,None,None,Low,Wide,Yes,None,Off" << 1;

    // The other tools' layout: Duplex.
    QTest::newRow("tool: simplex")
        << tool({"1,,146.520000,,0.000000,,88.5,88.5,023,NN,FM,5.00,,"}) << 1
        << "146.52000,146.52000,无,无,高,宽带,有,无,关"
        << "146.52000,146.52000,None,None,High,Wide,Yes,None,Off" << 1;
    // Location 0 still lands on channel 1. TX is 146.52 + 0.6 = 147.12.
    QTest::newRow("tool: duplex +")
        << tool({"0,,146.520000,+,0.600000,,88.5,88.5,023,NN,FM,5.00,,"}) << 1
        << "146.52000,147.12000,无,无,高,宽带,有,无,关"
        << "146.52000,147.12000,None,None,High,Wide,Yes,None,Off" << 1;
    // Minus subtracts the offset: 439.125 - 5 = 434.125.
    QTest::newRow("tool: duplex -")
        << tool({"0,,439.125000,-,5.000000,,88.5,88.5,023,NN,FM,5.00,,"}) << 1
        << "439.12500,434.12500,无,无,高,宽带,有,无,关"
        << "439.12500,434.12500,None,None,High,Wide,Yes,None,Off" << 1;
    // With split, Offset is the transmit frequency itself, not a difference.
    QTest::newRow("tool: split")
        << tool({"0,,145.800000,split,435.987650,,88.5,88.5,023,NN,FM,5.00,,"}) << 1
        << "145.80000,435.98765,无,无,高,宽带,有,无,关"
        << "145.80000,435.98765,None,None,High,Wide,Yes,None,Off" << 1;
    // off leaves TX empty, and the Tone mode's rToneFreq is dropped as an encode tone (the notes
    // test shows the note this gives).
    QTest::newRow("tool: off receives only")
        << tool({"0,,162.550000,off,0.000000,Tone,100.0,88.5,023,NN,FM,5.00,,"}) << 1
        << "162.55000,,无,无,高,宽带,有,无,关"
        << "162.55000,,None,None,High,Wide,Yes,None,Off" << 1;

    // Tone.
    QTest::newRow("tool: Tone encodes rToneFreq")
        << tool({"1,,146.520000,,0.000000,Tone,100.0,88.5,023,NN,FM,5.00,,"}) << 1
        << "146.52000,146.52000,无,100.0,高,宽带,有,无,关"
        << "146.52000,146.52000,None,100.0,High,Wide,Yes,None,Off" << 1;
    // TSQL uses cToneFreq for both decode and encode, and rToneFreq is ignored.
    QTest::newRow("tool: TSQL both ways on cToneFreq")
        << tool({"1,,146.520000,,0.000000,TSQL,100.0,123.0,023,NN,FM,5.00,,"}) << 1
        << "146.52000,146.52000,123.0,123.0,高,宽带,有,无,关"
        << "146.52000,146.52000,123.0,123.0,High,Wide,Yes,None,Off" << 1;
    // DtcsCode serves both ways. The polarity's first letter is for transmit and its second for
    // receive, with R written as I: NR gives encode D754N and decode D754I.
    QTest::newRow("tool: DTCS, polarity transmit then receive")
        << tool({"1,,146.520000,,0.000000,DTCS,88.5,88.5,754,NR,FM,5.00,,"}) << 1
        << "146.52000,146.52000,D754I,D754N,高,宽带,有,无,关"
        << "146.52000,146.52000,D754I,D754N,High,Wide,Yes,None,Off" << 1;
    // The code 23 is padded to 023. RN gives encode D023I and decode D023N.
    QTest::newRow("tool: DTCS RN")
        << tool({"1,,146.520000,,0.000000,DTCS,88.5,88.5,23,RN,FM,5.00,,"}) << 1
        << "146.52000,146.52000,D023N,D023I,高,宽带,有,无,关"
        << "146.52000,146.52000,D023N,D023I,High,Wide,Yes,None,Off" << 1;
    // Cross Tone->Tone: rToneFreq 88.5 goes to encode and cToneFreq 100.0 to decode. The Power
    // column's 5.0W does not change power from High.
    QTest::newRow("tool: Cross Tone->Tone")
        << cross({"1,,146.520000,,0.000000,Cross,88.5,100.0,023,NN,023,Tone->Tone,FM,5.00,,5.0W,"}) << 1
        << "146.52000,146.52000,100.0,88.5,高,宽带,有,无,关"
        << "146.52000,146.52000,100.0,88.5,High,Wide,Yes,None,Off" << 1;
    // The receive side uses RxDtcsCode 754 with the polarity's second letter R, giving D754I.
    // Encode keeps rToneFreq 88.5.
    QTest::newRow("tool: Cross Tone->DTCS takes RxDtcsCode")
        << cross({"1,,146.520000,,0.000000,Cross,88.5,100.0,023,NR,754,Tone->DTCS,FM,5.00,,5.0W,"}) << 1
        << "146.52000,146.52000,D754I,88.5,高,宽带,有,无,关"
        << "146.52000,146.52000,D754I,88.5,High,Wide,Yes,None,Off" << 1;
    // Transmit DCS takes DtcsCode 023 with the first letter R, giving D023I. Receive takes
    // cToneFreq 100.0.
    QTest::newRow("tool: Cross DTCS->Tone")
        << cross({"1,,146.520000,,0.000000,Cross,88.5,100.0,023,RN,754,DTCS->Tone,FM,5.00,,5.0W,"}) << 1
        << "146.52000,146.52000,100.0,D023I,高,宽带,有,无,关"
        << "146.52000,146.52000,100.0,D023I,High,Wide,Yes,None,Off" << 1;
    // Two codes: encode DtcsCode 023 with N, decode RxDtcsCode 754 with R.
    QTest::newRow("tool: Cross DTCS->DTCS, two codes")
        << cross({"1,,146.520000,,0.000000,Cross,88.5,100.0,023,NR,754,DTCS->DTCS,FM,5.00,,5.0W,"}) << 1
        << "146.52000,146.52000,D754I,D023N,高,宽带,有,无,关"
        << "146.52000,146.52000,D754I,D023N,High,Wide,Yes,None,Off" << 1;
    // An empty side of the CrossMode arrow gives None for that direction. Here only encode is set.
    QTest::newRow("tool: Cross DTCS->")
        << cross({"1,,146.520000,,0.000000,Cross,88.5,100.0,023,NN,754,DTCS->,FM,5.00,,5.0W,"}) << 1
        << "146.52000,146.52000,无,D023N,高,宽带,有,无,关"
        << "146.52000,146.52000,None,D023N,High,Wide,Yes,None,Off" << 1;
    // Only receive is set, from cToneFreq. encode stays None though rToneFreq holds 88.5.
    QTest::newRow("tool: Cross ->Tone")
        << cross({"1,,146.520000,,0.000000,Cross,88.5,100.0,023,NN,754,->Tone,FM,5.00,,5.0W,"}) << 1
        << "146.52000,146.52000,100.0,无,高,宽带,有,无,关"
        << "146.52000,146.52000,100.0,None,High,Wide,Yes,None,Off" << 1;
    // Only receive is set, from RxDtcsCode with the second polarity letter.
    QTest::newRow("tool: Cross ->DTCS")
        << cross({"1,,146.520000,,0.000000,Cross,88.5,100.0,023,NR,754,->DTCS,FM,5.00,,5.0W,"}) << 1
        << "146.52000,146.52000,D754I,无,高,宽带,有,无,关"
        << "146.52000,146.52000,D754I,None,High,Wide,Yes,None,Off" << 1;
    // CrossMode is appended after Comment, so columns are found by name and not by the long form's
    // order. Without RxDtcsCode, the receive side reuses DtcsCode 023, giving D023I from R.
    QTest::newRow("tool: Cross DTCS->DTCS without RxDtcsCode column uses DtcsCode")
        << csvFile(ToolHeader + ",CrossMode",
                   {"1,,146.520000,,0.000000,Cross,88.5,100.0,023,NR,FM,5.00,,,DTCS->DTCS"}) << 1
        << "146.52000,146.52000,D023I,D023N,高,宽带,有,无,关"
        << "146.52000,146.52000,D023I,D023N,High,Wide,Yes,None,Off" << 1;

    // Mode, Skip, and the fields this radio has no place for.
    QTest::newRow("tool: NFM narrow, S out of the scan list")
        << tool({"1,,446.006250,,0.000000,,88.5,88.5,023,NN,NFM,12.50,S,"}) << 1
        << "446.00625,446.00625,无,无,高,窄带,无,无,关"
        << "446.00625,446.00625,None,None,High,Narrow,No,None,Off" << 1;
    // Skip P keeps the channel in the scan list like an empty Skip.
    QTest::newRow("tool: P stays in the scan list")
        << tool({"1,,446.006250,,0.000000,,88.5,88.5,023,NN,FM,12.50,P,"}) << 1
        << "446.00625,446.00625,无,无,高,宽带,有,无,关"
        << "446.00625,446.00625,None,None,High,Wide,Yes,None,Off" << 1;
    // The quoted Name and Comment hold commas, doubled quotes and a CR LF. They must be read as
    // single fields so the row keeps its 14 fields, then they are dropped.
    QTest::newRow("tool: name and comment with commas, quotes and a line break")
        << tool({"1,\"Rpt, \"\"North\"\"\",146.520000,,0.000000,,88.5,88.5,023,NN,FM,5.00,,\"two\r\nlines, \"\"x\"\"\""})
        << 1
        << "146.52000,146.52000,无,无,高,宽带,有,无,关"
        << "146.52000,146.52000,None,None,High,Wide,Yes,None,Off" << 1;
    // Locations 40 and 7 fill channels 1 and 2 in file order. Channel 2 is the one inspected and
    // two channels are filled.
    QTest::newRow("tool: rows fill channels in file order, whatever Location says")
        << tool({"40,,146.520000,,0.000000,,88.5,88.5,023,NN,FM,5.00,,",
                 "7,,147.000000,,0.000000,,88.5,88.5,023,NN,NFM,5.00,,"}) << 2
        << "147.00000,147.00000,无,无,高,窄带,有,无,关"
        << "147.00000,147.00000,None,None,High,Narrow,Yes,None,Off" << 2;
    // clang-format on
}

void TestChannelCsv::importRows()
{
    QFETCH(QByteArray, csv);
    QFETCH(int, channel);
    QFETCH(QString, zhCells);
    QFETCH(QString, enCells);
    QFETCH(int, filled);

    // The same file and the same prepared table are imported once as Chinese and once as English.
    for (const Language language : {zh, en}) {
        // The table imported into has other channels, and settings on the imported one that would
        // stop the new-channel defaults; they are all replaced.
        ChannelTable current = startTable();
        // Channel 9 holds a channel beforehand. The filled count can only match if import empties
        // channels the file does not mention.
        typeChannel(current, 9, {"430"}, language);
        // Typed values on the target channel (TX empty, decode D023N) must all be replaced by the
        // file's values.
        typeChannel(current, channel, {"145", "", "D023N"}, language);
        for (int col = T::ColPower; col <= T::ColPttId; ++col)
            current.setCell(col, channel, vocab::channelEntries(col, language).at(1));

        // The imported channels are read from result.table. current is used afterwards only for
        // the row 0 comparison.
        const ChannelCsvImport result = importChannelsCsv(csv, current, language);
        QVERIFY2(result.ok(), qPrintable(result.error));
        const ChannelTable &table = *result.table;
        const QString expected = language == zh ? zhCells : enCells;
        QCOMPARE(channelCells(table, channel).join(QLatin1Char(',')), expected);
        int channels = 0;
        for (int row = 1; row <= 16; ++row) {
            const bool empty = channelCells(table, row).join(QString()).isEmpty();
            // Any non-empty channel must have an RX frequency, so import never leaves a channel
            // with settings but no RX. The row number names the failing channel.
            QVERIFY2(empty || !isBlank(table.cell(T::ColRx, row)), qPrintable(QString::number(row)));
            channels += empty ? 0 : 1;
            QCOMPARE(table.cell(T::ColChannel, row), QString::number(row));
        }
        QCOMPARE(channels, filled);
        // Row 0 of the result must equal the table imported into, column by column.
        for (int col = 0; col < T::ColumnCount; ++col)
            QCOMPARE(table.cell(col, 0), current.cell(col, 0));
    }
}

void TestChannelCsv::refusals_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("message"); // a part of the English message

    const QByteArray good = "1,145.5,145.5,,,High,Wide,Yes,None,Off";
    // clang-format off
    // Values of our layout.
    QTest::newRow("RX below 100 MHz") << own({good, "2,99,145,,,,,,,"}) << 3 << 2 << "\"99\" is outside 100-600 MHz";
    // 600.00001 is refused while 600 itself is accepted in importRows, so the top of the range is
    // inclusive.
    QTest::newRow("TX above 600 MHz") << own({"2,145,600.00001,,,,,,,"}) << 2 << 3 << "outside 100-600 MHz";
    QTest::newRow("RX no number") << own({"2,14a.5,,,,,,,,"}) << 2 << 2 << "\"14a.5\" is not a frequency in MHz";
    QTest::newRow("lone point") << own({"2,.,,,,,,,,"}) << 2 << 2 << "is not a frequency";
    QTest::newRow("tone below range") << own({"2,145,145,12,,,,,,"}) << 2 << 4 << "\"12\" is outside 50.0-254.1 Hz";
    QTest::newRow("tone above range") << own({"2,145,145,,300,,,,,"}) << 2 << 5 << "outside 50.0-254.1 Hz";
    QTest::newRow("tone of letters") << own({"2,145,145,abc,,,,,,"}) << 2 << 4 << "\"abc\" is no tone";
    QTest::newRow("DCS code not octal") << own({"2,145,145,D089N,,,,,,"}) << 2 << 4 << "\"D089N\" is no tone";
    QTest::newRow("DCS without polarity") << own({"2,145,145,D023,,,,,,"}) << 2 << 4 << "is no tone";
    QTest::newRow("power word") << own({"2,145,145,,,Medium,,,,"}) << 2 << 6 << "\"Medium\" is not one of High or Low";
    QTest::newRow("scan word") << own({"2,145,145,,,,,Maybe,,"}) << 2 << 8 << "is not one of Yes or No";
    // The channel number is range-checked in column 1. 17 is one past the table's 16 channels.
    QTest::newRow("channel 17") << own({"17,145,145,,,,,,,"}) << 2 << 1 << "\"17\" is not a channel number from 1 to 16";
    QTest::newRow("channel twice") << own({good, good}) << 3 << 1 << "channel 1 already appears on line 2";
    // A wrong field count is reported at column 0 because no single field is at fault.
    QTest::newRow("too few fields") << own({"2,145,145"}) << 2 << 0 << "Line 2 has 3 fields where the header has 10";
    QTest::newRow("too many fields") << own({good + ",x"}) << 2 << 0 << "has 11 fields";

    // Values of the other tools' layout.
    QTest::newRow("tool: no frequency") << tool({"1,,,,0.000000,,88.5,88.5,023,NN,FM,5.00,,"}) << 2 << 3 << "no frequency";
    QTest::newRow("tool: frequency out of range") << tool({"1,,50.000000,,0.000000,,88.5,88.5,023,NN,FM,5.00,,"}) << 2 << 3 << "outside 100-600 MHz";
    // 599 + 5 = 604, which is out of range. The fault is charged to Offset, column 5, not to
    // Frequency.
    QTest::newRow("tool: offset pushes TX out") << tool({"1,,599.000000,+,5.000000,,88.5,88.5,023,NN,FM,5.00,,"}) << 2 << 5 << "the transmit frequency 604.00000 MHz is outside";
    // split with Offset 0 asks for a 0 MHz transmit frequency, which is refused as out of range.
    QTest::newRow("tool: split to nowhere") << tool({"1,,146.000000,split,0.000000,,88.5,88.5,023,NN,FM,5.00,,"}) << 2 << 5 << "is outside 100-600 MHz";
    QTest::newRow("tool: offset no number") << tool({"1,,146.000000,+,abc,,88.5,88.5,023,NN,FM,5.00,,"}) << 2 << 5 << "\"abc\" is not a number of MHz";
    QTest::newRow("tool: duplex word") << tool({"1,,146.000000,both,0.6,,88.5,88.5,023,NN,FM,5.00,,"}) << 2 << 4 << "\"both\" is not a Duplex value";
    QTest::newRow("tool: tone mode") << tool({"1,,146.000000,,0,DTCS-R,88.5,88.5,023,NN,FM,5.00,,"}) << 2 << 6 << "\"DTCS-R\" is not a Tone value";
    // Without a CrossMode column, Cross is refused at the Tone field, column 6.
    QTest::newRow("tool: Cross without CrossMode") << tool({"1,,146.000000,,0,Cross,88.5,88.5,023,NN,FM,5.00,,"}) << 2 << 6 << "Cross needs a CrossMode column";
    QTest::newRow("tool: CrossMode unknown") << cross({"1,,146.0,,0,Cross,88.5,100.0,023,NN,023,Tone->Tone->DTCS,FM,5.00,,5.0W,"}) << 2 << 12 << "is not a CrossMode this radio can hold";
    QTest::newRow("tool: rToneFreq no tone") << tool({"1,,146.000000,,0,Tone,x,88.5,023,NN,FM,5.00,,"}) << 2 << 7 << "\"x\" is no tone";
    QTest::newRow("tool: cToneFreq out of range") << tool({"1,,146.000000,,0,TSQL,88.5,300.0,023,NN,FM,5.00,,"}) << 2 << 8 << "outside 50.0-254.1 Hz";
    QTest::newRow("tool: DtcsCode not octal") << tool({"1,,146.000000,,0,DTCS,88.5,88.5,089,NN,FM,5.00,,"}) << 2 << 9 << "\"089\" is not a DCS code";
    QTest::newRow("tool: DtcsPolarity") << tool({"1,,146.000000,,0,DTCS,88.5,88.5,023,NX,FM,5.00,,"}) << 2 << 10 << "\"NX\" is not a DCS polarity";
    QTest::newRow("tool: RxDtcsCode not octal") << cross({"1,,146.0,,0,Cross,88.5,100.0,023,NN,9,Tone->DTCS,FM,5.00,,5.0W,"}) << 2 << 11 << "\"9\" is not a DCS code";
    QTest::newRow("tool: mode AM") << tool({"1,,146.000000,,0,,88.5,88.5,023,NN,AM,5.00,,"}) << 2 << 11 << "\"AM\" is not a mode this radio has (FM or NFM)";
    QTest::newRow("tool: skip word") << tool({"1,,146.000000,,0,,88.5,88.5,023,NN,FM,5.00,X,"}) << 2 << 13 << "\"X\" is not a Skip value";
    QTest::newRow("tool: line after a quoted line break")
        << tool({"1,,146.52,,0,,88.5,88.5,023,NN,FM,5.00,,\"a\r\nb\"", "2,,147,,0,,88.5,88.5,023,NN,AM,5.00,,"}) << 4 << 11 << "\"AM\"";
    QTest::newRow("tool: header lacks a column")
        << QByteArray("Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,Mode,TStep,Skip,Comment\r\n")
        << 1 << 0 << "the header starts with Location but has no DtcsPolarity column";

    // Files that are no channel list.
    QTest::newRow("empty file") << QByteArray() << 0 << 0 << "The file is empty";
    // Blank lines of any ending count as empty, not as a header.
    QTest::newRow("only blank lines") << QByteArray("\r\n\n\r") << 0 << 0 << "The file is empty";
    QTest::newRow("prose") << QByteArray("Dear radio,\nhello.\n") << 1 << 0 << "The file is not a channel list: line 1";
    // Our header's names in another order are not accepted as our layout.
    QTest::newRow("our header in another order") << QByteArray("RX MHz,Channel,TX MHz\r\n") << 1 << 0 << "not a channel list";
    QTest::newRow("a data file") << QByteArray("rk_mrq52bV1.1\r\n0\r\n") << 1 << 0 << "not a channel list";
    QTest::newRow("unclosed quote") << own({good, "2,\"145,145,,,,,,,"}) << 3 << 0 << "Line 3: a quoted field has no closing quote";
    QTest::newRow("text after a closing quote") << own({"1,\"145\"5,145,,,,,,,"}) << 2 << 0 << "Line 2: text follows a closing quote";
    // Bytes that are not valid UTF-8 are refused with the line they are on.
    QTest::newRow("not UTF-8 (GBK) on line 3") << own({good, "2,145,145,,,\xB8\xDF,,,,"}) << 3 << 0 << "Line 3 is not UTF-8 text";
    QTest::newRow("not UTF-8 after CR-only lines") << own({good, good, "\xFF"}).replace("\r\n", "\r") << 4 << 0 << "Line 4 is not UTF-8";
    // The length 17 keeps the embedded NUL in the row. A NUL anywhere refuses the file as a whole,
    // so line is 0.
    QTest::newRow("NUL bytes") << own({QByteArray("1,145\0,145,,,,,,,", 17)}) << 0 << 0 << "not text";
    // clang-format on
}

void TestChannelCsv::refusals()
{
    QFETCH(QByteArray, csv);
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(QString, message);

    // Refusals are checked in English. The expected message only has to be part of the error.
    const ChannelCsvImport result = importChannelsCsv(csv, startTable(), en);
    QVERIFY(!result.ok());
    QVERIFY2(result.error.contains(message), qPrintable(result.error));
    QCOMPARE(result.line, line);
    QCOMPARE(result.column, column);
    // A refused import carries no notes.
    QVERIFY(result.notes.isEmpty());
}

void TestChannelCsv::refusalInChineseNamesLineAndColumn()
{
    const ChannelCsvImport result =
        importChannelsCsv(own({"5,145,145,,,,Wide,,,", "6,145,145,,,,Broad,,,"}), startTable(), zh);
    QVERIFY(!result.ok());
    // The Chinese message still names the column by its English header and quotes the English
    // words that are allowed.
    QCOMPARE(result.error, QStringLiteral("第 3 行第 7 列（Bandwidth）：“Broad”不是 Wide 或 Narrow 之一。"));
}

void TestChannelCsv::notes_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QStringList>("notes");
    QTest::addColumn<int>("lastFilled"); // channels 1..lastFilled hold a channel afterwards

    // Location runs 0 to 19 and Frequency is 140.5 to 149.5 (i % 10). TStep is 5.00 on every row,
    // which triggers the TStep note.
    QList<QByteArray> twenty;
    for (int i = 0; i < 20; ++i)
        twenty << QByteArray::number(i) + ",,14" + QByteArray::number(i % 10) +
                      ".5,,0,,88.5,88.5,023,NN,FM,5.00,,";
    // Replacing ",5.00,," with ",,," empties TStep, so these rows have nothing that is dropped.
    QList<QByteArray> bare = twenty; // Name, TStep and Comment empty
    for (QByteArray &row : bare)
        row.replace(",5.00,,", ",,,");

    // clang-format off
    QTest::newRow("clean file of our layout") << own({"1,145,145,,,,,,,"}) << QStringList() << 1;
    QTest::newRow("twenty rows: the last four left out, TStep dropped")
        << tool(twenty)
        << QStringList{"The file has 20 channel rows and the radio 16 channels: the last 4 (from line 18 on) were left out.",
                       "This radio's channels have no place for TStep; their values were left out."}
        << 16;
    // The seventeenth row "x" would be refused if read. The import succeeding shows rows past the
    // 16th are only counted.
    QTest::newRow("rows past the 16th are left out unread")
        << tool(QList<QByteArray>(16, twenty.first()) << "x")
        << QStringList{"The file has 17 channel rows and the radio 16 channels: the last 1 (from line 18 on) were left out.",
                       "This radio's channels have no place for TStep; their values were left out."}
        << 16;
    // Dropped columns from all rows are gathered into one note, the names joined with ", " and a
    // final "and".
    QTest::newRow("name, step and comment dropped in one note")
        << tool({"1,Home,146.52,,0,,88.5,88.5,023,NN,FM,5.00,,calling",
                 "2,,146.52,,0,,88.5,88.5,023,NN,FM,,,"})
        << QStringList{"This radio's channels have no place for Name, TStep and Comment; their values were left out."}
        << 2;
    QTest::newRow("nothing to drop") << tool(bare.mid(0, 3)) << QStringList() << 3;
    // Row 2 has TX but no RX, so it becomes an empty channel with a note, and only channel 1 is
    // filled.
    QTest::newRow("no receive frequency, other values set")
        << own({"1,145,145,,,,,,,", "2,,145,,,,,,,"})
        << QStringList{"Line 3 (channel 2) has no receive frequency; its other values were left out."} << 1;
    // An empty TX with an encode tone keeps the channel but drops the tone, and the note quotes
    // the tone.
    QTest::newRow("encode tone of a channel that does not transmit")
        << own({"1,145,,67.0,67.0,,,,,"})
        << QStringList{"Line 2 (channel 1) does not transmit; its encode tone 67.0 was left out."} << 1;
    QTest::newRow("off with a Tone")
        << tool({"1,,146.52,off,0,Tone,100.0,88.5,023,NN,FM,,,"})
        << QStringList{"Line 2 (channel 1) does not transmit; its encode tone 100.0 was left out."} << 1;
    // A header without rows is accepted. All channels are emptied, including channel 16 typed in
    // the table imported into.
    QTest::newRow("header only") << own({}) << QStringList{"The file holds no channels: all 16 channels are empty now."} << 0;
    // clang-format on
}

void TestChannelCsv::notes()
{
    QFETCH(QByteArray, csv);
    QFETCH(QStringList, notes);
    QFETCH(int, lastFilled);

    ChannelTable current = startTable();
    // Channel 16 is filled before import, so a blank channel 16 afterwards shows the file replaced
    // it.
    typeChannel(current, 16, {"430"}, en);
    const ChannelCsvImport result = importChannelsCsv(csv, current, en);
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(result.notes, notes);
    for (int row = 1; row <= 16; ++row)
        QCOMPARE(isBlank(result.table->cell(T::ColRx, row)), row > lastFilled);
}

// ---------------------------------------------------------------------------
// Export

void TestChannelCsv::exportWritesOurLayout()
{
    ChannelTable table = startTable();
    // Typed in Chinese, yet the file gets English words. 67 is written back normalised as 67.0.
    typeChannel(table, 1, {"145.5", "145.5", "D023N", "67", "低", "窄带", "无", "DTMF", "开"}, zh);
    // Typing RX and an empty TX gives the defaults seen in the expected row 3. None tones are
    // written as empty fields.
    typeChannel(table, 3, {"438.5", ""}, zh); // receives only
    // Channel 5 as a data file loads an empty row: single blanks.
    for (int col = T::ColRx; col <= T::ColPttId; ++col)
        table.setCell(col, 5, QStringLiteral(" "));

    // The expected bytes show that a Chinese table exports the English words of our layout.
    const ChannelCsvExport result = exportChannelsCsv(table, zh);
    QVERIFY2(result.ok, qPrintable(result.message));
    // Each of the 16 channels gets a line in channel order. An empty or blank channel is its
    // number followed by nine empty fields.
    QByteArray expected = OwnHeader + "\r\n"
                                      "1,145.50000,145.50000,D023N,67.0,Low,Narrow,No,DTMF,On\r\n"
                                      "2,,,,,,,,,\r\n"
                                      "3,438.50000,,,,High,Wide,Yes,None,Off\r\n";
    for (int row = 4; row <= 16; ++row)
        expected += QByteArray::number(row) + ",,,,,,,,,\r\n";
    QCOMPARE(result.bytes, expected);
}

void TestChannelCsv::exportRefusesCellsThatWouldNotComeBack_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("exported");

    // clang-format off
    QTest::newRow("power not in the list") << int(T::ColPower) << "Medium" << false;
    QTest::newRow("blank power") << int(T::ColPower) << " " << false;
    // The other language's word for a list value is accepted by export. A blank power is refused
    // while a blank tone is not.
    QTest::newRow("English word in a Chinese table") << int(T::ColPower) << "Low" << true;
    QTest::newRow("tone of letters") << int(T::ColDecode) << "abc" << false;
    QTest::newRow("DCS code not octal") << int(T::ColDecode) << "D089N" << false;
    QTest::newRow("English None word") << int(T::ColEncode) << "None" << true;
    QTest::newRow("blank tone") << int(T::ColEncode) << " " << true;
    // A tone outside the table's listed tones but inside the range is exported.
    QTest::newRow("unlisted tone") << int(T::ColEncode) << "101.0" << true;
    QTest::newRow("TX out of range") << int(T::ColTx) << "650.00000" << false;
    QTest::newRow("TX no number") << int(T::ColTx) << "1.2.3" << false;
    // clang-format on
}

void TestChannelCsv::exportRefusesCellsThatWouldNotComeBack()
{
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(bool, exported);

    // Values a data file can load without the row check.
    ChannelTable table = startTable();
    // Typing in Chinese and exporting in English also shows the export works across languages.
    typeChannel(table, 4, {"145.5"}, zh);
    // setCell bypasses CheckChannelRow, as loading a data file does.
    table.setCell(column, 4, text);
    const ChannelCsvExport result = exportChannelsCsv(table, en);
    QCOMPARE(result.ok, exported);
    if (exported) {
        // What was written imports back.
        QVERIFY(importChannelsCsv(result.bytes, startTable(), zh).ok());
        return;
    }
    // A refused export yields no bytes and names the channel and the column, 4 here. The message
    // begins with the English column header and the text in quotes.
    QVERIFY(result.bytes.isEmpty());
    QCOMPARE(result.channel, 4);
    QCOMPARE(result.column, column);
    QVERIFY2(result.message.startsWith(
                 QStringLiteral("Channel 4, \"%1\": \"%2\"")
                     .arg(vocab::channelHeaders(vocab::HeaderSet::English).at(column), text)),
             qPrintable(result.message));
}

void TestChannelCsv::exportThenImportGivesBackTheChannels_data()
{
    // The two languages are kept as ints in the data and turned back with Language(...).
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    // clang-format off
    QTest::newRow("zh to zh") << int(zh) << int(zh);
    QTest::newRow("en to en") << int(en) << int(en);
    QTest::newRow("zh to en") << int(zh) << int(en);
    QTest::newRow("en to zh") << int(en) << int(zh);
    // clang-format on
}

void TestChannelCsv::exportThenImportGivesBackTheChannels()
{
    QFETCH(int, from);
    QFETCH(int, to);

    // Sixteen channels typed the same way in each language: every list value, both tone kinds,
    // receive-only channels, unlisted tones and empty channels.
    const QList<QStringList> typed = {
        {"136.125", "", "67.0", "254.1", "0", "0", "0", "0", "0"},
        {"145.5", "145.5", "D023N", "D754I", "1", "1", "1", "1", "1"},
        {},
        {"600", "100", "101.0", "D024N", "1", "0", "1", "0", "1"},
        {"433.45679", "", "D777I", "", "0", "1", "0", "1", "0"},
        {"100", "600", "", "88.5", "1", "1", "0", "0", "1"},
        {},
        {"446.00625", "446.00625", "123.0", "123.0", "0", "0", "1", "1", "0"},
        {"162.55", "", "", "", "0", "0", "0", "0", "0"},
        {"440", "445", "D023I", "D023N", "1", "0", "0", "1", "1"},
        {"430.1", "430.1", "", "", "0", "0", "0", "0", "1"},
        {"435", "435", "50.0", "50.0", "1", "1", "1", "1", "0"},
        {"150", "155", "179.9", "D411N", "0", "1", "1", "0", "0"},
        {"151", "151", "D606I", "", "1", "0", "1", "1", "1"},
        {},
        {"599.99999", "100.00001", "69.3", "71.9", "0", "1", "0", "0", "1"},
    };
    // The power-to-PTT-ID entries in typed are indices into each language's vocabulary list. Build
    // turns them into that language's words, then types every channel through the row check.
    // Channels 3, 7 and 15 stay empty.
    auto build = [&](Language language) {
        ChannelTable table = startTable();
        for (int row = 1; row <= 16; ++row) {
            QStringList cells = typed.at(row - 1);
            // The size guard skips the empty channels, whose lists have no entries to translate.
            for (int col = T::ColPower; col <= T::ColPttId && col - 1 < cells.size(); ++col)
                cells[col - 1] = vocab::channelEntries(col, language).at(cells.at(col - 1).toInt());
            typeChannel(table, row, cells, language);
        }
        return table;
    };
    // The same channels are built in the source language for export and in the target language as
    // the expected import result.
    const ChannelTable source = build(Language(from));
    const ChannelTable expected = build(Language(to));
    // After typing, a receive-only channel's TX is an empty string, not a blank or None word.
    QCOMPARE(source.cell(T::ColTx, 1), QString()); // a receive-only channel is part of the test
    // The unlisted tone 101.0 stays as typed, so the round trip also covers tones outside the
    // list.
    QCOMPARE(source.cell(T::ColDecode, 4), QStringLiteral("101.0"));

    const ChannelCsvExport exported = exportChannelsCsv(source, Language(from));
    QVERIFY2(exported.ok, qPrintable(exported.message));
    // The file does not depend on the language it was written in.
    QCOMPARE(exported.bytes, exportChannelsCsv(expected, Language(to)).bytes);
    // 17 line ends: the header and one line for each of the 16 channels, empty ones included.
    QCOMPARE(exported.bytes.count("\r\n"), 17);

    ChannelTable current = startTable();
    // Channel 3 is empty in the file, so the import must clear this typed value.
    typeChannel(current, 3, {"145"}, Language(to));
    const ChannelCsvImport imported = importChannelsCsv(exported.bytes, current, Language(to));
    QVERIFY2(imported.ok(), qPrintable(imported.error));
    QCOMPARE(imported.notes, QStringList());
    // Rows 0 to 16 are compared cell by cell for a readable failure, then the whole tables with
    // ==.
    for (int row = 0; row <= 16; ++row)
        QCOMPARE(channelCells(*imported.table, row), channelCells(expected, row));
    QVERIFY(*imported.table == expected);
}

void TestChannelCsv::fileFunctionsKeepAnExistingFileOnFailure()
{
    // The temporary directory and the files in it are removed when dir goes out of scope.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("channels.csv"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("old");
    }
    ChannelTable table = startTable();
    typeChannel(table, 1, {"145.5"}, zh);
    // setCell bypasses the check, so the export refuses "maybe" at save time.
    table.setCell(T::ColScan, 1, QStringLiteral("maybe"));
    QVERIFY(!saveChannelsCsv(table, path, zh).ok);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The refused save left the old contents untouched, so the file is not written before the
    // export succeeds.
    QCOMPARE(file.readAll(), QByteArray("old"));
    file.close();

    // A valid scan word lets the save succeed. Loading it back must give a table equal to the one
    // saved.
    table.setCell(T::ColScan, 1, QStringLiteral("有"));
    QVERIFY(saveChannelsCsv(table, path, zh).ok);
    const ChannelCsvImport loaded = loadChannelsCsv(path, startTable(), zh);
    QVERIFY2(loaded.ok(), qPrintable(loaded.error));
    QVERIFY(*loaded.table == table);

    // Loading a missing file is refused with an error about reading, whatever table is passed.
    const ChannelCsvImport missing = loadChannelsCsv(dir.filePath(QStringLiteral("none.csv")), table, en);
    QVERIFY(!missing.ok());
    QVERIFY2(missing.error.startsWith(QStringLiteral("Cannot read the file")), qPrintable(missing.error));
}

// The class is declared in this .cpp with Q_OBJECT, so its moc output is included on the next
// line.
KORVEL_TEST_MAIN(TestChannelCsv)
#include "tst_channelcsv.moc"
