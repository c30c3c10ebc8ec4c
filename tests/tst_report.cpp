/*
 * Tests the channel-list report: which channel rows it selects, the row-by-row needData callback,
 * captions in each language, page breaks, painting onto an image, and PDF output read back through
 * pdftotext. Each case builds an AppState or a bare ChannelTable, numbers the channels with
 * writeChannelNumbers, and fills cells through the helpers below. It then drives a
 * ChannelListReport, always calling selectRows before feed, run, needData or print, because
 * selectRows is what fills the feed those calls read. The expected rows are rebuilt from the table
 * itself, so they follow whatever the helpers wrote.
 */
#include "app/appstate.h"
#include "testenv.h"

#include "editors/vocabulary.h"
#include "print/channellistreport.h"
#include "print/reportlayout.h"

#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace korvel;

namespace {

// A channel row with recognisable cells in the given language.
void fillChannel(ChannelTable &table, int row, const QString &rx, Language language)
{
    // The Rx cell is written exactly as given, so the caller decides which rows count as channels;
    // an empty rx leaves that row without a frequency.
    table.setCell(ChannelTable::ColRx, row, rx);
    // Row 5 gives "405.12500": the row is padded to two digits before the fixed "12500" is
    // appended.
    table.setCell(ChannelTable::ColTx, row,
                  QStringLiteral("4%1.%2").arg(row, 2, 10, QLatin1Char('0')).arg("12500"));
    // Odd rows get the language's word for none and even rows "67.0", so neighbouring rows never
    // share this cell.
    table.setCell(ChannelTable::ColDecode, row, row % 2 ? vocab::noneWord(language) : QStringLiteral("67.0"));
    // Row 5 gives "D027N": row plus 22, padded to three digits.
    table.setCell(ChannelTable::ColEncode, row,
                  QStringLiteral("D%1N").arg(row + 22, 3, 10, QLatin1Char('0')));
    // Every column from ColPower through ColPttId takes the first or second vocabulary entry of
    // that column by row parity, so rows that were swapped or left over would show.
    for (int col = ChannelTable::ColPower; col <= ChannelTable::ColPttId; ++col)
        table.setCell(col, row, vocab::channelEntries(col, language).at(row % 2));
}

// Builds the row the report is expected to print by copying every column of a table row; with
// withNumber false the number cell is emptied, as the unnumbered fallback row expects.
ReportRow rowOf(const ChannelTable &table, int row, bool withNumber)
{
    ReportRow fields;
    for (int col = 0; col < ChannelTable::ColumnCount; ++col)
        fields[col] = table.cell(col, row);
    if (!withNumber)
        fields[0].clear();
    return fields;
}

// Writes the language's header texts into row 0; any language other than English uses the Chinese
// header set.
void setHeaders(ChannelTable &table, Language language)
{
    const QStringList &headers = vocab::channelHeaders(
        language == Language::English ? vocab::HeaderSet::English : vocab::HeaderSet::Chinese);
    for (int col = 0; col < ChannelTable::ColumnCount; ++col)
        table.setCell(col, 0, headers.at(col));
}

using RxCells = QMap<int, QString>;

} // namespace

class TestReport : public QObject
{
    Q_OBJECT
private slots:
    void feedRows_data();
    void feedRows();
    void needDataAnswers();
    void sameRowsAfterPrinting();
    void captionsFollowLanguage();
    void pagination();
    void paintsOnImage();
    void pdfText_data();
    void pdfText();
    void pdfUnwritablePath();
};

// Each case gives the Rx cells by row, the rows the report should list in order, and whether those
// rows keep their channel number.
void TestReport::feedRows_data()
{
    QTest::addColumn<RxCells>("rx");
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<bool>("numbered");

    // clang-format off
    QTest::newRow("channels 2, 5, 9")
        << RxCells{{2, "136.12500"}, {5, "150.00000"}, {9, "173.99750"}} << QList<int>{2, 5, 9} << true;
    // A single space counts as empty, so row 3 is left out, while two spaces in the next case do
    // count as a channel.
    QTest::newRow("one blank is empty") << RxCells{{3, " "}, {7, "145.00000"}} << QList<int>{7} << true;
    QTest::newRow("two blanks count") << RxCells{{4, "  "}} << QList<int>{4} << true;
    // Rows 1 to 16 all get a frequency, for example row 10 gives "140.00000".
    QTest::newRow("all sixteen") << [] { RxCells all;
            for (int row = 1; row <= 16; ++row) all.insert(row, QStringLiteral("14%1.00000").arg(row % 10));
            return all;
        }() << [] { QList<int> rows;
            for (int row = 1; row <= 16; ++row) rows << row;
            return rows;
        }() << true;
    // With no channel at all the report still lists channel 1, but with its number cleared, and
    // PrintCount is then 0.
    QTest::newRow("no channel: channel 1 unnumbered") << RxCells{} << QList<int>{1} << false;
    QTest::newRow("only a blank: channel 1 unnumbered") << RxCells{{1, " "}, {6, ""}} << QList<int>{1} << false;
    // clang-format on
}

