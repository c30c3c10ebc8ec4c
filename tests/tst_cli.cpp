// korvel-cli end to end: every command through the real executable, the
// sessions against the radio simulator on a pseudo-terminal.

#include "testenv.h"

#include "clirun.h"

#include "files/backupstore.h"
#include "image/imagecheck.h"
#include "imagedump.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace korvel;

// Qt Test fixture that runs every command through the real executable via runCli and checks exit
// codes, stdout, stderr and the files left behind. The session slots also run a RadioSim serving
// an image file as radio memory. Since init runs before each test function and each of its data
// rows, every row starts in a fresh temporary folder.
class TestCli : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test function and before each data row of a data-driven one.
    void init();

    void usageErrorsExitTwo_data();
    void usageErrorsExitTwo();
    void helpOnEveryLevel_data();
    void helpOnEveryLevel();
    void version();

    void decodeThenEncodeGivesBackWrittenBytes_data();
    void decodeThenEncodeGivesBackWrittenBytes();
    void encodeWithoutBaseCarriesZeros();
    void decodeOfOddTextBytesWarnsAndSaves_data();
    void decodeOfOddTextBytesWarnsAndSaves();
    void wrongFileMarkExitsOneNamingTheFile_data();
    void wrongFileMarkExitsOneNamingTheFile();
    void checkListsEveryFailureWithItsPlace();
    void printWritesTheChannelList();
    void portsListsDevices();

    void readSessionSavesDataFileAndImage_data();
    void readSessionSavesDataFileAndImage();
    void writeSessionLeavesTheEncodedImage_data();
    void writeSessionLeavesTheEncodedImage();
    void writeRefusesBadSettingsBeforeTouchingTheRadio();
    void writeKeepsRadioBytesTheFileLeavesUnchanged();
    void timeoutPrintsItsTextAndExitsOne_data();
    void timeoutPrintsItsTextAndExitsOne();
    void portThatDoesNotOpenExitsOne();

    void sessionOutcomes_data();
    void sessionOutcomes();
    void backupsListsWhatWasRead();

private:
    // Resolves a name inside the current temporary folder, so it is only valid after init has
    // created m_dir.
    QString path(const QString &name) const { return m_dir->filePath(name); }
    /** A fixture dump as a 1024-byte image file in the temporary folder. */
    QString imageFile(const QString &dump);
    /** The data file `decode` makes of an image file. */
    QString decoded(const QString &image, const QString &lang);

    // Recreated in init; the previous folder goes when its owner is destroyed.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestCli::init()
{
    // Replacing the pointer destroys the previous QTemporaryDir, which by default removes its
    // folder and contents.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// The file is named after the dump's base name, so "canonical.hex" becomes "canonical.bin". A dump
// of any size other than ReadImage::Size, or a failed write, returns an empty string, which every
// caller rejects with QVERIFY(!isEmpty()).
QString TestCli::imageFile(const QString &dump)
{
    const QString file = path(QFileInfo(dump).completeBaseName() + QStringLiteral(".bin"));
    const QByteArray bytes = test::loadDump(dump);
    if (bytes.size() != ReadImage::Size || !writeFile(file, bytes))
        return QString();
    return file;
}

// The output name joins the image's base name and the language, e.g. "canonical.bin" with "zh"
// gives "canonical-zh.rk", so one image decoded in both languages gives two files. Any nonzero
// exit returns an empty string.
QString TestCli::decoded(const QString &image, const QString &lang)
{
    const QString file =
        path(QFileInfo(image).completeBaseName() + QLatin1Char('-') + lang + QStringLiteral(".rk"));
    const CliRun run =
        runCli({QStringLiteral("decode"), image, QStringLiteral("-o"), file, QStringLiteral("--lang"), lang});
    return run.exitCode == 0 ? file : QString();
}

// ---------------------------------------------------------------------------
// The command line

void TestCli::usageErrorsExitTwo_data()
{
    // Each row pairs a command line with a fragment that must appear in the error text.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    // clang-format off
    QTest::newRow("no command") << QStringList() << "no command given";
    QTest::newRow("unknown command") << QStringList{"frobnicate"} << "unknown command frobnicate";
    QTest::newRow("read without port") << QStringList{"read", "-o", "x.rk"} << "missing PORT";
    QTest::newRow("read without output") << QStringList{"read", "/dev/ttyS0"} << "missing --output";
    // "-o" as the last argument has nothing after it to take as its value.
    QTest::newRow("option without value") << QStringList{"decode", "x.bin", "-o"} << "-o needs a value";
    QTest::newRow("unknown language")
        << QStringList{"decode", "x.bin", "-o", "x.rk", "--lang", "fr"} << "--lang takes zh or en, not fr";
    // The "--model=VALUE" form is parsed like "--model VALUE", and only 0, 1 and 2 are accepted.
    QTest::newRow("unknown model") << QStringList{"encode", "x.rk", "-o", "x.bin", "--model=3"}
                                   << "--model takes 0, 1 or 2, not 3";
    QTest::newRow("unknown option") << QStringList{"check", "x.rk", "--verbose"} << "unknown option --verbose";
    QTest::newRow("extra argument") << QStringList{"check", "a.rk", "b.rk"} << "unexpected argument b.rk";
    // "-o" and "--output" count as one option, so giving both is reported as given twice.
    QTest::newRow("option twice") << QStringList{"print", "a.rk", "-o", "a.pdf", "--output", "b.pdf"}
                                  << "--output given twice";
    QTest::newRow("ports takes nothing") << QStringList{"ports", "all"} << "unexpected argument all";
    // clang-format on
}

// A usage error must exit 2, print both the specific message and the usage line on stderr, and
// write nothing to stdout.
void TestCli::usageErrorsExitTwo()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const CliRun run = runCli(arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.errText().contains(message), qPrintable(run.errText()));
    QVERIFY2(run.errText().contains("Usage: korvel-cli"), qPrintable(run.errText()));
    QVERIFY(run.out.isEmpty());
}

