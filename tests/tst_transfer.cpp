/*
 * Tests decodeImage, encodeImage, validateForWrite and describeFailure, which carry data between
 * byte images (ReadImage, WriteImage) and the editor state, in Chinese or English. The helpers in
 * the anonymous namespace reach editor values through short place strings, so data rows can name a
 * channel cell, a features or DTMF control or an autodial memory as text; applySettings and
 * applyPatches build editor and image inputs from such strings. Fixture dumps are decoded and
 * re-encoded, decoded place by place, and encoded over a write image prefilled with 0x5A, so bytes
 * the encoder leaves alone stay visible.
 */
#include "testenv.h"

#include "editors/dtmfsettings.h"
#include "editors/vocabulary.h"
#include "image/transfer.h"
#include "imagedump.h"

using namespace korvel;
using namespace korvel::test;

// Registering these enums lets them serve as QTest column types and be read with QFETCH.
Q_DECLARE_METATYPE(korvel::Language)
Q_DECLARE_METATYPE(korvel::ConversionError)

namespace {

// Editor places in the tables below:
//   "sg1 R C"   channel table cell (column C, row R)
//   "f NAME"    control of the optional features instance of the language
//   "d NAME"    control of the DTMF dialog
//   "sg2 M"     autodial memory M
// Check boxes read and write as "1" / "0"; "d Cb10Enabled" likewise.

QString *featureText(OptionalFeatures &f, const QString &name)
{
    // Maps feature control names to pointer-to-members; the hash is built anew on every call, and
    // an unknown name gives nullptr.
    const QHash<QString, QString OptionalFeatures::*> members = {
        {"c1", &OptionalFeatures::timeOutTimer},      {"c2", &OptionalFeatures::totPreAlert},
        {"c3", &OptionalFeatures::squelchLevel},      {"c4", &OptionalFeatures::micSensitivity},
        {"c5", &OptionalFeatures::voiceAnnunciation}, {"c6", &OptionalFeatures::voxGainLevel},
        {"c7", &OptionalFeatures::voxDelayTime},      {"c9", &OptionalFeatures::pttIdTiming},
        {"C10", &OptionalFeatures::pf1Key},           {"C11", &OptionalFeatures::pf2Key},
        {"Edit1", &OptionalFeatures::pttIdBegin},     {"Edit2", &OptionalFeatures::pttIdEnd},
        {"Edit3", &OptionalFeatures::messageLine1},   {"Edit4", &OptionalFeatures::messageLine2}};
    // f.*member selects the field of this instance; returning its address lets callers both read
    // and write it.
    return members.contains(name) ? &(f.*members.value(name)) : nullptr;
}

bool *featureCheck(OptionalFeatures &f, const QString &name)
{
    // Check boxes are looked up separately; the names are disjoint from featureText's, so at most
    // one of the two lookups finds a given name.
    const QHash<QString, bool OptionalFeatures::*> members = {
        {"CheckBox1", &OptionalFeatures::scramblerActivation},
        {"CheckBox2", &OptionalFeatures::scramblerBackup},
        {"CheckBox3", &OptionalFeatures::voxFunction},
        {"CheckBox4", &OptionalFeatures::cancelOperation},
        {"CheckBox5", &OptionalFeatures::voxProceedTone},
        {"CheckBox6", &OptionalFeatures::voxInhibitOnReceive},
        {"CheckBox7", &OptionalFeatures::beep},
        {"CheckBox8", &OptionalFeatures::batterySave}};
    return members.contains(name) ? &(f.*members.value(name)) : nullptr;
}

QString *dtmfText(DtmfSettings &d, const QString &name)
{
    // Edit1 and Edit2 also appear in the features hash; the place prefix decides which struct is
    // searched.
    const QHash<QString, QString DtmfSettings::*> members = {
        {"cb1", &DtmfSettings::dtmfSpeed},       {"cb2", &DtmfSettings::firstDigitTime},
        {"cb3", &DtmfSettings::firstDigitDelay}, {"cb4", &DtmfSettings::starHashTime},
        {"cb5", &DtmfSettings::dKeyAssignment},  {"cb6", &DtmfSettings::groupCode},
        {"cb7", &DtmfSettings::autoResetTimer},  {"cb8", &DtmfSettings::callAlert},
        {"cb9", &DtmfSettings::transpond},       {"Cb10", &DtmfSettings::stunType},
        {"Edit1", &DtmfSettings::idCode},        {"Edit2", &DtmfSettings::stunCode}};
    return members.contains(name) ? &(d.*members.value(name)) : nullptr;
}

bool *dtmfCheck(DtmfSettings &d, const QString &name)
{
    // Cb10Enabled names no control: it is the enabled state of Cb10, read and written like a check
    // box.
    const QHash<QString, bool DtmfSettings::*> members = {{"CheckB1", &DtmfSettings::sideTone},
                                                          {"CheckB2", &DtmfSettings::clearToTranspond},
                                                          {"Cb10Enabled", &DtmfSettings::stunTypeEnabled}};
    return members.contains(name) ? &(d.*members.value(name)) : nullptr;
}

// For a known place exactly one target is set: col and row for a channel cell, otherwise text or
// check.
struct Place
{
    // Points into the EditorState given to placeOf.
    QString *text = nullptr;
    bool *check = nullptr;
    // -1 marks "not a channel cell"; textAt and setTextAt test col alone.
    int col = -1, row = -1;
};

Place placeOf(EditorState &s, const QString &place, Language language)
{
    // Splits on single spaces without counting the parts, so a place must have exactly the shape
    // documented above.
    const QStringList parts = place.split(QLatin1Char(' '));
    Place p;
    if (parts.at(0) == "sg1") {
        // The place lists row before column, while the channel table's cell and setCell take
        // column first.
        p.row = parts.at(1).toInt();
        p.col = parts.at(2).toInt();
    } else if (parts.at(0) == "sg2") {
        // Autodial memories live in row 1 of autodialGrid, indexed by memory number: "sg2 3" is
        // autodialGrid[1][3].
        p.text = &s.dtmf.autodialGrid[1][parts.at(1).toInt()];
    } else if (parts.at(0) == "f") {
        p.text = featureText(s.features(language), parts.at(1));
        p.check = featureCheck(s.features(language), parts.at(1));
    } else {
        p.text = dtmfText(s.dtmf, parts.at(1));
        p.check = dtmfCheck(s.dtmf, parts.at(1));
    }
    // An unknown name aborts the run with the place in the message, instead of dereferencing a
    // null target later.
    if (!p.text && !p.check && p.col < 0)
        qFatal("unknown editor place %s", qPrintable(place));
    return p;
}

QString textAt(EditorState &s, const QString &place, Language language)
{
    const Place p = placeOf(s, place, language);
    if (p.col >= 0)
        return s.channels.cell(p.col, p.row);
    // A check reads as "1" or "0", the form the tables and setTextAt use.
    return p.text ? *p.text : QString::number(*p.check ? 1 : 0);
}

void setTextAt(EditorState &s, const QString &place, const QString &text, Language language)
{
    const Place p = placeOf(s, place, language);
    if (p.col >= 0)
        s.channels.setCell(p.col, p.row, text);
    else if (p.text)
        *p.text = text;
    else
        *p.check = text == "1";
}

/** Applies "place=text|place=text" settings. */
void applySettings(EditorState &s, const QString &settings, Language language)
{
    // SkipEmptyParts makes an empty settings string do nothing; section 0 is the text before the
    // first '=', and section 1 with no end is everything after it, so "sg1 1 2=" sets an empty
    // text and "sg1 1 2= " a single space.
    for (const QString &setting : settings.split(QLatin1Char('|'), Qt::SkipEmptyParts))
        setTextAt(s, setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1), language);
}

