// korvel-cli export and import: channel lists through the real executable,
// judged by exit status, messages and the files left behind.

#include "testenv.h"

#include "clirun.h"

#include "imagedump.h"

#include "editors/vocabulary.h"
#include "files/delimitedrow.h"

#include <QProcess>
#include <QTemporaryDir>

using namespace korvel;

namespace {

/** The data file's lines (CR LF ended). */
QList<QByteArray> dataFileLines(const QByteArray &bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    for (QByteArray &line : lines)
        line.chop(line.endsWith('\r') ? 1 : 0);
    return lines;
}

const QByteArray OwnHeader =
    "Channel,RX MHz,TX MHz,Decode tone,Encode tone,Power,Bandwidth,Scan,Signalling,PTT ID";

} // namespace

class TestCliCsv : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void usageErrorsExitTwo_data();
    void usageErrorsExitTwo();
    void helpOfBothCommands_data();
    void helpOfBothCommands();

    void exportThenImportGivesBackTheDataFile_data();
    void exportThenImportGivesBackTheDataFile();
    void importWithoutBaseStartsFromAFreshProgram_data();
    void importWithoutBaseStartsFromAFreshProgram();
    void importTranslatesABaseOfTheOtherLanguage();
    void badValueExitsOneNamingLineAndColumn_data();
    void badValueExitsOneNamingLineAndColumn();
    void notesGoToStandardErrorWithExitZero();
    void exportFailuresExitOne();

private:
    // Joins a name onto this test's own temporary directory, which `init` replaces before every
    // test function and every data row.
    QString path(const QString &name) const { return m_dir->filePath(name); }
    /** The data file `decode` makes of the fixture image, in a language. */
    QString decoded(const QString &lang);

    // Reset in `init`, so each run starts in an empty directory; the previous directory goes away
    // when the pointer is replaced.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestCliCsv::init()
{
    // Qt Test calls `init` before every test function and before each of its data rows, so no file
    // from one run is seen by the next.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// Writes the fixture dump as a radio image, then has the CLI `decode` it; returns an empty path on
// any failure, which callers check with QVERIFY. The language is in the file name, so one test can
// hold both the `en` and the `zh` decoding at once.
QString TestCliCsv::decoded(const QString &lang)
{
    const QString image = path(QStringLiteral("canonical.bin"));
    const QByteArray bytes = test::loadDump(QStringLiteral("canonical.hex"));
    // The short-circuit skips the write when the dump is not exactly one image in size.
    if (bytes.size() != ReadImage::Size || !writeFile(image, bytes))
        return QString();
    const QString file = path(QStringLiteral("canonical-%1.rk").arg(lang));
    const CliRun run = runCli({"decode", image, "-o", file, "--lang", lang});
    return run.exitCode == 0 ? file : QString();
}

void TestCliCsv::usageErrorsExitTwo_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    // clang-format off
    QTest::newRow("export without output") << QStringList{"export", "a.rk"} << "missing --output CHANNELS.csv";
    QTest::newRow("export without file") << QStringList{"export", "-o", "a.csv"} << "missing FILE.rk";
    QTest::newRow("export takes no language") << QStringList{"export", "a.rk", "-o", "a.csv", "--lang", "en"} << "unknown option --lang";
    QTest::newRow("import without output") << QStringList{"import", "a.csv"} << "missing --output FILE.rk";
    QTest::newRow("import without list") << QStringList{"import", "-o", "a.rk"} << "missing CHANNELS.csv";
    QTest::newRow("import unknown language") << QStringList{"import", "a.csv", "-o", "a.rk", "--lang", "de"} << "--lang takes zh or en, not de";
    QTest::newRow("import base without value") << QStringList{"import", "a.csv", "-o", "a.rk", "--base"} << "--base needs a value (FILE.rk)";
    QTest::newRow("import two lists") << QStringList{"import", "a.csv", "b.csv", "-o", "a.rk"} << "unexpected argument b.csv";
    // clang-format on
}

