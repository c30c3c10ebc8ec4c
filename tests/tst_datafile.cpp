/*
 * Tests saving and loading of the data file: GBK encoding of single delimited rows, a
 * byte-for-byte match of a full save against the stored fixture, round trips in both languages,
 * loads across languages that report a conversion, parsing of delimited rows, and refusal of bad
 * files or bad text. Helpers build one known Chinese-mode state, read and write raw bytes, and
 * patch a single line of the fixture, so each bad file differs from a valid one by one line. Every
 * save and every patched file goes to a temporary directory, so the fixture itself is only ever
 * read.
 */
#include "testenv.h"

#include "app/languageswitch.h"
#include "editors/vocabulary.h"
#include "files/datafile.h"
#include "files/delimitedrow.h"
#include "files/gbk.h"

#include <QTemporaryDir>

using namespace korvel;

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty array, so callers cannot tell a missing file
    // from an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // True only when the open works and the whole array goes out in one write call; a short write
    // counts as failure.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QString fixturePath()
{
    // The data directory comes from a macro joined to the literal at compile time, so the path is
    // fixed for each build.
    return QStringLiteral(KORVEL_TEST_DATA "/chinese-state.rk");
}

void setRow(ChannelTable &table, int row, const QStringList &cells)
{
    // Only the columns given in cells are set; the rest of the row keeps its value. setCell takes
    // the column first and the row second.
    for (int col = 0; col < cells.size(); ++col)
        table.setCell(col, row, cells.at(col));
}

/** The Chinese-mode state that tests/data/chinese-state.rk holds. */
AppState knownChineseState()
{
    AppState s;
    // Runs before the rows are set, so rows 1 to 3 end up holding the cells given below, whatever
    // this call wrote there.
    s.editors.channels.writeChannelNumbers();
    setRow(s.editors.channels, 1,
           {"1", "145.50000", "145.50000", "无", "无", "高", "宽带", "有", "无", "关"});
    setRow(s.editors.channels, 2,
           {"2", "146.02500", "146.62500", "67.0", "D023N", "低", "窄带", "无", "DTMF", "开"});
    // Row 3 holds the awkward cases: an empty cell, a comma and doubled quotes that need quoting
    // on save, and a lone blank in the last column.
    setRow(s.editors.channels, 3, {"3", "430.10000", "", "a,b", "say \"hi\"", "", "", "", "", " "});
    OptionalFeatures &f = s.editors.chineseFeatures;
    f.pf1Key = "监听";
    f.scramblerActivation = true;
    // Mixed Chinese and ASCII text checks that feature lines go through GBK. The next line's
    // quotes and comma check that they are quoted.
    f.messageLine1 = "你好 Hello";
    f.messageLine2 = "say \"hi\", ok";
    s.editors.dtmf.groupCode = "A";
    s.editors.dtmf.setAutodial(1, "123*#");
    return s;
}

/** What a save and a load give back: every empty channel cell as one blank. */
ChannelTable withBlanks(ChannelTable table)
{
    // Walks every cell, the header row included. For example, row 3 column 2 goes from empty to "
    // ", while column 9, already " ", stays as it is.
    for (int row = 0; row < ChannelTable::RowCount; ++row)
        for (int col = 0; col < ChannelTable::ColumnCount; ++col)
            if (table.cell(col, row).isEmpty())
                table.setCell(col, row, " ");
    return table;
}

/** The fixture with one line replaced. */
QByteArray fixtureWithLine(int line, const QByteArray &replacement)
{
    QList<QByteArray> lines = readAll(fixturePath()).split('\n');
    lines[line] = replacement + '\r';
    return lines.join('\n');
}

} // namespace

// Qt Test pairs each slot ending in _data with the slot of the same name, running the test once
// per row that the _data slot adds.
class TestDataFile : public QObject
{
    Q_OBJECT
private slots:
    void exampleLinesAsGbk_data();
    void exampleLinesAsGbk();
    void wholeFileMatchesFixture();
    void roundTrip_data();
    void roundTrip();
    void chineseFileInEnglishMode();
    void englishFileInChineseMode();
    void lineOneNamesNoLanguage();
    void anyLineEnding_data();
    void anyLineEnding();
    void readDelimitedRow_data();
    void readDelimitedRow();
    void rejections_data();
    void rejections();
    void unencodableTextRefused_data();
    void unencodableTextRefused();
    void failedSaveSaysWhy();
    void refreshAfterOpenSetsEnableStates();
};