/** Editors as a fresh program in the language holds them (the DTMF texts follow the language). */
EditorState freshEditors(Language language)
{
    EditorState s;
    // A default-constructed EditorState is used as it is for Chinese; only English needs the DTMF
    // defaults restored in its own words.
    if (language == Language::English)
        restoreDtmfDefaults(s.dtmf, language);
    return s;
}

/** Fills channel row 1 with the new-channel defaults of the language and a frequency. */
void addChannel(EditorState &s, int row, Language language)
{
    // Columns 1 and 2, receive and transmit frequency by the validation rows below, get the same
    // value; callers pass row 1.
    s.channels.setCell(1, row, "145.50000");
    s.channels.setCell(2, row, "145.50000");
    // Columns 3 to 9 take the language's new-channel default words, so encodeRules and validation
    // start from a channel that gives no failure.
    for (int col = 3; col <= 9; ++col)
        s.channels.setCell(col, row, vocab::newChannelDefault(col, language));
}

/** "0x130:28|0x17e:0580" as bytes stored at those addresses. */
void applyPatches(ReadImage &image, const QString &patches)
{
    // The address is read as base 16 and the data with fromHex: "17e:0580" stores 0x05 at 0x17E
    // and 0x80 at 0x17F; an address that fails to parse becomes 0.
    for (const QString &patch : patches.split(QLatin1Char('|'), Qt::SkipEmptyParts))
        image.store(patch.section(QLatin1Char(':'), 0, 0).toInt(nullptr, 16),
                    QByteArray::fromHex(patch.section(QLatin1Char(':'), 1).toLatin1()));
}

/** One decoded text of a fixture, in both languages. */
struct DecodedText
{
    // UTF-8 literals, turned into QString when the rows are added.
    const char *place, *chinese, *english;
};

// N is deduced from the array, so a whole fixture table is passed without a count.
template <size_t N>
void addDecodedTexts(const char *fixture, const DecodedText (&rows)[N])
{
    for (const DecodedText &row : rows) {
        // Two rows per entry, one per language, named by fixture, language and place; the values
        // follow the column order fixture, language, place, text of decodedTexts_data.
        QTest::addRow("%s zh %s", fixture, row.place)
            << fixture << Language::Chinese << row.place << QString::fromUtf8(row.chinese);
        QTest::addRow("%s en %s", fixture, row.place)
            << fixture << Language::English << row.place << QString::fromUtf8(row.english);
    }
}

WriteImage prefilledWriteImage()
{
    // Every byte starts as 0x5A, so any byte the encoder does not write still reads 0x5A
    // afterwards, as the "leaves the byte" rows of encodeRules expect.
    return WriteImage::fromByteArray(QByteArray(WriteImage::Size, '\x5a'));
}

} // namespace