void TestCli::helpOnEveryLevel_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("usage");
    // clang-format off
    QTest::newRow("--help") << QStringList{"--help"} << "Usage: korvel-cli COMMAND";
    QTest::newRow("help") << QStringList{"help"} << "Usage: korvel-cli COMMAND";
    QTest::newRow("help write") << QStringList{"help", "write"} << "Usage: korvel-cli write PORT FILE.rk";
    // Adds one "COMMAND --help" row per command, each expecting that command's own usage line
    // first.
    const QStringList commands{"read", "write", "decode", "encode", "check", "print", "ports"};
    for (const QString &command : commands)
        QTest::newRow(qPrintable(command + " --help"))
            << QStringList{command, "--help"} << QStringLiteral("Usage: korvel-cli ") + command;
    // Help wins over a line that would otherwise be wrong.
    QTest::newRow("-h after a bad option")
        << QStringList{"encode", "--model", "7", "-h"} << "Usage: korvel-cli encode FILE.rk -o RADIO.bin";
    // clang-format on
}

// Help is the opposite case to a usage error: exit 0, text on stdout, nothing on stderr.
void TestCli::helpOnEveryLevel()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, usage);
    const CliRun run = runCli(arguments);
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.outText().startsWith(usage), qPrintable(run.outText()));
    // Every help text, top level or per command, mentions --help.
    QVERIFY(run.outText().contains("--help"));
    QVERIFY(run.err.isEmpty());
}

void TestCli::version()
{
    const CliRun run = runCli({"--version"});
    QCOMPARE(run.exitCode, 0);
    // The whole output must be one line of three dotted numbers and a single newline, e.g.
    // "korvel-cli 1.2.3\n"; any extra line fails the anchored match.
    QVERIFY2(QRegularExpression("^korvel-cli \\d+\\.\\d+\\.\\d+\\n$").match(run.outText()).hasMatch(),
             qPrintable(run.outText()));
}

// ---------------------------------------------------------------------------
// Images and data files

void TestCli::decodeThenEncodeGivesBackWrittenBytes_data()
{
    QTest::addColumn<QString>("image");
    QTest::addColumn<QString>("written"); // what a write sends, by radio address
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("model");
    QTest::addColumn<bool>("englishMessageBlank"); // noncanonical: message line 2 is one blank in English

    // clang-format off
    QTest::newRow("canonical zh") << "canonical.hex" << "canonical.hex" << "zh" << "1" << false;
    QTest::newRow("canonical en") << "canonical.hex" << "canonical.hex" << "en" << "1" << false;
    QTest::newRow("noncanonical zh") << "noncanonical.hex" << "noncanonical-written.hex" << "zh" << "2" << false;
    QTest::newRow("noncanonical en") << "noncanonical.hex" << "noncanonical-written.hex" << "en" << "2" << true;
    // clang-format on
}