void TestDataFile::exampleLinesAsGbk_data()
{
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QByteArray>("bytes");
    // Chinese text is compared as encoded bytes, because the file stores GBK rather than the UTF-8
    // that QString literals come from.
    QTest::newRow("header, Chinese mode")
        << vocab::channelHeaders(vocab::HeaderSet::AtStart)
        << QByteArray::fromHex(
               "d0c5b5c02cbdd3cad5c6b5c2ca2cb7a2c9e4c6b5c2ca2c51542f445154bde2c2eb2c51542f445154b1e0c2"
               "eb2cb7a2c9e4b9a6c2ca2cbfed2fd5ad2cc9a8c3e8ccedbcd32cbfc9d1a1d0c5c1ee2c2250545420494422");
    // Only cells that contain a blank are quoted; "CH." and W/N go out bare.
    QTest::newRow("header, English mode")
        << vocab::channelHeaders(vocab::HeaderSet::English)
        << QByteArray("CH.,\"RX Frequency\",\"TX Frequency\",\"QT/DQT Dec\",\"QT/DQT Enc\",\"TX Power\",W/N,"
                      "\"Scan Add\",\"Opt Signal\",\"PTT ID\"");
    QTest::newRow("filled channel")
        << QStringList{"1", "145.50000", "145.50000", "无", "无", "高", "宽带", "有", "无", "关"}
        << QByteArray::fromHex(
               "312c3134352e35303030302c3134352e35303030302ccede2ccede2cb8df2cbfedb4f82cd3d02ccede2c"
               "b9d8");
    // Empty cells write nothing between the commas, so ten cells give "2" and nine commas.
    QTest::newRow("empty channel 2") << QStringList{"2", "", "", "", "", "", "", "", "", ""}
                                     << QByteArray("2,,,,,,,,,");
}

void TestDataFile::exampleLinesAsGbk()
{
    QFETCH(QStringList, cells);
    QFETCH(QByteArray, bytes);
    // encodeGbk gives an empty optional for text GBK cannot hold; QVERIFY stops the row before the
    // dereference.
    const std::optional<QByteArray> encoded = encodeGbk(writeDelimitedRow(cells));
    QVERIFY(encoded);
    QCOMPARE(*encoded, bytes);
}

void TestDataFile::wholeFileMatchesFixture()
{
    const AppState state = knownChineseState();
    // encodeDataFile builds the bytes without touching the disk; the second half checks that
    // SaveDataFile writes exactly those bytes.
    const SaveResult encoded = encodeDataFile(state.editors, Language::Chinese);
    QVERIFY2(encoded.ok, qPrintable(encoded.message));
    QCOMPARE(encoded.bytes, readAll(fixturePath()));

    QTemporaryDir dir;
    const QString path = dir.filePath("saved.rk");
    // The older content checks that the save replaces the file rather than leaving old bytes
    // behind its end.
    QVERIFY(writeAll(path, "an older file that is replaced"));
    const SaveResult saved = SaveDataFile(state, path);
    QVERIFY2(saved.ok, qPrintable(saved.message));
    QCOMPARE(readAll(path), readAll(fixturePath()));
}

void TestDataFile::roundTrip_data()
{
    QTest::addColumn<bool>("english");
    QTest::newRow("Chinese") << false;
    QTest::newRow("English") << true;
}

void TestDataFile::roundTrip()
{
    QFETCH(bool, english);
    AppState state = knownChineseState();
    if (english) {
        // These are the same two steps every test here uses to put a state into English mode
        // before using it.
        state.EnglishMode = -1;
        ConvertToEnglish(state.editors, captions::ConversionVariant::LanguageDialog);
    }
    QTemporaryDir dir;
    const QString path = dir.filePath("trip.rk");
    QVERIFY(SaveDataFile(state, path).ok);

    AppState loaded;
    // The loaded state takes the saver's mode, so the file's language matches and no conversion
    // may be reported.
    loaded.EnglishMode = state.EnglishMode;
    const LoadResult result = LoadDataFile(loaded, path);
    QVERIFY2(result.ok(), qPrintable(result.message));
    QVERIFY(!result.conversion);
    // A save and a load turn empty channel cells into one blank, so the expected table gets the
    // same change.
    QCOMPARE(loaded.editors.channels, withBlanks(state.editors.channels));
    const Language language = state.language();
    QCOMPARE(loaded.editors.features(language), state.editors.features(language));
    // The lists belong to the dialog, not to the file; compare the values.
    DtmfSettings expected = state.editors.dtmf;
    expected.dKeyItems = loaded.editors.dtmf.dKeyItems;
    expected.groupCodeItems = loaded.editors.dtmf.groupCodeItems;
    expected.autoResetTimerItems = loaded.editors.dtmf.autoResetTimerItems;
    expected.callAlertItems = loaded.editors.dtmf.callAlertItems;
    expected.transpondItems = loaded.editors.dtmf.transpondItems;
    // These two grid cells are taken from the loaded side as well, so they don't count; the
    // autodial numbers in the rest of the grid still do.
    expected.autodialGrid[0][0] = loaded.editors.dtmf.autodialGrid[0][0];
    expected.autodialGrid[1][0] = loaded.editors.dtmf.autodialGrid[1][0];
    expected.captionsEnglish = loaded.editors.dtmf.captionsEnglish;
    QCOMPARE(loaded.editors.dtmf, expected);
}