class TestTransfer : public QObject
{
    Q_OBJECT
private slots:
    void canonicalImageSurvives_data();
    void canonicalImageSurvives();
    void decodedTexts_data();
    void decodedTexts();
    void noncanonicalEncode_data();
    void noncanonicalEncode();
    void decodeRules_data();
    void decodeRules();
    void encodeRules_data();
    void encodeRules();
    void validation_data();
    void validation();
    void validationOfAGoodState_data();
    void validationOfAGoodState();
    void failureDescriptions_data();
    void failureDescriptions();
};

void TestTransfer::canonicalImageSurvives_data()
{
    QTest::addColumn<Language>("language");
    QTest::newRow("Chinese") << Language::Chinese;
    QTest::newRow("English") << Language::English;
}

// The canonical dump, decoded and encoded again with model code 1, must give no failures and
// exactly the write image derived from the same dump; the read image is passed back to encodeImage
// too.
void TestTransfer::canonicalImageSurvives()
{
    QFETCH(Language, language);
    const QByteArray dump = loadDump("canonical.hex");
    const ReadImage read = ReadImage::fromByteArray(dump);
    EditorState editors = freshEditors(language);
    decodeImage(read, editors, language);
    WriteImage written = prefilledWriteImage();
    QCOMPARE(encodeImage(editors, read, 1, written, language), QList<TransferFailure>());
    // differences lists every mismatching byte and becomes the failure message.
    const QString differences = writeImageDifferences(written, writeImageFromDump(dump));
    QVERIFY2(differences.isEmpty(), qPrintable(differences));
}

void TestTransfer::decodedTexts_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("text");
    // Expected editor texts after decoding canonical.hex; numbers and codes read the same in both
    // languages and only the words differ, and an empty text means the place stays blank.
    const DecodedText canonical[] = {
        {"sg1 1 1", "136.12500", "136.12500"},
        {"sg1 1 3", "67.0", "67.0"},
        {"sg1 1 5", "高", "High"},
        {"sg1 1 6", "宽带", "Wide"},
        {"sg1 1 7", "有", "Yes"},
        {"sg1 1 8", "无", "None"},
        {"sg1 1 9", "开", "On"},
        {"sg1 2 2", "", ""},
        {"sg1 2 3", "D023N", "D023N"},
        {"sg1 2 4", "无", "None"},
        {"sg1 2 5", "低", "Low"},
        {"sg1 2 6", "窄带", "Narrow"},
        {"sg1 2 7", "无", "No"},
        {"sg1 2 8", "DTMF", "DTMF"},
        {"sg1 2 9", "关", "Off"},
        {"sg1 3 2", "145.61250", "145.61250"},
        {"sg1 3 3", "D754I", "D754I"},
        {"sg1 5 1", "", ""},
        {"sg1 5 7", "", ""},
        {"sg1 16 7", "有", "Yes"},
        {"d cb1", "10", "10"},
        {"d cb2", "1000", "1000"},
        {"d cb3", "150", "150"},
        {"d cb4", "100", "100"},
        {"d cb5", "D码", "D Code"},
        {"d CheckB1", "0", "0"},
        {"d cb6", "A", "A"},
        {"d cb7", "10", "10"},
        {"d cb8", "连续", "Continuous"},
        {"d cb9", "ID码", "ID Code"},
        {"d CheckB2", "1", "1"},
        {"d Edit1", "1234567890", "1234567890"},
        {"d Edit2", "123*#", "123*#"},
        {"d Cb10", "TX/RX Inhibit", "TX/RX Inhibit"},
        {"f C10", "监听", "Monitor"},
        {"f C11", "暂时删除", "Temporary Delete"},
        {"f CheckBox1", "1", "1"},
        {"f CheckBox2", "0", "0"},
        {"f c5", "英文", "English"},
        {"f c1", "600", "600"},
        {"f c2", "3", "3"},
        {"f c9", "两者", "BOTH"},
        {"f c3", "9", "9"},
        {"f CheckBox7", "0", "0"},
        {"f c6", "10", "10"},
        {"f c7", "3", "3"},
        {"f c4", "高", "High"},
        {"f Edit1", "0123456789ABCD*#", "0123456789ABCD*#"},
        {"f Edit2", "12345", "12345"},
        {"f Edit3", "信道 Ch 1", "信道 Ch 1"},
        {"sg2 1", "1234567890ABCD*#", "1234567890ABCD*#"},
        {"sg2 2", "123", "123"},
        {"sg2 3", "", ""},
        {"sg2 8", "#0", "#0"},
    };
    addDecodedTexts("canonical.hex", canonical);

    // Odd bytes and values outside the tables, decoded into fresh editors.
    const DecodedText noncanonical[] = {
        {"sg1 1 1", "136.125010", "136.125010"}, // low nibble 10 written as two digits
        {"sg1 1 2", "", ""},                     // bit 4 of byte 14 wins over the TX code
        {"sg1 1 3", "", ""},                     // 0x4813 has no text: the cell stays as it was
        {"sg1 1 4", "206.7", "206.7"},           // 0x0813 reads as a QT tone
        {"sg1 1 5", "高", "High"},
        {"sg1 1 6", "窄带", "Narrow"},
        {"sg1 1 8", "DTMF", "DTMF"},
        {"sg1 1 9", "关", "Off"},
        {"sg1 2 1", "", ""}, // top nibble 10: no text
        {"sg1 2 2", "446.00625", "446.00625"},
        {"sg1 2 7", "", ""}, // no RX: no scan setting although the bit is set
        {"sg1 3 2", "", ""}, // empty channel: the rest of the record is not looked at
        {"sg1 3 8", "", ""},
        {"sg1 4 2", "", ""},
        {"sg1 4 5", "低", "Low"},
        {"sg1 4 6", "宽带", "Wide"},
        {"sg1 4 7", "有", "Yes"},
        {"sg1 9 7", "", ""},
        {"d cb1", "6", "6"}, // 07: no entry, left at the default
        {"d cb2", "500", "500"},
        {"d cb3", "2550", "2550"},
        {"d cb5", "32", "32"},
        {"d CheckB1", "1", "1"}, // any non-zero byte checks
        {"d cb6", "关", "Off"},  // 'E' is no group code
        {"d cb7", "99", "99"},
        {"d cb8", "常规", "Normal"},
        {"d Edit1", "12", "12"}, // the ID code ends before its first 0xFF
        {"d Edit2", "12", "12"},
        {"d Cb10", "TX Inhibit", "TX Inhibit"}, // 07: left as it was
        {"f C10", "无", "None"},                // key code 01 reads as none
        {"f C11", "无", "None"},                // key code 0C reads as none
        {"f CheckBox1", "0", "0"},              // 02: left as it was
        {"f CheckBox2", "1", "1"},
        {"f CheckBox4", "0", "0"}, // ff: left as it was
        {"f c5", "关", "Off"},
        {"f c1", "0", "0"},
        {"f c2", "11", "11"},
        {"f c9", "发射开始", "BOT"},
        {"f c3", "12", "12"},
        {"f c6", "关", "Off"},
        {"f c7", "0.5", "0.5"},
        {"f c4", "常规", "Normal"},
        {"f Edit1", "12", "12"},
        {"f Edit2", "", ""},
        {"f Edit3", "Hi", "Hi"},
        {"f Edit4", " ", " "},
        {"sg2 1", "12", "12"}, // a space ends a memory
        {"sg2 2", "", ""},
        {"sg2 3", "*#", "*#"},
    };
    addDecodedTexts("noncanonical.hex", noncanonical);
}