// Decodes the image, encodes the data file back with the image as base, and compares byte by byte
// against the image with every write position replaced by the sent dump.
void TestCli::decodeThenEncodeGivesBackWrittenBytes()
{
    QFETCH(QString, image);
    QFETCH(QString, written);
    QFETCH(QString, lang);
    QFETCH(QString, model);
    QFETCH(bool, englishMessageBlank);

    const QString imagePath = imageFile(image);
    QVERIFY(!imagePath.isEmpty());
    const QString rk = decoded(imagePath, lang);
    QVERIFY(!rk.isEmpty());

    // The image itself is the base: the bytes a write never sends stay as they are.
    const CliRun run = runCli({"encode", rk, "-o", path("out.bin"), "--base", imagePath, "--model", model});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.err.isEmpty(), run.err.constData());

    QByteArray expected = readFile(imagePath);
    const QByteArray sent = test::loadDump(written);
    // writePosition selects the addresses a write sends. Only those take the written dump's value;
    // every other address must equal the base.
    for (int address = 0; address < ReadImage::Size; ++address)
        if (writePosition(address))
            expected[address] = sent.at(address);
    if (englishMessageBlank)
        expected[0x320] = 0x20;

    const QByteArray actual = readFile(path("out.bin"));
    QCOMPARE(actual.size(), ReadImage::Size);
    // Compared one byte at a time so the failure names the first differing address with three hex
    // digits and both values, e.g. "address 0x320: 00, expected 20".
    for (int address = 0; address < ReadImage::Size; ++address)
        QVERIFY2(actual.at(address) == expected.at(address),
                 qPrintable(QStringLiteral("address 0x%1: %2, expected %3")
                                .arg(address, 3, 16, QLatin1Char('0'))
                                .arg(quint8(actual.at(address)), 2, 16, QLatin1Char('0'))
                                .arg(quint8(expected.at(address)), 2, 16, QLatin1Char('0'))));
}

// With no --base, encode starts from an all-zero image, so only bytes taken from the data file
// survive.
void TestCli::encodeWithoutBaseCarriesZeros()
{
    const QString imagePath = imageFile("canonical.hex");
    QVERIFY(!imagePath.isEmpty());
    const QString rk = decoded(imagePath, "zh");
    QVERIFY(!rk.isEmpty());
    const CliRun run = runCli({"encode", rk, "-o", path("out.bin"), "--model", "1"});
    QCOMPARE(run.exitCode, 0);

    // Without a base the read image is all zeros: unsent and carried bytes are 0, the rest as written.
    QByteArray expected = readFile(imagePath);
    // Every address a write does not send is expected to be zero.
    for (int address = 0; address < ReadImage::Size; ++address)
        if (!writePosition(address))
            expected[address] = 0;
    // Only channels whose first byte is not layout::Unused have their Carried byte zeroed. Within
    // a used channel that byte still comes from the base, here zero.
    for (int channel = 1; channel <= layout::ChannelCount; ++channel)
        if (quint8(expected.at(layout::channelAddress(channel))) != layout::Unused)
            expected[layout::channelAddress(channel) + layout::channel::Carried] = 0;
    // The range from CarriedFirst to CarriedLast, both inclusive, is zero whatever the loops above
    // left there.
    for (int address = layout::CarriedFirst; address <= layout::CarriedLast; ++address)
        expected[address] = 0;
    QCOMPARE(readFile(path("out.bin")), expected);
}

void TestCli::decodeOfOddTextBytesWarnsAndSaves_data()
{
    // fill is the byte every image position holds before the message is placed.
    QTest::addColumn<int>("fill");
    QTest::addColumn<QByteArray>("message"); // embedded message line 1 as the radio holds it
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("warning"); // empty: none
    QTest::addColumn<QByteArray>("line"); // data file line 40
    // clang-format off
    QTest::newRow("erased to zeros, zh") << 0x00 << QByteArray()                     << "zh" << "" << QByteArray();
    QTest::newRow("erased to zeros, en") << 0x00 << QByteArray()                     << "en" << "" << QByteArray();
    QTest::newRow("erased to 0xFF, zh")  << 0xFF << QByteArray()                     << "zh" << "" << QByteArray();
    // The explicit length 7 keeps the bytes after the NUL in the image. The data file holds only
    // "123", and no warning is given.
    QTest::newRow("NUL in the message")  << 0xFF << QByteArray("123\0abc", 7)        << "en" << "" << QByteArray("123");
    // CR and LF each become a question mark, and the warning names the field in the chosen
    // language.
    QTest::newRow("line break, zh")      << 0x00 << QByteArray("Hi\r\nyou")          << "zh" << "嵌入信息" << QByteArray("Hi??you");
    // The one byte that does not convert becomes a single question mark; the blank and 'B' pass
    // through.
    QTest::newRow("byte outside GBK, en") << 0xFF << QByteArray("A\x81 B")            << "en" << "Embedded Message" << QByteArray("A? B");
    // clang-format on
}