void TestDataFile::chineseFileInEnglishMode()
{
    AppState state;
    state.EnglishMode = -1;
    ConvertToEnglish(state.editors, captions::ConversionVariant::LanguageDialog);
    const OptionalFeatures chineseBefore = state.editors.chineseFeatures;

    // The Chinese fixture is loaded into an English-mode state, which must report a conversion
    // with English titles.
    const LoadResult result = LoadDataFile(state, fixturePath());
    QVERIFY2(result.ok(), qPrintable(result.message));
    QVERIFY(result.conversion);
    QCOMPARE(result.conversion->titles.windowCaption, QStringLiteral("Meridan Write Freq V1.2"));
    QCOMPARE(result.conversion->titles.applicationTitle, QStringLiteral("Meridan Write Freq V1.2"));

    const ChannelTable &table = state.editors.channels;
    for (int col = 0; col < ChannelTable::ColumnCount; ++col)
        QCOMPARE(table.cell(col, 0), vocab::channelHeaders(vocab::HeaderSet::English).at(col));
    // The header of column 9 holds a blank. readDelimitedRow splits that when unquoted, so the
    // save must quote it.
    QCOMPARE(table.cell(9, 0), QStringLiteral("PTT ID"));
    const QStringList channel1 = {"1",    "145.50000", "145.50000", "None", "None",
                                  "High", "Wide",      "Yes",       "None", "Off"};
    for (int col = 0; col < ChannelTable::ColumnCount; ++col)
        QCOMPARE(table.cell(col, 1), channel1.at(col));
    QCOMPARE(table.cell(3, 2), QStringLiteral("67.0"));
    QCOMPARE(table.cell(7, 2), QStringLiteral("No"));
    QCOMPARE(table.cell(8, 2), QStringLiteral("DTMF"));

    const OptionalFeatures &f = state.editors.englishFeatures;
    QCOMPARE(f.pf1Key, QStringLiteral("Monitor"));
    QCOMPARE(f.totPreAlert, QStringLiteral("Off"));
    QCOMPARE(f.pttIdTiming, QStringLiteral("BOT"));
    QCOMPARE(f.messageLine1, QStringLiteral("你好 Hello"));
    QVERIFY(f.scramblerActivation);

    const DtmfSettings &d = state.editors.dtmf;
    QCOMPARE(d.dKeyAssignment, QStringLiteral("D Code"));
    QCOMPARE(d.groupCode, QStringLiteral("A"));
    QCOMPARE(d.callAlert, QStringLiteral("Normal"));
    QCOMPARE(d.transpond, QStringLiteral("Off"));
    QCOMPARE(d.callAlertItems, QStringList({"Off", "Normal", "Continuous"}));
    QCOMPARE(d.autodial(1), QStringLiteral("123*#"));

    // The file was written from the Chinese features, so loading filled them before the copy.
    QCOMPARE(state.editors.chineseFeatures.pf1Key, QStringLiteral("监听"));
    // The check is against the Chinese features as they were before the load, so it proves the
    // load itself wrote them.
    QVERIFY(state.editors.chineseFeatures != chineseBefore);
}