// Each row decodes the whole fixture into fresh editors and checks just one place.
void TestTransfer::decodedTexts()
{
    QFETCH(QString, fixture);
    QFETCH(Language, language);
    QFETCH(QString, place);
    QFETCH(QString, text);
    EditorState editors = freshEditors(language);
    decodeImage(readImageFromDump(fixture), editors, language);
    QCOMPARE(textAt(editors, place, language), text);
}

void TestTransfer::noncanonicalEncode_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("patches"); // how the written image differs from the Chinese one
    // In Chinese the written image must match noncanonical-written.hex exactly; in English only
    // the byte at 0x320 differs, set to 0x20, a space.
    QTest::newRow("Chinese") << Language::Chinese << "";
    QTest::newRow("English writes the blank message line") << Language::English << "320:20";
}

void TestTransfer::noncanonicalEncode()
{
    QFETCH(Language, language);
    QFETCH(QString, patches);
    const ReadImage read = readImageFromDump("noncanonical.hex");
    EditorState editors = freshEditors(language);
    decodeImage(read, editors, language);
    WriteImage written = prefilledWriteImage();
    // Model code 2 here, while canonicalImageSurvives uses 1.
    QCOMPARE(encodeImage(editors, read, 2, written, language), QList<TransferFailure>());

    // The expected image is held as a ReadImage so applyPatches can store into it, then goes
    // through the same dump conversion as the image it is compared with.
    ReadImage expected = readImageFromDump("noncanonical-written.hex");
    applyPatches(expected, patches);
    const QString differences = writeImageDifferences(written, writeImageFromDump(expected.toByteArray()));
    QVERIFY2(differences.isEmpty(), qPrintable(differences));
}