void TestReport::feedRows()
{
    QFETCH(RxCells, rx);
    QFETCH(QList<int>, rows);
    QFETCH(bool, numbered);

    AppState state;
    ChannelTable &table = state.editors.channels;
    // The channel numbers must be in column 0 before filling, since rowOf copies them into the
    // expected rows.
    table.writeChannelNumbers();
    // Every channel gets its other cells, so leftovers would show up.
    for (int row = 1; row <= 16; ++row)
        fillChannel(table, row, rx.value(row), Language::Chinese);

    ChannelListReport report(state.editors.channels, state.languageSource());
    report.selectRows();
    // PrintCount counts only real channels, so the unnumbered fallback case expects 0 even though
    // one row is printed.
    QCOMPARE(report.feed().PrintCount, numbered ? rows.size() : 0);
    const ReportContent content = report.run();

    QList<ReportRow> expected;
    for (int row : rows)
        expected << rowOf(table, row, numbered);
    QCOMPARE(content.rows, expected);
    // The column titles are table row 0 with its number cell kept.
    QCOMPARE(content.columnTitles, rowOf(table, 0, true));
    // A fresh AppState yields the Chinese captions.
    QCOMPARE(content.pageTitle, QStringLiteral("信道信息"));
    QCOMPARE(content.pageLabel, QStringLiteral("页码："));
}

void TestReport::needDataAnswers()
{
    AppState state;
    state.editors.channels.writeChannelNumbers();
    ChannelListReport report(state.editors.channels, state.languageSource());

    // No selection: the answer is left as preset and each call moves on a row.
    report.selectRows();
    // Both preset values are tried to show that needData leaves the flag alone when nothing is
    // selected.
    for (bool preset : {true, false}) {
        bool more = preset;
        const int before = report.feed().PrintCursor;
        report.needData(more);
        QCOMPARE(more, preset);
        QCOMPARE(report.feed().PrintCursor, before + 1);
        QVERIFY(report.fields().detail[0].isEmpty());
    }

    // Two channels: two rows, then the callback says no more and stays put.
    state.editors.channels.setCell(1, 3, "136.00000");
    state.editors.channels.setCell(1, 11, "137.00000");
    report.selectRows();
    // PrintList holds the selected rows in table order, ended by a 0.
    QCOMPARE(report.feed().PrintList[0], 3);
    QCOMPARE(report.feed().PrintList[1], 11);
    QCOMPARE(report.feed().PrintList[2], 0);
    // PrintCursor is 1-based into PrintList: at 1 the first call yields channel 3 and the second
    // channel 11; the third reaches the 0 terminator, clears more and leaves the cursor at 3.
    report.feed().PrintCursor = 1;
    bool more = false;
    report.needData(more);
    QVERIFY(more);
    QCOMPARE(report.fields().detail[0], QStringLiteral("3"));
    report.needData(more);
    QCOMPARE(report.fields().detail[1], QStringLiteral("137.00000"));
    more = true;
    report.needData(more);
    QVERIFY(!more);
    QCOMPARE(report.feed().PrintCursor, 3);
}

void TestReport::sameRowsAfterPrinting()
{
    QTemporaryDir dir;
    AppState state;
    state.editors.channels.writeChannelNumbers();
    for (int row : {2, 5, 9})
        fillChannel(state.editors.channels, row, "146.52000", Language::Chinese);
    ChannelListReport report(state.editors.channels, state.languageSource());
    report.selectRows();
    // The preview is taken before printing so the comparison below shows whether print changed the
    // selection or the feed.
    const ReportContent preview = report.run();

    QPrinter printer(QPrinter::HighResolution);
    // preparePrinter runs first; the output format and file name are set after it.
    ChannelListReport::preparePrinter(&printer);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("out.pdf"));
    const ReportResult printed = report.print(&printer);
    QVERIFY2(printed.ok, qPrintable(printed.message));
    QCOMPARE(printed.pages, 1);

    QCOMPARE(report.run().rows, preview.rows);
    QCOMPARE(preview.rows.size(), 3);
}

void TestReport::captionsFollowLanguage()
{
    AppState state;
    state.editors.channels.writeChannelNumbers();
    fillChannel(state.editors.channels, 1, "146.52000", Language::English);
    setHeaders(state.editors.channels, Language::English);
    // EnglishMode -1 selects English and 0 Chinese; the same report object is reused, so the
    // language is read again on each run.
    state.EnglishMode = -1;
    ChannelListReport report(state.editors.channels, state.languageSource());
    report.selectRows();
    ReportContent content = report.run();
    QCOMPARE(content.pageTitle, QStringLiteral("Channel Information"));
    QCOMPARE(content.pageLabel, QStringLiteral("Page："));
    QCOMPARE(content.columnTitles[1], QStringLiteral("RX Frequency"));

    state.EnglishMode = 0;
    setHeaders(state.editors.channels, Language::Chinese);
    content = report.run();
    QCOMPARE(content.pageTitle, QStringLiteral("信道信息"));
    QCOMPARE(content.columnTitles[1], QStringLiteral("接收频率"));
}