void TestCli::decodeOfOddTextBytesWarnsAndSaves()
{
    QFETCH(int, fill);
    QFETCH(QByteArray, message);
    QFETCH(QString, lang);
    QFETCH(QString, warning);
    QFETCH(QByteArray, line);
    // The whole image is filled first, so everything outside the message keeps fill.
    QByteArray image(ReadImage::Size, char(fill));
    // Replacing with the same length keeps the image at ReadImage::Size; an empty message leaves
    // it as filled.
    image.replace(layout::MessageLine1, message.size(), message);
    const QString imagePath = path("odd.bin");
    QVERIFY(writeFile(imagePath, image));
    const QString rk = path("odd.rk");
    const CliRun run = runCli({"decode", imagePath, "-o", rk, "--lang", lang});
    QCOMPARE(run.exitCode, 0);
    // Decode still exits 0 and saves. A warning, when expected, is exactly one stderr line naming
    // both the field and the data file path.
    if (warning.isEmpty()) {
        QVERIFY2(run.err.isEmpty(), run.err.constData());
    } else {
        QVERIFY2(run.errText().contains(warning), run.err.constData());
        QVERIFY2(run.errText().contains(rk), run.err.constData());
        QCOMPARE(run.err.count('\n'), 1);
    }
    const QList<QByteArray> lines = readFile(rk).split('\n');
    // Lines end in "\r\n", so splitting on '\n' gives 65 pieces with a trailing '\r' kept on each
    // line. That is why the comparison below appends '\r'.
    QCOMPARE(lines.size(), 65);
    // Index 40 counts from zero.
    QCOMPARE(lines.at(40), line + '\r');
}

void TestCli::wrongFileMarkExitsOneNamingTheFile_data()
{
    QTest::addColumn<QStringList>("arguments"); // FILE stands for the data file, OUT for an output
    // clang-format off
    QTest::newRow("check") << QStringList{"check", "FILE"};
    QTest::newRow("encode") << QStringList{"encode", "FILE", "-o", "OUT"};
    QTest::newRow("print") << QStringList{"print", "FILE", "-o", "OUT"};
    // For write the port is /dev/null; the expected failure is still the mark error naming the
    // file.
    QTest::newRow("write") << QStringList{"write", "/dev/null", "FILE"};
    // clang-format on
}

// Each command must refuse a data file whose mark differs by one blank, exit 1, name the file, and
// create no output.
void TestCli::wrongFileMarkExitsOneNamingTheFile()
{
    QFETCH(QStringList, arguments);
    // A data file in every respect but its mark (one blank too many).
    const QString rk = decoded(imageFile("canonical.hex"), "zh");
    QVERIFY(!rk.isEmpty());
    QByteArray bytes = readFile(rk);
    QVERIFY(bytes.startsWith("rk_mrq52bV1.1\r\n"));
    // The mark is 13 characters. Replacing them with the same 13 plus a blank shifts the rest by
    // one byte, so the first line becomes the mark followed by " \r\n".
    bytes.replace(0, 13, "rk_mrq52bV1.1 ");
    const QString wrong = path("wrong-mark.rk");
    QVERIFY(writeFile(wrong, bytes));

    // Anchored patterns replace only arguments that are exactly a placeholder, not paths that
    // merely contain the word.
    arguments.replaceInStrings(QRegularExpression("^FILE$"), wrong);
    arguments.replaceInStrings(QRegularExpression("^OUT$"), path("out"));
    const CliRun run = runCli(arguments);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.errText().contains(wrong), qPrintable(run.errText()));
    QVERIFY2(run.errText().contains("类 型 错 误！"), qPrintable(run.errText()));
    // A rejected file must not leave a partial output behind.
    QVERIFY(!QFile::exists(path("out")));
}

void TestCli::checkListsEveryFailureWithItsPlace()
{
    const QString rk = decoded(imageFile("canonical.hex"), "en");
    QVERIFY(!rk.isEmpty());
    CliRun run = runCli({"check", rk});
    // An unchanged decoded file passes, and stdout is exactly "ok\n".
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.outText(), QStringLiteral("ok\n"));

    // Channel 1's receive frequency and the first digit delay no longer convert.
    QByteArray bytes = readFile(rk);
    QVERIFY(bytes.contains("\r\n1,136.12500,"));
    // The inserted 'x' keeps the field's length but stops it converting to a frequency.
    bytes.replace("\r\n1,136.12500,", "\r\n1,136.1x500,");
    QList<QByteArray> lines = bytes.split('\n');
    QCOMPARE(lines.at(44), QByteArray("150\r"));
    // Index 44 counts from zero, like the split in the test above.
    lines[44] = "155\r";
    const QString bad = path("bad.rk");
    QVERIFY(writeFile(bad, lines.join('\n')));

    run = runCli({"check", bad});
    QCOMPARE(run.exitCode, 1);
    // Check prints one stdout line per failure, in file order: the channel's frequency first, then
    // the delay on the later line, and exits 1.
    const QStringList failures = run.outText().split('\n', Qt::SkipEmptyParts);
    QCOMPARE(failures.size(), 2);
    QVERIFY2(failures.at(0).contains("136.1x500"), qPrintable(failures.at(0)));
    QVERIFY2(failures.at(1).contains("155"), qPrintable(failures.at(1)));
}