void TestTransfer::decodeRules_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("before");  // editor settings before the decode
    QTest::addColumn<QString>("patches"); // bytes over an all-0xFF image
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("text");
    // Decoding starts from editors set by "before" over an all-0xFF image, so each row shows what
    // one set of bytes does to one place.
    const auto zh = Language::Chinese, en = Language::English;
    // Channel 1 values that decoding an empty channel must clear.
    const QString filledRow = "sg1 1 1=145.50000|sg1 1 2=145.50000|sg1 1 3=67.0|sg1 1 7=有|sg1 1 9=开";
    // A channel record at 0x010; the tone rows below overwrite its bytes at 0x018.
    const QString channel1 = "010:0025611300256113ffffffff003fa100";
    // With no channel bytes, channel 1's record stays all 0xFF, that is empty; 17e:01 sets only
    // its scan bit, which the decode must ignore.
    QTest::newRow("empty channel clears RX") << zh << filledRow << "17e:01"
                                             << "sg1 1 1"
                                             << "";
    QTest::newRow("empty channel clears PTT ID") << zh << filledRow << "17e:01"
                                                 << "sg1 1 9"
                                                 << "";
    QTest::newRow("empty channel: scan empty despite its bit") << zh << filledRow << "17e:01"
                                                               << "sg1 1 7"
                                                               << "";
    // Differs from channel1 only at 0x01E, 0xb1 instead of 0xa1, which is the bit 0x10.
    QTest::newRow("TX code with bit 4 set") << zh << ""
                                            << "010:0025611300256113ffffffff003fb100"
                                            << "sg1 1 2"
                                            << "";
    // Bytes 13 48 at 0x018 form the 0x4813 the row names, low byte first.
    QTest::newRow("0x4813 leaves column 3") << en << "sg1 1 3=D023N" << channel1 + "|018:1348"
                                            << "sg1 1 3"
                                            << "D023N";
    QTest::newRow("0x0813 is QT 206.7") << en << "sg1 1 3=D023N" << channel1 + "|018:1308"
                                        << "sg1 1 3"
                                        << "206.7";
    // Channel 9's record is at 0x090, eight 16-byte records after channel 1, and its scan bit is
    // bit 0 of 0x17F.
    QTest::newRow("scan bit of channel 9") << en << ""
                                           << "090:0025611300256113ffffffff003fa100|17f:01"
                                           << "sg1 9 7"
                                           << "Yes";
    QTest::newRow("key code 01 zh") << zh << "f C10=扫描"
                                    << "11d:01"
                                    << "f C10"
                                    << "无";
    QTest::newRow("key code 01 en") << en << "f C10=Scan"
                                    << "11d:01"
                                    << "f C10"
                                    << "None";
    // Stun type 0xFF and 0x01 both read TX/RX Inhibit, and only 0x00 reads TX Inhibit.
    QTest::newRow("stun type ff") << en << ""
                                  << "1fa:ff"
                                  << "d Cb10"
                                  << "TX/RX Inhibit";
    QTest::newRow("stun type 00") << en << ""
                                  << "1fa:00"
                                  << "d Cb10"
                                  << "TX Inhibit";
    QTest::newRow("stun type 01") << zh << ""
                                  << "1fa:01"
                                  << "d Cb10"
                                  << "TX/RX Inhibit";
    // 0x28 is 40, which reads as 600.
    QTest::newRow("c1 40 is 600") << zh << ""
                                  << "130:28"
                                  << "f c1"
                                  << "600";
    // 0x0f is 15, which reads as 150; cb3 is stored as its value over ten, which is why validation
    // rejects 155.
    QTest::newRow("cb3 15 is 150") << en << ""
                                   << "112:0f"
                                   << "d cb3"
                                   << "150";
    QTest::newRow("cb5 0 zh") << zh << "d cb5=3"
                              << "114:00"
                              << "d cb5"
                              << "D码";
    QTest::newRow("cb8 2 is off") << zh << ""
                                  << "118:02"
                                  << "d cb8"
                                  << "关";
    QTest::newRow("c5 1 en is Chinese") << en << ""
                                        << "12f:01"
                                        << "f c5"
                                        << "Chinese";
    QTest::newRow("c5 2 en is English") << en << ""
                                        << "12f:02"
                                        << "f c5"
                                        << "English";
    QTest::newRow("c5 1 zh") << zh << ""
                             << "12f:01"
                             << "f c5"
                             << "中文";
    // No patches: the ID code bytes stay 0xFF, and the ID code ends before its first 0xFF, so its
    // text is empty.
    QTest::newRow("ID code of 0xFF is empty") << zh << ""
                                              << ""
                                              << "d Edit1"
                                              << "";
    // Memory 8 starts at 0x270, that is 0x200 plus seven 16-byte memories; a memory filling all 16
    // bytes has no end mark and still decodes whole.
    QTest::newRow("16-digit autodial") << zh << ""
                                       << "270:31323334353637383930414243442a23"
                                       << "sg2 8"
                                       << "1234567890ABCD*#";
    // Both places are filled, and only the bytes at 0x1F0 may reach the stun code.
    QTest::newRow("stun code from 0x1F0, not 0x1E0") << zh << ""
                                                     << "1e0:39393939|1f0:41424344"
                                                     << "d Edit2"
                                                     << "ABCD";
}

void TestTransfer::decodeRules()
{
    QFETCH(Language, language);
    QFETCH(QString, before);
    QFETCH(QString, patches);
    QFETCH(QString, place);
    QFETCH(QString, text);
    EditorState editors = freshEditors(language);
    applySettings(editors, before, language);
    // All 0xFF, so every channel is empty and every field is at its 0xFF value unless a patch
    // changes it.
    ReadImage image = ReadImage::fromByteArray(QByteArray(ReadImage::Size, '\xff'));
    applyPatches(image, patches);
    decodeImage(image, editors, language);
    QCOMPARE(textAt(editors, place, language), text);
}