void TestDataFile::englishFileInChineseMode()
{
    AppState english;
    english.EnglishMode = -1;
    ConvertToEnglish(english.editors, captions::ConversionVariant::LanguageDialog);
    setRow(english.editors.channels, 1,
           {"1", "440.00000", "440.00000", "None", "D023I", "Low", "Narrow", "No", "DTMF", "On"});
    english.editors.englishFeatures.pf2Key = "Scan+Temporary Delete";
    english.editors.englishFeatures.voiceAnnunciation = "Chinese";
    english.editors.dtmf.transpond = "Alert";
    english.editors.dtmf.callAlert = "Continuous";
    QTemporaryDir dir;
    const QString path = dir.filePath("english.rk");
    // The file is saved from English values; the state below starts with none of them and loads
    // it.
    QVERIFY(SaveDataFile(english, path).ok);

    AppState state;
    const LoadResult result = LoadDataFile(state, path);
    QVERIFY2(result.ok(), qPrintable(result.message));
    QVERIFY(result.conversion);
    // The titles reported with the conversion come back in Chinese for an English file.
    QCOMPARE(result.conversion->titles.windowCaption, QStringLiteral("Meridan对讲机写频软件 V1.2"));
    QCOMPARE(state.editors.channels.cell(3, 0), QStringLiteral("QT/DQT 解码"));
    QCOMPARE(state.editors.channels.cell(0, 0), QStringLiteral("信道"));
    // English list values map to their Chinese forms, while codes such as D023I and DTMF pass
    // through unchanged.
    const QStringList channel1 = {"1",  "440.00000", "440.00000", "无",   "D023I",
                                  "低", "窄带",      "无",        "DTMF", "开"};
    for (int col = 0; col < ChannelTable::ColumnCount; ++col)
        QCOMPARE(state.editors.channels.cell(col, 1), channel1.at(col));
    QCOMPARE(state.editors.chineseFeatures.pf2Key, QStringLiteral("扫描+暂时删除"));
    QCOMPARE(state.editors.chineseFeatures.voiceAnnunciation, QStringLiteral("中文"));
    QCOMPARE(state.editors.dtmf.transpond, QStringLiteral("告警"));
    QCOMPARE(state.editors.dtmf.callAlert, QStringLiteral("连续"));
    QCOMPARE(state.editors.dtmf.callAlertItems, QStringList({"关", "常规", "连续"}));
    QCOMPARE(state.EnglishMode, 0);
}

void TestDataFile::lineOneNamesNoLanguage()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("neither.rk");
    // Line index 1 is replaced by "2", a value naming neither language.
    QVERIFY(writeAll(path, fixtureWithLine(1, "2")));
    AppState state;
    // A value set beforehand, so that any write to the English features would show as a
    // difference.
    state.editors.englishFeatures.pf1Key = "Scan";
    const AppState before = state;
    const LoadResult result = LoadDataFile(state, path);
    QVERIFY2(result.ok(), qPrintable(result.message));
    // With no language named, both feature sets stay as they were and no conversion is reported,
    // yet the channels and DTMF values are still loaded.
    QVERIFY(!result.conversion);
    QCOMPARE(state.editors.englishFeatures, before.editors.englishFeatures);
    QCOMPARE(state.editors.chineseFeatures, before.editors.chineseFeatures);
    QCOMPARE(state.editors.channels.cell(5, 1), QStringLiteral("高"));
    QCOMPARE(state.editors.dtmf.groupCode, QStringLiteral("A"));
    QCOMPARE(state.editors.dtmf.autodial(1), QStringLiteral("123*#"));
}

void TestDataFile::anyLineEnding_data()
{
    QTest::addColumn<QByteArray>("ending");
    QTest::newRow("LF") << QByteArray("\n");
    QTest::newRow("CR") << QByteArray("\r");
}

void TestDataFile::anyLineEnding()
{
    QFETCH(QByteArray, ending);
    QByteArray bytes = readAll(fixturePath());
    // Turns every CRLF pair into a bare LF or a bare CR, depending on the row.
    bytes.replace("\r\n", ending);
    // Lines past the end of the file's content are ignored, even ones that are not valid GBK.
    bytes += "lines after the last are ignored" + ending + "\xff\xff" + ending;
    QTemporaryDir dir;
    const QString path = dir.filePath("endings.rk");
    QVERIFY(writeAll(path, bytes));
    AppState fromCrLf;
    // The reference state comes from the unaltered CRLF fixture, so both loads must fill the
    // editors alike.
    QVERIFY(LoadDataFile(fromCrLf, fixturePath()).ok());
    AppState state;
    const LoadResult result = LoadDataFile(state, path);
    QVERIFY2(result.ok(), qPrintable(result.message));
    QVERIFY(state.editors == fromCrLf.editors);
}