void TestCli::printWritesTheChannelList()
{
    const QString rk = decoded(imageFile("canonical.hex"), "zh");
    QVERIFY(!rk.isEmpty());
    const QString pdf = path("list.pdf");
    const CliRun run = runCli({"print", rk, "-o", pdf});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(readFile(pdf).startsWith("%PDF"));

    // The PDF header is checked first. Reading the text needs pdftotext on PATH; without it the
    // rest is skipped, not failed.
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (pdftotext.isEmpty())
        QSKIP("pdftotext is not installed");
    QProcess text;
    // The "-" output sends the text to stdout, and UTF-8 encoding lets the Chinese heading compare
    // against a QString.
    text.start(pdftotext, {"-enc", "UTF-8", pdf, "-"});
    // Waits up to 30 seconds for pdftotext to finish.
    QVERIFY(text.waitForFinished(30000));
    const QString content = QString::fromUtf8(text.readAllStandardOutput());
    QVERIFY2(content.contains("信道信息"), qPrintable(content));
    QVERIFY(content.contains("136.12500"));
    QVERIFY(content.contains("435.00000"));
}

void TestCli::portsListsDevices()
{
    // No ports at all also passes; only lines that are present must start with /dev/.
    const CliRun run = runCli({"ports"});
    QCOMPARE(run.exitCode, 0);
    for (const QString &line : run.outText().split('\n', Qt::SkipEmptyParts))
        QVERIFY2(line.startsWith("/dev/"), qPrintable(line));
}

// ---------------------------------------------------------------------------
// Sessions with the simulator

void TestCli::readSessionSavesDataFileAndImage_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("success");
    // clang-format off
    QTest::newRow("zh") << "zh" << "读取成功！";
    QTest::newRow("en") << "en" << "Read Succeed!";
    // clang-format on
}

void TestCli::readSessionSavesDataFileAndImage()
{
    QFETCH(QString, lang);
    QFETCH(QString, success);
    // The simulator serves this file as the radio's memory.
    const QString radio = imageFile("canonical.hex");
    QVERIFY(!radio.isEmpty());
    const QByteArray memory = readFile(radio);
    RadioSim sim;
    QVERIFY(sim.start(radio));

    // --image additionally saves the raw bytes read, besides the data file.
    const CliRun run =
        runCli({"read", sim.device(), "-o", path("read.rk"), "--image", path("read.bin"), "--lang", lang});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.errText().contains(success), qPrintable(run.errText()));
    // stderr is no terminal here: progress comes as plain lines, up to the last block.
    QVERIFY2(run.errText().contains("16/16\n"), qPrintable(run.errText()));
    QVERIFY(run.out.isEmpty());

    // The saved image must equal the simulator's memory byte for byte.
    QCOMPARE(readFile(path("read.bin")), memory);
    // A read session right after start-up, then Save, is what decode does.
    const QString fromImage = decoded(radio, lang);
    QVERIFY(!fromImage.isEmpty());
    QCOMPARE(readFile(path("read.rk")), readFile(fromImage));
}

void TestCli::writeSessionLeavesTheEncodedImage_data()
{
    // identity is what the simulated radio names itself; model is the code encode gets. The rows
    // pair 3207 with 1 and 2207 with 2.
    QTest::addColumn<QString>("identity");
    QTest::addColumn<QString>("model");
    QTest::addColumn<bool>("withBase");
    // clang-format off
    QTest::newRow("base given, 3207") << "3207" << "1" << true;
    QTest::newRow("radio read first, 3207") << "3207" << "1" << false;
    QTest::newRow("radio read first, 2207") << "2207" << "2" << false;
    // clang-format on
}

void TestCli::writeSessionLeavesTheEncodedImage()
{
    QFETCH(QString, identity);
    QFETCH(QString, model);
    QFETCH(bool, withBase);

    // The file comes from one image; the radio holds another with different carried bytes.
    const QString rk = decoded(imageFile("canonical.hex"), "zh");
    QVERIFY(!rk.isEmpty());
    const QString radio = imageFile("noncanonical.hex");
    const QByteArray before = readFile(radio);
    // Relies on imageFile having written "canonical.hex" as canonical.bin when rk was decoded
    // above.
    const QString base = path("canonical.bin");

    RadioSim sim;
    QVERIFY(sim.start(radio, {"--model", identity}));
    QStringList arguments{"write", sim.device(), rk};
    // Without --base the write reads the radio first and builds on its bytes, which is why the
    // check below uses the radio's own image as base.
    if (withBase)
        arguments << "--base" << base;
    const CliRun run = runCli(arguments);
    // Stopped before the radio file is read back below.
    sim.stop();
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.errText().contains("写入成功！"), qPrintable(run.errText()));

    // encode with the same carried bytes and model code gives what the radio now holds.
    const CliRun encode = runCli(
        {"encode", rk, "-o", path("expected.bin"), "--base", withBase ? base : radio, "--model", model});
    QCOMPARE(encode.exitCode, 0);
    QByteArray expected = readFile(path("expected.bin"));
    // Encode fills unsent addresses from the base, which for canonical.bin differ from the radio,
    // so those are replaced with the radio's previous bytes.
    for (int address = 0; address < ReadImage::Size; ++address)
        if (!writePosition(address))
            expected[address] = before.at(address); // never written: the radio keeps its own
    QCOMPARE(readFile(radio), expected);
    // Guards against a pass where the write left the radio as it was.
    QVERIFY(expected != before);
}