// Exit status 2 marks a usage error: the reason and that command's usage line go to standard
// error, nothing goes to standard output, and no output file is made in the test directory.
void TestCliCsv::usageErrorsExitTwo()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const CliRun run = runCli(arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.errText().contains(message), qPrintable(run.errText()));
    // The usage line names the command from the first argument; the "export without output" row
    // expects "Usage: korvel-cli export".
    QVERIFY2(run.errText().contains("Usage: korvel-cli " + arguments.first()), qPrintable(run.errText()));
    QVERIFY(run.out.isEmpty());
    QVERIFY(!QFile::exists(path("a.rk")) && !QFile::exists(path("a.csv")));
}

void TestCliCsv::helpOfBothCommands_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("usage");
    // clang-format off
    QTest::newRow("export --help") << QStringList{"export", "--help"} << "Usage: korvel-cli export FILE.rk -o";
    QTest::newRow("help import") << QStringList{"help", "import"} << "Usage: korvel-cli import CHANNELS.csv -o";
    // Help asked for after an invalid `--lang` value still gives exit 0 and the usage, so `-h`
    // wins over the earlier mistake.
    QTest::newRow("import -h after a mistake")
        << QStringList{"import", "--lang", "fr", "-h"} << "Usage: korvel-cli import CHANNELS.csv -o";
    // clang-format on
}

void TestCliCsv::helpOfBothCommands()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, usage);
    const CliRun run = runCli(arguments);
    QCOMPARE(run.exitCode, 0);
    // Help goes to standard output and must begin with the command's usage line; standard error
    // stays empty.
    QVERIFY2(QString::fromUtf8(run.out).startsWith(usage), run.out.constData());
    QVERIFY(run.err.isEmpty());
    // The overview lists both.
    const QString overview = QString::fromUtf8(runCli({"--help"}).out);
    QVERIFY(overview.contains("korvel-cli export FILE.rk") &&
            overview.contains("korvel-cli import CHANNELS.csv"));
}

void TestCliCsv::exportThenImportGivesBackTheDataFile_data()
{
    QTest::addColumn<QString>("lang");
    // clang-format off
    QTest::newRow("zh") << "zh";
    QTest::newRow("en") << "en";
    // clang-format on
}

void TestCliCsv::exportThenImportGivesBackTheDataFile()
{
    QFETCH(QString, lang);
    const QString rk = decoded(lang);
    QVERIFY(!rk.isEmpty());

    const QString csv = path("channels.csv");
    CliRun run = runCli({"export", rk, "-o", csv});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.err.isEmpty(), run.err.constData());
    const QByteArray list = readFile(csv);
    // The export uses CR LF line ends, starts with the program's own header, and writes
    // frequencies with five decimals: channel 1 reads `136.12500`.
    QVERIFY(list.startsWith(OwnHeader + "\r\n1,136.12500,"));
    QVERIFY(list.contains("\r\n16,435.00000,"));

    // Onto the same data file: nothing changes, to the byte.
    const QString out = path("out.rk");
    // Importing the exported list back onto its own data file, in the same language, must give
    // that file again byte for byte.
    run = runCli({"import", csv, "-o", out, "--base", rk, "--lang", lang});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.err.isEmpty(), run.err.constData());
    QCOMPARE(readFile(out), readFile(rk));
}

void TestCliCsv::importWithoutBaseStartsFromAFreshProgram_data()
{
    QTest::addColumn<QStringList>("language"); // the --lang words, if any
    QTest::addColumn<QByteArray>("mark");      // line 1 of the data file
    QTest::addColumn<QByteArray>("channel2");
    // clang-format off
    QTest::newRow("default zh") << QStringList() << QByteArray("0") << QByteArray("2,145.50000,,D023N,无,低,窄带,有,无,开");
    QTest::newRow("en") << QStringList{"--lang", "en"} << QByteArray("1")
                        << QByteArray("2,145.50000,,D023N,None,Low,Narrow,Yes,None,On");
    // clang-format on
}