void TestTransfer::encodeRules_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("settings"); // over fresh editors with channel 1 at its new-channel defaults
    QTest::addColumn<int>("modelCode");
    QTest::addColumn<int>("address");
    QTest::addColumn<QByteArray>("bytes");
    const auto zh = Language::Chinese, en = Language::English;
    // Channel 1's record starts at 0x010, so its fields appear as 0x014 and 0x018 to 0x01E; the
    // scan bits sit at 0x17E and 0x17F.
    auto hex = [](const char *text) { return QByteArray::fromHex(text); };
    QTest::newRow("high wide PTT ID on with TX") << zh << "sg1 1 9=开" << 0 << 0x01D << hex("3fa1");
    QTest::newRow("low narrow PTT ID off without TX")
        << en << "sg1 1 5=Low|sg1 1 6=Narrow|sg1 1 2=" << 0 << 0x014 << hex("ffffffffffffffff000fb0");
    QTest::newRow("blank TX of one space") << en << "sg1 1 2= " << 0 << 0x014 << hex("ffffffff");
    QTest::newRow("any PTT ID text but off is on") << en << "sg1 1 9=开" << 0 << 0x01E << hex("a1");
    // Words are matched only in the current language: "High" is unknown in Chinese and falls back
    // to low, giving 0x1f where the default high power gives 0x3f.
    QTest::newRow("English High in Chinese mode is low") << zh << "sg1 1 5=High" << 0 << 0x01D << hex("1f");
    QTest::newRow("DTMF signalling") << en << "sg1 1 8=DTMF" << 0 << 0x01C << hex("02");
    QTest::newRow("None word of the other language")
        << zh << "sg1 1 3=None|sg1 1 4=D023I" << 0 << 0x018 << hex("ffff13a8");
    // A single blank RX writes the whole 16-byte record as 0xFF, the empty-channel form decoding
    // recognises.
    QTest::newRow("blank RX: empty record") << zh << "sg1 1 1= " << 0 << 0x010 << QByteArray(16, '\xff');
    QTest::newRow("scan mask 05/80")
        << zh << "sg1 3 1=145.0|sg1 3 7=有|sg1 16 1=145.0|sg1 16 7=有|sg1 2 1=145.0|sg1 2 7=无" << 0 << 0x17E
        << hex("0580");
    // The scan word of the other language counts as no scan, so with every other channel empty the
    // byte is 0x00.
    QTest::newRow("scan word of the other language") << zh << "sg1 1 7=Yes" << 0 << 0x17E << hex("00");
    QTest::newRow("c1 600 is 40") << zh << "f c1=600" << 0 << 0x130 << hex("28");
    // 600 stores 40 (0x28) and 50 stores 3, the remainder dropped.
    QTest::newRow("c1 remainder dropped") << zh << "f c1=50" << 0 << 0x130 << hex("03");
    QTest::newRow("cb3 150 is 15") << en << "d cb3=150" << 0 << 0x112 << hex("0f");
    QTest::newRow("None key is ff zh") << zh << "f C10=无" << 0 << 0x11D << hex("ff");
    QTest::newRow("None key is ff en") << en << "f C11=None" << 0 << 0x11E << hex("ff");
    // An unknown key word falls back to 0xFF, the same as None; c5 and cb8 instead leave their
    // byte at the 0x5A prefill.
    QTest::newRow("unknown key text is ff") << en << "f C10=扫描" << 0 << 0x11D << hex("ff");
    QTest::newRow("c5 English in English") << en << "f c5=English" << 0 << 0x12F << hex("02");
    QTest::newRow("unknown c5 text leaves the byte") << en << "f c5=英文" << 0 << 0x12F << hex("5a");
    QTest::newRow("unknown cb8 text leaves the byte") << en << "d cb8=常规" << 0 << 0x118 << hex("5a");
    QTest::newRow("cb8 Off") << en << "d cb8=Off" << 0 << 0x118 << hex("02");
    QTest::newRow("D code word is 0") << zh << "d cb5=D码" << 0 << 0x114 << hex("00");
    QTest::newRow("group code #") << zh << "d cb6=#" << 0 << 0x116 << hex("23");
    QTest::newRow("checks") << zh << "d CheckB1=0|d CheckB2=1|f CheckBox7=0|f CheckBox8=1" << 0 << 0x135
                            << hex("01");
    // With Cb10 disabled the byte is 0xFF whatever Cb10 says.
    QTest::newRow("stun type with Cb10 disabled") << en << "d Cb10=TX Inhibit" << 0 << 0x1FA << hex("ff");
    QTest::newRow("stun type TX Inhibit enabled")
        << en << "d Cb10Enabled=1|d Cb10=TX Inhibit" << 0 << 0x1FA << hex("00");
    QTest::newRow("stun type TX/RX Inhibit enabled")
        << zh << "d Cb10Enabled=1|d Cb10=TX/RX Inhibit" << 0 << 0x1FA << hex("01");
    // 17 bytes from 0x1EF: the byte before the field stays 0xFF, and the code is followed by 0xFF
    // up to 0x1FF.
    QTest::newRow("stun code and the area around it")
        << zh << "d Edit2=A*#" << 0 << 0x1EF << hex("ff412a23ffffffffffffffffffffffffff");
    QTest::newRow("blank stun code") << zh << "d Edit2= " << 0 << 0x1F0 << QByteArray(10, '\xff');
    // Autodial memories are 16 bytes from 0x200, and shorter ones are padded with 0x20 rather than
    // 0xFF.
    QTest::newRow("autodial padding")
        << zh << "sg2 1=123" << 0 << 0x200 << hex("31323320202020202020202020202020");
    QTest::newRow("16-digit autodial")
        << zh << "sg2 2=1234567890ABCD*#" << 0 << 0x210 << QByteArray("1234567890ABCD*#");
    QTest::newRow("blank autodial") << zh << "sg2 3= " << 0 << 0x220 << QByteArray(16, '\xff');
    // A blank message line is 32 bytes of 0xFF in Chinese, but in English a space followed by
    // 0xFF.
    QTest::newRow("blank message line zh") << zh << "f Edit3= " << 0 << 0x300 << QByteArray(32, '\xff');
    QTest::newRow("blank message line en") << en << "f Edit3= " << 0 << 0x300 << hex("20ff");
    // With model code 0 the 8 bytes at 0x1B8 keep the 0x5A prefill; codes 1 and 2 write different
    // blocks there.
    QTest::newRow("model code 0 leaves the block") << zh << "" << 0 << 0x1B8 << QByteArray(8, '\x5a');
    QTest::newRow("model code 1") << zh << "" << 1 << 0x1B8 << hex("503332303733f8ff");
    QTest::newRow("model code 2") << en << "" << 2 << 0x1B8 << hex("503232303701f8ff");
    QTest::newRow("unused head") << zh << "" << 0 << 0x000 << QByteArray(16, '\xff');
    QTest::newRow("settings fixed bytes") << zh << "" << 0 << 0x11B << hex("ffff");
}