// A file that fails conversion must be refused with exit 1 and the bad value on stderr. The
// verbose simulator log must show no programming request, and the radio must be unchanged.
void TestCli::writeRefusesBadSettingsBeforeTouchingTheRadio()
{
    const QString rk = decoded(imageFile("canonical.hex"), "zh");
    QVERIFY(!rk.isEmpty());
    QByteArray bytes = readFile(rk);
    bytes.replace("\r\n1,136.12500,", "\r\n1,136.1x500,");
    // The decoded file is overwritten in place with the broken frequency.
    QVERIFY(writeFile(rk, bytes));
    const QString radio = imageFile("noncanonical.hex");
    const QByteArray before = readFile(radio);

    RadioSim sim;
    QVERIFY(sim.start(radio, {"--verbose"}));
    const CliRun run = runCli({"write", sim.device(), rk});
    const QString log = sim.stop();
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.errText().contains("136.1x500"), qPrintable(run.errText()));
    QVERIFY2(!log.contains("program message"), qPrintable(log));
    QCOMPARE(readFile(radio), before);
}

void TestCli::writeKeepsRadioBytesTheFileLeavesUnchanged()
{
    // A DTMF speed outside its list leaves its byte unchanged, and an identity
    // that names no known model leaves the model block: both must keep what
    // the radio holds rather than zeros.
    const QString rk = decoded(imageFile("canonical.hex"), "zh");
    QVERIFY(!rk.isEmpty());
    QList<QByteArray> lines = readFile(rk).split('\n');
    QCOMPARE(lines.at(42), QByteArray("10\r")); // cb1, DTMF speed
    // 7 is not among the listed speeds.
    lines[42] = "7\r";
    QVERIFY(writeFile(rk, lines.join('\n')));
    const QString radio = imageFile("canonical.hex");
    const QByteArray before = readFile(radio);

    // Runs twice: with no base, so the write reads the radio first, and with the radio's own image
    // as base. The radio must end unchanged either way.
    for (const QStringList &base : {QStringList{}, QStringList{"--base", radio}}) {
        RadioSim sim;
        // A fresh simulator each round, naming itself with an identity no model has.
        QVERIFY(sim.start(radio, {"--model", "9999"}));
        const CliRun run = runCli(QStringList{"write", sim.device(), rk} + base);
        sim.stop();
        QCOMPARE(run.exitCode, 0);
        const QByteArray after = readFile(radio);
        // These two ranges are compared before the whole image so a failure points at them first.
        QCOMPARE(after.at(0x110), before.at(0x110));
        QCOMPARE(after.mid(0x1B8, 8), before.mid(0x1B8, 8));
        // Everything else must match too, since the data file was decoded from this same image.
        QCOMPARE(after, before);
    }
}

void TestCli::timeoutPrintsItsTextAndExitsOne_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("text");
    // clang-format off
    QTest::newRow("zh") << "zh" << "请检查所有连线和端口设置";
    QTest::newRow("en") << "en" << "Please check the connection and the port setting";
    // clang-format on
}

void TestCli::timeoutPrintsItsTextAndExitsOne()
{
    QFETCH(QString, lang);
    QFETCH(QString, text);
    const QString radio = imageFile("canonical.hex");
    RadioSim sim;
    // The radio never answers the fifth read request.
    QVERIFY(sim.start(radio, {"--drop", "8"}));
    const CliRun run = runCli({"read", sim.device(), "-o", path("read.rk"), "--lang", lang});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.errText().contains(text), qPrintable(run.errText()));
    // No data file is saved when the read fails.
    QVERIFY(!QFile::exists(path("read.rk")));
}

void TestCli::portThatDoesNotOpenExitsOne()
{
    // The name lies inside the fresh temporary folder, so nothing exists there to open.
    const CliRun run = runCli({"read", path("no-such-port"), "-o", path("read.rk")});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.errText().contains("打开串口失败"), qPrintable(run.errText()));
    QVERIFY2(run.errText().contains(path("no-such-port")), qPrintable(run.errText()));
    QVERIFY(!QFile::exists(path("read.rk")));
}

namespace {

// The folder is taken from the test process's own environment. An XDG_DATA_HOME given only to the
// child, as in sessionOutcomes, does not move it.
QString backupFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/korvel-cps/backups";
}

QStringList backupFiles()
{
    // Only regular *.bin files, sorted by name.
    return QDir(backupFolder()).entryList({"*.bin"}, QDir::Files, QDir::Name);
}

/** What the radio must hold after the session. */
enum class RadioAfter { Unchanged, Written, Restored, Any };

} // namespace