void TestCliCsv::importWithoutBaseStartsFromAFreshProgram()
{
    QFETCH(QStringList, language);
    QFETCH(QByteArray, mark);
    QFETCH(QByteArray, channel2);

    const QString csv = path("list.csv");
    // The input uses bare LF line ends and a short frequency, `145.5`; the data file pads it to
    // `145.50000`.
    QVERIFY(writeFile(csv, OwnHeader + "\n2,145.5,,D023N,,Low,Narrow,Yes,None,On\n"));
    const QString out = path("new.rk");
    const CliRun run = runCli(QStringList{"import", csv, "-o", out} + language);
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.err.isEmpty(), run.err.constData());

    // The data file's text is GBK; lines are decoded before they are compared with the UTF-8
    // literals.
    QStringDecoder gbk("GBK");
    const QList<QByteArray> lines = dataFileLines(readFile(out));
    QCOMPARE(lines.size(), 65); // 64 lines and the empty text after the last line end
    QCOMPARE(lines.at(0), QByteArray("rk_mrq52bV1.1"));
    QCOMPARE(lines.at(1), mark);
    QCOMPARE(QString(gbk.decode(lines.at(4))), QString::fromUtf8(channel2));
    QCOMPARE(lines.at(3), QByteArray("1,,,,,,,,,"));
    QCOMPARE(lines.at(18), QByteArray("16,,,,,,,,,"));
}

void TestCliCsv::importTranslatesABaseOfTheOtherLanguage()
{
    // An English data file as the base of a Chinese result: everything but the channels is the
    // base translated, as opening it in the Chinese program and saving would give.
    const QString rkEn = decoded("en");
    const QString rkZh = decoded("zh");
    QVERIFY(!rkEn.isEmpty() && !rkZh.isEmpty());
    const QString csv = path("one.csv");
    QVERIFY(writeFile(csv, OwnHeader + "\r\n3,430.5,430.5,D023N,,,,,,\r\n"));
    const QString out = path("out.rk");
    // No `--lang` is given, so the result is Chinese while the base is English.
    const CliRun run = runCli({"import", csv, "-o", out, "--base", rkEn});
    QCOMPARE(run.exitCode, 0);

    const QList<QByteArray> expected = dataFileLines(readFile(rkZh));
    const QList<QByteArray> actual = dataFileLines(readFile(out));
    QCOMPARE(actual.size(), expected.size());
    for (int line = 0; line < actual.size(); ++line) {
        if (line == 2) {
            // The header row as the language switch writes it, which differs from the start-up captions.
            QStringDecoder gbk("GBK");
            const QString text = gbk.decode(actual.at(line));
            QCOMPARE(text, writeDelimitedRow(vocab::channelHeaders(vocab::HeaderSet::Chinese)));
        } else if (line >= 3 && line <= 18) {
            const int channel = line - 2;
            QStringDecoder gbk("GBK");
            const QString text = gbk.decode(actual.at(line));
            // The empty cells of channel 3 take the defaults 无, 高, 宽带, 有, 无, 关. Every other
            // channel is empty, so the base's channels are not kept.
            QCOMPARE(text, channel == 3 ? QStringLiteral("3,430.50000,430.50000,D023N,无,高,宽带,有,无,关")
                                        : QStringLiteral("%1,,,,,,,,,").arg(channel));
        } else {
            QCOMPARE(actual.at(line), expected.at(line));
        }
    }
}

void TestCliCsv::badValueExitsOneNamingLineAndColumn_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("message");
    const QByteArray goodRow = "1,145.5,145.5,,,High,Wide,Yes,None,Off\r\n";
    // clang-format off
    QTest::newRow("frequency, en") << OwnHeader + "\r\n" + goodRow + "2,700,,,,,,,,\r\n" << "en" << "Line 3, column 2 (RX MHz): \"700\" is outside 100-600 MHz.";
    QTest::newRow("tone, zh") << OwnHeader + "\r\n" + goodRow + "2,145,,abc,,,,,,\r\n" << "zh" << "第 3 行第 4 列（Decode tone）：“abc”不是亚音";
    QTest::newRow("other layout, Cross")
        << QByteArray("Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,Mode,TStep,Skip,Comment\n"
                      "1,,146.52,,0,Cross,88.5,88.5,023,NN,FM,5.00,,\n")
        << "en" << "Line 2, column 6 (Tone): Cross needs a CrossMode column";
    QTest::newRow("not a channel list") << QByteArray("hello\n") << "en" << "The file is not a channel list: line 1";
    // clang-format on
}