void TestDataFile::readDelimitedRow_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("cells");
    const QString b = QStringLiteral(" ");
    // The result is always ten cells; fields the line never reaches stay empty strings.
    QTest::newRow("plain") << "1,2,3" << QStringList{"1", "2", "3", "", "", "", "", "", "", ""};
    QTest::newRow("quoted blank") << "1,\" \",3" << QStringList{"1", b, "3", "", "", "", "", "", "", ""};
    QTest::newRow("doubled quote") << "\"say \"\"hi\"\"\",x"
                                   << QStringList{"say \"hi\"", "x", "", "", "", "", "", "", "", ""};
    QTest::newRow("quoted comma") << "\"a,b\",c" << QStringList{"a,b", "c", "", "", "", "", "", "", "", ""};
    // Fields that exist but are empty come back as one blank, which is how the save and load round
    // trip fills empty cells.
    QTest::newRow("empty fields become one blank")
        << "2,,,,,,,,," << QStringList{"2", b, b, b, b, b, b, b, b, b};
    QTest::newRow("trailing comma adds a field")
        << "a,b," << QStringList{"a", "b", b, "", "", "", "", "", "", ""};
    // A trailing comma alone adds a blank field, but a comma followed by a blank adds none.
    QTest::newRow("comma then blank adds none")
        << "a,b, " << QStringList{"a", "b", "", "", "", "", "", "", "", ""};
    QTest::newRow("leading control characters")
        << "\t \x01 x,y" << QStringList{"x", "y", "", "", "", "", "", "", "", ""};
    // Only the first ten fields are kept; "10" and "11" are dropped.
    QTest::newRow("more than ten fields")
        << "0,1,2,3,4,5,6,7,8,9,10,11" << QStringList{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    QTest::newRow("unquoted PTT ID splits")
        << "a,PTT ID" << QStringList{"a", "PTT", "ID", "", "", "", "", "", "", ""};
    QTest::newRow("quoted PTT ID stays whole")
        << "a,\"PTT ID\"" << QStringList{"a", "PTT ID", "", "", "", "", "", "", "", ""};
    QTest::newRow("empty quotes") << "\"\",x" << QStringList{b, "x", "", "", "", "", "", "", "", ""};
    QTest::newRow("text after closing quote starts a field")
        << "\"ab\"cd" << QStringList{"ab", "cd", "", "", "", "", "", "", "", ""};
    QTest::newRow("unterminated quote takes the rest")
        << "x,\"ab c" << QStringList{"x", "ab c", "", "", "", "", "", "", "", ""};
    // QStringList(10) holds ten empty strings, so an empty line parses to no fields at all.
    QTest::newRow("empty line") << "" << QStringList(10);
    QTest::newRow("Chinese") << "信道,\"宽/窄 \""
                             << QStringList{"信道", "宽/窄 ", "", "", "", "", "", "", "", ""};
}

void TestDataFile::readDelimitedRow()
{
    QFETCH(QString, line);
    QFETCH(QStringList, cells);
    QCOMPARE(korvel::readDelimitedRow(line), cells);
}

void TestDataFile::rejections_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("chineseMessage");
    const QByteArray fixture = readAll(fixturePath());
    // The mark on the first line must match exactly: letter case and a trailing blank both give
    // WrongType.
    QTest::newRow("mark in another case")
        << fixtureWithLine(0, "RK_MRQ52BV1.1") << int(LoadStatus::WrongType) << "类 型 错 误！";
    QTest::newRow("mark with a trailing blank")
        << fixtureWithLine(0, "rk_mrq52bV1.1 ") << int(LoadStatus::WrongType) << "类 型 错 误！";
    // An empty file fails as the wrong type rather than as too short.
    QTest::newRow("empty file") << QByteArray() << int(LoadStatus::WrongType) << "类 型 错 误！";
    QList<QByteArray> lines = fixture.split('\n');
    // A file cut to its first 63 lines is too short, and the message names that count.
    QTest::newRow("63 lines") << lines.mid(0, 63).join('\n') + '\n' << int(LoadStatus::TooShort) << "63 行";
    // The message counts lines from one: index 40 is reported as "第 41 行".
    QTest::newRow("invalid GBK sequence")
        << fixtureWithLine(40, "\x81\x20") << int(LoadStatus::NotText) << "第 41 行";
    QTest::newRow("byte pair GBK leaves undefined")
        << fixtureWithLine(5, "\xaa\xa1") << int(LoadStatus::NotText) << "第 6 行";
    QTest::newRow("NUL byte") << fixtureWithLine(63, QByteArray("x\0y", 3)) << int(LoadStatus::NotText)
                              << "第 64 行";
}