// Needed so RadioAfter can be a QTest data column.
Q_DECLARE_METATYPE(RadioAfter)

void TestCli::sessionOutcomes_data()
{
    // Extra arguments for the simulator, which shape how the radio answers.
    QTest::addColumn<QStringList>("simulator");
    QTest::addColumn<QStringList>(
        "arguments"); // PORT, FILE.rk, BASE.bin and BACKUP.bin stand for their paths
    // When set, the child gets a data folder where the backup folder cannot be created.
    QTest::addColumn<bool>("backupBlocked");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<RadioAfter>("radioAfter");
    // How many backup files must appear that were not there before the session.
    QTest::addColumn<int>("newBackups");
    // Answers count from 1: the read first takes 36 (handshake, identity, 16 answers each
    // acknowledged, end), the write's handshake 37, identity 38, block k 39 + k: dropping 57
    // leaves block 18 sent (and stored) but never acknowledged.
    // clang-format off
    QTest::newRow("write reads first")   << QStringList{}                           << QStringList{"write", "PORT", "FILE.rk"}
        << false << 0 << QStringList{"写入成功！", "Backup: "}                                      << RadioAfter::Written   << 1;
    QTest::newRow("no backup wanted")    << QStringList{}                           << QStringList{"write", "PORT", "FILE.rk", "--no-backup"}
        << false << 0 << QStringList{"写入成功！"}                                                  << RadioAfter::Written   << 0;
    // With --verify, two new backups are expected where a plain write leaves one.
    QTest::newRow("verified")            << QStringList{}                           << QStringList{"write", "PORT", "FILE.rk", "--verify"}
        << false << 0 << QStringList{"已校验"}                                                      << RadioAfter::Written   << 2;
    QTest::newRow("verify differs")      << QStringList{"--corrupt-store", "0x134"} << QStringList{"write", "PORT", "FILE.rk", "--verify"}
        << false << 1 << QStringList{"校验发现", "可选功能，静噪电平"}                                << RadioAfter::Any       << 2;
    QTest::newRow("no answer")           << QStringList{"--drop", "1"}              << QStringList{"write", "PORT", "FILE.rk"}
        << false << 1 << QStringList{"对讲机没有应答", "没有向它发送任何数据", "nothing was written"}  << RadioAfter::Unchanged << 0;
    QTest::newRow("write stopped")       << QStringList{"--drop", "57"}             << QStringList{"write", "PORT", "FILE.rk"}
        << false << 1 << QStringList{"写频在第 18 块（共 49 块）后中断", "新旧混合", "从备份恢复对讲机"} << RadioAfter::Any       << 1;
    QTest::newRow("end not confirmed")   << QStringList{"--never-finish"}           << QStringList{"write", "PORT", "FILE.rk", "--base", "BASE.bin"}
        << false << 1 << QStringList{"得到对讲机确认", "没有确认写频结束", "建议校验"}                  << RadioAfter::Any       << 0;
    // A backup that cannot be saved must stop the write before anything is sent.
    QTest::newRow("backup folder blocked") << QStringList{}                         << QStringList{"write", "PORT", "FILE.rk"}
        << true  << 1 << QStringList{"无法保存对讲机数据的备份", "没有向对讲机写入任何数据"}            << RadioAfter::Unchanged << 0;
    QTest::newRow("restore")             << QStringList{}                           << QStringList{"restore", "PORT", "BACKUP.bin", "--yes", "--verify"}
        << false << 0 << QStringList{"写入成功！", "已校验"}                                        << RadioAfter::Restored  << 2;
    // Without --yes, restore asks "[y/N]"; this row expects exit 1 and nothing written.
    QTest::newRow("restore not confirmed") << QStringList{}                         << QStringList{"restore", "PORT", "BACKUP.bin"}
        << false << 1 << QStringList{"[y/N]", "nothing was written"}                               << RadioAfter::Unchanged << 0;
    // clang-format on
}