void TestCliCsv::badValueExitsOneNamingLineAndColumn()
{
    QFETCH(QByteArray, csv);
    QFETCH(QString, lang);
    QFETCH(QString, message);

    const QString list = path("bad.csv");
    QVERIFY(writeFile(list, csv));
    // An existing output stays as it was.
    const QString out = path("kept.rk");
    // A failed import must leave an existing output file exactly as it was.
    QVERIFY(writeFile(out, "before"));
    const CliRun run = runCli({"import", list, "-o", out, "--lang", lang});
    QCOMPARE(run.exitCode, 1);
    // The error begins with the program name and the list's path, then the line and column
    // details.
    QVERIFY2(run.errText().startsWith("korvel-cli: " + list + ": "), qPrintable(run.errText()));
    QVERIFY2(run.errText().contains(message), qPrintable(run.errText()));
    QCOMPARE(readFile(out), QByteArray("before"));
}

void TestCliCsv::notesGoToStandardErrorWithExitZero()
{
    QByteArray csv =
        "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,Mode,"
        "TStep,Skip,Comment\r\n";
    for (int i = 0; i < 18; ++i)
        csv += QByteArray::number(i) + ",Ch" + QByteArray::number(i) +
               ",146.52,,0,,88.5,88.5,023,NN,FM,5.00,,\r\n";
    const QString list = path("many.csv");
    QVERIFY(writeFile(list, csv));
    const QString out = path("many.rk");
    const CliRun run = runCli({"import", list, "-o", out, "--lang", "en"});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.out.isEmpty());
    const QStringList notes = run.errText().split('\n', Qt::SkipEmptyParts);
    QCOMPARE(notes.size(), 2);
    QVERIFY2(notes.at(0).contains("the last 2 (from line 18 on) were left out"), qPrintable(notes.at(0)));
    QVERIFY2(notes.at(1).contains("no place for Name and TStep"), qPrintable(notes.at(1)));
    const QList<QByteArray> lines = dataFileLines(readFile(out));
    QCOMPARE(lines.at(18), QByteArray("16,146.52000,146.52000,None,None,High,Wide,Yes,None,Off"));
}

void TestCliCsv::exportFailuresExitOne()
{
    // A data file whose channel 2 holds a power word the list does not have.
    const QString rk = decoded("en");
    QVERIFY(!rk.isEmpty());
    QByteArray bytes = readFile(rk);
    QList<QByteArray> lines = bytes.split('\n');
    QVERIFY(lines.at(4).startsWith("2,"));
    QList<QByteArray> cells = lines.at(4).split(',');
    QVERIFY(cells.size() == 10 && (cells.at(5) == "High" || cells.at(5) == "Low"));
    // `Max` is a power word that the export cannot turn into a list value.
    cells[5] = "Max";
    lines[4] = cells.join(',');
    const QString bad = path("bad.rk");
    // Splitting on '\n' leaves each '\r' at the end of its line, so rejoining with '\n' restores
    // the CR LF line ends.
    QVERIFY(writeFile(bad, lines.join('\n')));

    const QString csv = path("out.csv");
    CliRun run = runCli({"export", bad, "-o", csv});
    QCOMPARE(run.exitCode, 1);
    // The error names the channel and the data file's own caption, `TX Power`, not the list's
    // column name, and no list file is created.
    QVERIFY2(run.errText().contains("Channel 2, \"TX Power\": \"Max\""), qPrintable(run.errText()));
    QVERIFY(!QFile::exists(csv));

    // Not a data file at all.
    QVERIFY(writeFile(bad, OwnHeader + "\r\n"));
    run = runCli({"export", bad, "-o", csv});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.errText().contains(bad), qPrintable(run.errText()));
    QVERIFY(!QFile::exists(csv));
}

KORVEL_TEST_MAIN(TestCliCsv)
#include "tst_cli_csv.moc"