void TestTransfer::encodeRules()
{
    QFETCH(Language, language);
    QFETCH(QString, settings);
    QFETCH(int, modelCode);
    QFETCH(int, address);
    QFETCH(QByteArray, bytes);
    EditorState editors = freshEditors(language);
    addChannel(editors, 1, language);
    applySettings(editors, settings, language);
    WriteImage written = prefilledWriteImage();
    // A default ReadImage is passed, so these rows check only what comes from the editors and the
    // model code.
    QCOMPARE(encodeImage(editors, ReadImage(), modelCode, written, language), QList<TransferFailure>());
    // writePosition maps an image address to a write-image position and is dereferenced without a
    // check, so every address in the table must be one it maps.
    QCOMPARE(written.bytes(*writePosition(address), int(bytes.size())).toHex(' '), bytes.toHex(' '));
    // Positions from UnsentFirst to UnsentLast must read 0xFF after every encode, even over the
    // 0x5A prefill.
    for (int position = layout::UnsentFirst; position <= layout::UnsentLast; ++position)
        QCOMPARE(written.byteAtPosition(position), quint8(0xFF));
}

void TestTransfer::validation_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("settings");
    QTest::addColumn<int>("editor");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text");
    QTest::addColumn<ConversionError>("error");
    const auto zh = Language::Chinese, en = Language::English;
    // Editors are held in int columns and cast back in validation.
    const int table = int(TransferFailure::Editor::ChannelTable);
    const int features = int(TransferFailure::Editor::OptionalFeatures);
    const int dtmf = int(TransferFailure::Editor::Dtmf);
    // Channel cells are located by row and column with an empty control name; dialog controls by
    // name with row and column 0, and autodial memories by memory number as row, column 1 and
    // control "sg2".
    QTest::newRow("D089N") << zh << "sg1 2 1=145.0|sg1 2 3=D089N" << table << 2 << 3 << ""
                           << "D089N" << ConversionError::NotOctal;
    QTest::newRow("RX of a single point") << en << "sg1 16 1=." << table << 16 << 1 << ""
                                          << "." << ConversionError::NotANumber;
    QTest::newRow("TX of letters") << en << "sg1 1 2=abc" << table << 1 << 2 << ""
                                   << "abc" << ConversionError::NotANumber;
    // 145.000001 MHz is 145000001 Hz, which is not a whole number of 10 Hz steps.
    QTest::newRow("RX finer than 10 Hz") << zh << "sg1 3 1=145.000001" << table << 3 << 1 << ""
                                         << "145.000001" << ConversionError::NotWholeNumber;
    QTest::newRow("TX of 1000 MHz") << en << "sg1 1 2=1000.00000" << table << 1 << 2 << ""
                                    << "1000.00000" << ConversionError::OutOfRange;
    QTest::newRow("RX negative") << zh << "sg1 5 1=-145.5" << table << 5 << 1 << ""
                                 << "-145.5" << ConversionError::OutOfRange;
    // The exponent form parses as a number, so the error is its range, not its form.
    QTest::newRow("RX with an exponent") << en << "sg1 2 1=1e20" << table << 2 << 1 << ""
                                         << "1e20" << ConversionError::OutOfRange;
    // Tones take one decimal, so 67.05 is not a whole number of tenths.
    QTest::newRow("QT tone with two decimals") << zh << "sg1 1 4=67.05" << table << 1 << 4 << ""
                                               << "67.05" << ConversionError::NotWholeNumber;
    QTest::newRow("c1 abc") << zh << "f c1=abc" << features << 0 << 0 << "c1"
                            << "abc" << ConversionError::NotANumber;
    QTest::newRow("c2 Chinese word in English") << en << "f c2=关" << features << 0 << 0 << "c2"
                                                << "关" << ConversionError::NotANumber;
    QTest::newRow("c3 beyond a byte") << zh << "f c3=300" << features << 0 << 0 << "c3"
                                      << "300" << ConversionError::OutOfRange;
    QTest::newRow("cb3 not a multiple of 10") << zh << "d cb3=155" << dtmf << 0 << 0 << "cb3"
                                              << "155" << ConversionError::NotWholeNumber;
    QTest::newRow("cb7 negative") << en << "d cb7=-1" << dtmf << 0 << 0 << "cb7"
                                  << "-1" << ConversionError::OutOfRange;
    QTest::newRow("ID code too long") << zh << "d Edit1=12345678901" << dtmf << 0 << 0 << "Edit1"
                                      << "12345678901" << ConversionError::TooLong;
    QTest::newRow("stun code of 9") << zh << "d Edit2=123456789" << dtmf << 0 << 0 << "Edit2"
                                    << "123456789" << ConversionError::TooLong;
    // Seventeen characters are one more than the 16 bytes of a memory.
    QTest::newRow("autodial of 17") << en << "sg2 4=12345678901234567" << dtmf << 4 << 1 << "sg2"
                                    << "12345678901234567" << ConversionError::TooLong;
    QTest::newRow("message of 17 Chinese characters")
        << zh << "f Edit4=一二三四五六七八九十一二三四五六七" << features << 0 << 0 << "Edit4"
        << "一二三四五六七八九十一二三四五六七" << ConversionError::TooLong;
}