// Runs one session per row against a radio holding a different image from the file, then checks
// exit code, stderr words, radio contents and new backups.
void TestCli::sessionOutcomes()
{
    QFETCH(QStringList, simulator);
    QFETCH(QStringList, arguments);
    QFETCH(bool, backupBlocked);
    QFETCH(int, exitCode);
    QFETCH(QStringList, words);
    QFETCH(RadioAfter, radioAfter);
    QFETCH(int, newBackups);

    // The file and the backup come from one image; the radio holds another, with
    // its own carried bytes and model block, which a write must keep.
    const QString backup = imageFile("canonical.hex");
    const QString rk = decoded(backup, "zh");
    QVERIFY(!rk.isEmpty());
    const QString radio = imageFile("noncanonical.hex");
    const QByteArray before = readFile(radio);
    const QStringList backupsBefore = backupFiles();

    RadioSim sim;
    QVERIFY(sim.start(radio, simulator));
    // Placeholders become real paths. Both BASE.bin and BACKUP.bin map to the canonical image the
    // data file came from.
    for (QString &argument : arguments)
        argument = argument == "PORT"         ? sim.device()
                   : argument == "FILE.rk"    ? rk
                   : argument == "BASE.bin"   ? backup
                   : argument == "BACKUP.bin" ? backup
                                              : argument;
    // Left empty unless the backup folder is to be blocked.
    QProcessEnvironment environment;
    if (backupBlocked) {
        // A file where the backup folder belongs stops even a process running as root.
        environment = QProcessEnvironment::systemEnvironment();
        // Moves the child's data location into the temporary folder, leaving the test's own backup
        // folder untouched.
        environment.insert("XDG_DATA_HOME", path("data"));
        QVERIFY(QDir().mkpath(path("data")));
        // A regular file where the backup folder would be created.
        QVERIFY(writeFile(path("data/korvel-cps"), "not a folder"));
    }
    const CliRun run = runCli(arguments, environment);
    // stop returns the simulator's log, which the Unchanged case searches for "written".
    const QString log = sim.stop();
    QCOMPARE(run.exitCode, exitCode);
    for (const QString &word : words)
        QVERIFY2(run.errText().contains(word), qPrintable(run.errText()));

    const QByteArray after = readFile(radio);
    switch (radioAfter) {
    case RadioAfter::Unchanged:
        // Unchanged needs both identical bytes and no "written" in the simulator log.
        QCOMPARE(after, before);
        QVERIFY2(!log.contains("written"), qPrintable(log));
        break;
    case RadioAfter::Written: {
        // What encode makes of the file over the radio's own image, model 3207 as the radio names itself.
        QVERIFY(writeFile(path("before.bin"), before));
        QCOMPARE(
            runCli({"encode", rk, "-o", path("expected.bin"), "--base", path("before.bin"), "--model", "1"})
                .exitCode,
            0);
        QCOMPARE(after, readFile(path("expected.bin")));
        // The whole-image comparison already covers these. The loops pin the carried range and
        // each channel's Carried byte to the radio's own values whatever encode produced.
        for (int a = layout::CarriedFirst; a <= layout::CarriedLast; ++a)
            QCOMPARE(after.at(a), before.at(a));
        // Every channel slot is checked, used or not.
        for (int n = 1; n <= layout::ChannelCount; ++n) {
            const int a = layout::channelAddress(n) + layout::channel::Carried;
            QCOMPARE(after.at(a), before.at(a));
        }
        break;
    }
    case RadioAfter::Restored: {
        const QByteArray restored = readFile(backup);
        for (int a = 0; a < ReadImage::Size; ++a)
            QCOMPARE(after.at(a), writePosition(a) ? restored.at(a) : before.at(a));
        break;
    }
    case RadioAfter::Any:
        break;
    }

    // The first new backup is the radio as it was before anything was sent, and stays in place.
    QStringList added = backupFiles();
    // Removing the names present before leaves only the files this session added.
    for (const QString &name : backupsBefore)
        added.removeOne(name);
    QCOMPARE(added.size(), newBackups);
    if (newBackups > 0) {
        // The first by name must hold the radio as it was before the session.
        QCOMPARE(readFile(QDir(backupFolder()).filePath(added.first())), before);
        // Stderr may name the backup by file name or by full path; either passes.
        if (!run.errText().contains(added.first()))
            QVERIFY2(run.errText().contains(QDir(backupFolder()).filePath(added.first())),
                     qPrintable(run.errText()));
    }
}

void TestCli::backupsListsWhatWasRead()
{
    const QString radio = imageFile("canonical.hex");
    RadioSim sim;
    QVERIFY(sim.start(radio));
    // A plain read is expected to leave a backup that the list then shows.
    const CliRun read = runCli({"read", sim.device(), "-o", path("read.rk")});
    sim.stop();
    QCOMPARE(read.exitCode, 0);
    const CliRun list = runCli({"backups"});
    QCOMPARE(list.exitCode, 0);
    // The first line of the list must be this read's backup, with the radio's identity and its
    // first frequencies.
    const QString first = list.outText().section('\n', 0, 0);
    const QStringList frequencies =
        firstFrequencies(ReadImage::fromByteArray(readFile(radio)), BackupStore::ListedFrequencies);
    QVERIFY(!frequencies.isEmpty());
    QVERIFY2(first.contains(" 3207 ") && first.contains(frequencies.join(' ')), qPrintable(first));
    // The last space-separated field of the line is the backup's path, which read's stderr must
    // name and whose bytes must equal the radio.
    const QString file = first.section(' ', -1);
    QVERIFY2(read.errText().contains(file), qPrintable(read.errText()));
    QCOMPARE(readFile(file), readFile(radio));
}

KORVEL_TEST_MAIN(TestCli)
#include "tst_cli.moc"