void TestDataFile::rejections()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, status);
    QFETCH(QString, chineseMessage);
    QTemporaryDir dir;
    const QString path = dir.filePath("bad.rk");
    QVERIFY(writeAll(path, bytes));

    AppState state = knownChineseState();
    const AppState before = state;
    const LoadResult result = LoadDataFile(state, path);
    QCOMPARE(int(result.status), status);
    QVERIFY2(result.message.contains(chineseMessage), qPrintable(result.message));
    // A refused load leaves the editors exactly as they were.
    QVERIFY(state.editors == before.editors);

    state.EnglishMode = -1;
    const LoadResult english = LoadDataFile(state, path);
    // WrongType has one fixed English message; the other failures only need to contain the common
    // phrase.
    if (status == int(LoadStatus::WrongType))
        QCOMPARE(english.message, QStringLiteral("Error Type ！"));
    else
        QVERIFY2(english.message.contains("Nothing was loaded"), qPrintable(english.message));
    QVERIFY(state.editors == before.editors);
}

void TestDataFile::unencodableTextRefused_data()
{
    QTest::addColumn<int>("where");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("named");
    QTest::newRow("embedded message, emoji") << 0 << QString::fromUtf8("hi \xF0\x9F\x98\x80") << "嵌入信息";
    QTest::newRow("embedded message, Korean") << 0 << QString::fromUtf8("안녕") << "嵌入信息";
    QTest::newRow("embedded message, line break") << 0 << QStringLiteral("a\nb") << "嵌入信息";
    // Column 1 of row 2 is reported as channel 2, since row 2 holds channel "2" in this state.
    QTest::newRow("channel cell") << 1
                                  << QString::fromUtf8("\xE2\x82\xAC\xE2\x82\xAC\xCE\xA9\xF0\x9F\x98\x80")
                                  << "信道 2 的“接收频率”";
}

void TestDataFile::unencodableTextRefused()
{
    QFETCH(int, where);
    QFETCH(QString, text);
    QFETCH(QString, named);
    AppState state = knownChineseState();
    if (where == 0)
        state.editors.chineseFeatures.messageLine1 = text;
    else
        state.editors.channels.setCell(1, 2, text);
    QTemporaryDir dir;
    const QString path = dir.filePath("kept.rk");
    QVERIFY(writeAll(path, "the previous file"));
    const SaveResult result = SaveDataFile(state, path);
    QVERIFY(!result.ok);
    QVERIFY2(result.message.contains(named), qPrintable(result.message));
    // The refusal comes before anything is written, so the earlier file keeps its content.
    QCOMPARE(readAll(path), QByteArray("the previous file"));
}

void TestDataFile::failedSaveSaysWhy()
{
    QTemporaryDir dir;
    // Saving over a directory path must fail, name the path with native separators, and leave the
    // directory in place.
    const SaveResult toDirectory = SaveDataFile(knownChineseState(), dir.path());
    QVERIFY(!toDirectory.ok);
    QVERIFY2(toDirectory.message.contains(QDir::toNativeSeparators(dir.path())),
             qPrintable(toDirectory.message));
    QVERIFY(QFileInfo(dir.path()).isDir());
    // A missing parent folder fails too, with some message.
    const SaveResult missingFolder = SaveDataFile(knownChineseState(), dir.filePath("no/such/folder.rk"));
    QVERIFY(!missingFolder.ok);
    QVERIFY(!missingFolder.message.isEmpty());

    AppState state;
    // Loading a missing file gives Unreadable, and the message names the file.
    const LoadResult unreadable = LoadDataFile(state, dir.filePath("missing.rk"));
    QCOMPARE(unreadable.status, LoadStatus::Unreadable);
    QVERIFY(unreadable.message.contains("missing.rk"));
}

void TestDataFile::refreshAfterOpenSetsEnableStates()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("vox.rk");
    // Line index 34 set to "1" is the value that makes the refresh below turn voxGainLevelEnabled
    // on.
    QVERIFY(writeAll(path, fixtureWithLine(34, "1")));
    AppState state;
    QVERIFY(LoadDataFile(state, path).ok());
    QVERIFY(!state.editors.chineseFeatures.voxGainLevelEnabled); // loading sets values only
    refreshAfterOpen(state);
    QVERIFY(state.editors.chineseFeatures.voxGainLevelEnabled);
    QVERIFY(!state.editors.chineseFeatures.scramblerBackupEnabled); // the scrambler is on in the file
}

KORVEL_TEST_MAIN(TestDataFile)
#include "tst_datafile.moc"