void TestReport::pagination()
{
    // A4 with 10 mm margins: 277 mm = 1047 units, far more than 16 rows.
    QCOMPARE(layout::pageStarts(16, 1047), QList<int>{0});
    QCOMPARE(layout::pageStarts(0, 1047), QList<int>{0});
    // A short page: the first page also carries the column titles.
    const double h = layout::PageHeaderHeight + layout::FooterHeight + layout::TitleBandHeight +
                     5 * layout::DetailHeight + 1;
    QCOMPARE(layout::pageStarts(16, h), (QList<int>{0, 5, 11}));
    // A page too small for any row still moves on one row per page.
    QCOMPARE(layout::pageStarts(3, 10), (QList<int>{0, 1, 2}));
}

void TestReport::paintsOnImage()
{
    AppState state;
    state.editors.channels.writeChannelNumbers();
    fillChannel(state.editors.channels, 4, "146.52000", Language::Chinese);
    ChannelListReport report(state.editors.channels, state.languageSource());
    report.selectRows();
    const ReportContent content = report.run();

    // 718 by 1047 pixels matches A4 less 10 mm margins at 96 dpi, 190 mm by 277 mm.
    QImage image(718, 1047, QImage::Format_RGB32);
    image.setDotsPerMeterX(3780); // 96 dpi
    image.setDotsPerMeterY(3780);
    image.fill(Qt::white);
    QPainter painter(&image);
    layout::paintPage(painter, image.rect(), content, 1);
    painter.end();

    // Ink in the header, the title band, the first detail band and the footer.
    auto inked = [&](int top, int bottom) {
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128)
                    return true;
        return false;
    };
    QVERIFY(inked(0, 56));
    QVERIFY(inked(56, 82));
    QVERIFY(inked(82, 104));
    // Only one channel row is printed, so the area below the first detail band stays blank down to
    // the footer.
    QVERIFY(!inked(110, 1000));
    QVERIFY(inked(1007, 1047));
}

void TestReport::pdfText_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("pageOne");
    // clang-format off
    QTest::newRow("Chinese") << Language::Chinese << QStringLiteral("信道信息") << QStringLiteral("页码：1");
    QTest::newRow("English") << Language::English << QStringLiteral("Channel Information")
                             << QStringLiteral("Page：1");
    // clang-format on
}

void TestReport::pdfText()
{
    QFETCH(Language, language);
    QFETCH(QString, title);
    QFETCH(QString, pageOne);
    // The PDF text is checked through the external pdftotext tool, and the case is skipped where
    // it cannot be found.
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (pdftotext.isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");

    ChannelTable table;
    table.writeChannelNumbers();
    setHeaders(table, language);
    const QList<int> channels{2, 5, 9};
    for (int row : channels)
        fillChannel(table, row, QStringLiteral("1%1.02500").arg(40 + row), language);

    QTemporaryDir dir;
    const QString path = dir.filePath("channels.pdf");
    const ReportResult result = printChannelListPdf(table, language, path);
    QVERIFY2(result.ok, qPrintable(result.message));
    QCOMPARE(result.pages, 1);

    QProcess process;
    // -layout keeps each printed row on one text line so its cells can be matched across spaces;
    // "-" sends the text to standard output.
    process.start(pdftotext, {"-enc", "UTF-8", "-layout", path, "-"});
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), 0);
    const QString text = QString::fromUtf8(process.readAllStandardOutput());

    // Builds a pattern for one whole line holding the row's cells in order, separated by
    // whitespace; the cells are escaped because frequencies contain dots.
    auto lineMatching = [&](const ReportRow &cells) {
        QStringList parts;
        for (const QString &cell : cells)
            parts << QRegularExpression::escape(cell);
        return QRegularExpression("^\\s*" + parts.join("\\s+") + "\\s*$",
                                  QRegularExpression::MultilineOption);
    };
    QVERIFY2(text.contains(title), qPrintable(text));
    QVERIFY2(text.contains(lineMatching(rowOf(table, 0, true))), qPrintable(text));
    for (int row : channels)
        QVERIFY2(text.contains(lineMatching(rowOf(table, row, true))), qPrintable(text));
    QVERIFY2(text.contains(pageOne), qPrintable(text));
    // The footer carries a timestamp in year-month-day hour:minute:second form.
    QVERIFY(text.contains(QRegularExpression("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d")));
    // Only the three channels: the title, the column titles, three rows, two footer lines.
    QStringList lines = text.split('\n');
    lines.removeIf([](const QString &line) { return line.trimmed().isEmpty(); });
    QCOMPARE(lines.size(), 7);
}

void TestReport::pdfUnwritablePath()
{
    ChannelTable table;
    table.writeChannelNumbers();
    // A directory that does not exist makes printing fail with a message instead of reporting
    // success.
    const ReportResult result = printChannelListPdf(table, Language::Chinese, "/nonexistent-dir/x.pdf");
    QVERIFY(!result.ok);
    QVERIFY(!result.message.isEmpty());
}

KORVEL_TEST_MAIN(TestReport)
#include "tst_report.moc"