void TestTransfer::validation()
{
    QFETCH(Language, language);
    QFETCH(QString, settings);
    QFETCH(int, editor);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, control);
    QFETCH(QString, text);
    QFETCH(ConversionError, error);
    EditorState editors = freshEditors(language);
    addChannel(editors, 1, language);
    applySettings(editors, settings, language);
    // Exactly one failure is expected, so each row must make exactly one value bad over otherwise
    // valid editors.
    const TransferFailure expected{TransferFailure::Editor(editor), row, column, control, text, error};
    QCOMPARE(validateForWrite(editors, language), QList<TransferFailure>{expected});
}

void TestTransfer::validationOfAGoodState_data()
{
    QTest::addColumn<Language>("language");
    QTest::newRow("Chinese") << Language::Chinese;
    QTest::newRow("English") << Language::English;
}

void TestTransfer::validationOfAGoodState()
{
    QFETCH(Language, language);
    EditorState editors = freshEditors(language);
    // Fresh editors and decoded canonical editors must both pass without failures.
    QCOMPARE(validateForWrite(editors, language), QList<TransferFailure>());
    decodeImage(readImageFromDump("canonical.hex"), editors, language);
    QCOMPARE(validateForWrite(editors, language), QList<TransferFailure>());

    // Several failures are all reported, in image order.
    applySettings(editors, "sg1 3 3=D089N|d cb3=155|f c1=abc", language);
    const QList<TransferFailure> failures = validateForWrite(editors, language);
    QCOMPARE(failures.size(), 3);
    QCOMPARE(failures.at(0).text, QStringLiteral("D089N"));
    QCOMPARE(failures.at(1).control, QStringLiteral("cb3"));
    QCOMPARE(failures.at(2).control, QStringLiteral("c1"));
}

void TestTransfer::failureDescriptions_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<int>("editor");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("description");
    const int table = int(TransferFailure::Editor::ChannelTable);
    const int dtmf = int(TransferFailure::Editor::Dtmf);
    // A description names the editor, the row and the caption of the column or control, then
    // quotes the text and explains the error; the Chinese form uses full-width punctuation.
    QTest::newRow("channel en") << Language::English << table << 2 << 3 << ""
                                << "Channel 2, QT/DQT Dec: \"D089N\" is not a DQT code (digits 0 to 7)";
    QTest::newRow("channel zh") << Language::Chinese << table << 2 << 3 << ""
                                << "信道 2，QT/DQT 解码：“D089N”不是有效的DQT码（数字0-7）";
    QTest::newRow("autodial en") << Language::English << dtmf << 4 << 1 << "sg2"
                                 << "DTMF, Autodial Memory 4: \"D089N\" is not a DQT code (digits 0 to 7)";
    // Dialog controls are named by the captions the user sees, not by their designer names.
    const int features = int(TransferFailure::Editor::OptionalFeatures);
    QTest::newRow("features list en") << Language::English << features << 0 << 0 << "c1"
                                      << "Optional Features, Time Out Timer[TOT][s]: \"D089N\" is not a DQT "
                                         "code (digits 0 to 7)";
    QTest::newRow("embedded message zh") << Language::Chinese << features << 0 << 0 << "Edit3"
                                         << "可选功能，嵌入信息 1：“D089N”不是有效的DQT码（数字0-7）";
    QTest::newRow("dtmf edit en") << Language::English << dtmf << 0 << 0 << "Edit1"
                                  << "DTMF, ID Code: \"D089N\" is not a DQT code (digits 0 to 7)";
}

void TestTransfer::failureDescriptions()
{
    QFETCH(Language, language);
    QFETCH(int, editor);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, control);
    QFETCH(QString, description);
    // Every row uses the same text and error, so only the location and the language change the
    // description.
    const TransferFailure failure{TransferFailure::Editor(editor), row, column, control, "D089N",
                                  ConversionError::NotOctal};
    QCOMPARE(describeFailure(failure, language), description);
}

KORVEL_TEST_MAIN(TestTransfer)
#include "tst_transfer.moc"
