#include "testenv.h"

#include "editors/vocabulary.h"
#include "image/codecs.h"

#include <QRandomGenerator>

using namespace korvel;

// Both enums must be registered as metatypes so that QTest::addColumn and QFETCH accept them as
// column types.
Q_DECLARE_METATYPE(korvel::ConversionError)
Q_DECLARE_METATYPE(korvel::Language)

class TestCodecs : public QObject
{
    Q_OBJECT
private slots:
    void frequencyCodeToText_data();
    void frequencyCodeToText();
    void frequencyTextToCode_data();
    void frequencyTextToCode();
    void frequencyFailures_data();
    void frequencyFailures();
    void everyBcdFrequencySurvives();

    void toneCodeToText_data();
    void toneCodeToText();
    void toneTextToCode_data();
    void toneTextToCode();
    void toneFailures_data();
    void toneFailures();
    void everyToneListEntryRoundTrips_data();
    void everyToneListEntryRoundTrips();

    void octalDigits_data();
    void octalDigits();
};

void TestCodecs::frequencyCodeToText_data()
{
    // Each code is eight BCD nibbles read as MHz with five fraction digits, so 0x13612500 becomes
    // 136.12500.
    QTest::addColumn<quint32>("code");
    QTest::addColumn<QString>("text");
    // clang-format off
    QTest::newRow("136.125") << 0x13612500u << "136.12500";
    QTest::newRow("446.00625") << 0x44600625u << "446.00625";
    QTest::newRow("leading zero dropped") << 0x04460062u << "44.60062";
    QTest::newRow("integer part 0") << 0x00012500u << "0.12500";
    // A nibble above 9 in a lower digit is not rejected: its value is written out in decimal, so
    // nibble A makes the last digit "10" and the text one digit longer.
    QTest::newRow("low nibble 10 as two digits") << 0x1361250Au << "136.125010";
    QTest::newRow("low nibble 15 in the middle") << 0x136F2500u << "136.152500";
    // In the top nibble, A or F gives empty text instead of a two-digit integer part.
    QTest::newRow("top nibble A") << 0xA0000000u << "";
    QTest::newRow("top nibble F") << 0xF1234567u << "";
    QTest::newRow("999.99999") << 0x99999999u << "999.99999";
    // clang-format on
}

void TestCodecs::frequencyCodeToText()
{
    QFETCH(quint32, code);
    QFETCH(QString, text);
    // frequencyText returns a plain QString, so an unusable code shows up only as the empty text
    // the rows expect.
    QCOMPARE(frequencyText(code), text);
}

void TestCodecs::frequencyTextToCode_data()
{
    QTest::addColumn<QString>("text");
    // Text is parsed as MHz and packed as BCD in 10 Hz units; "100" is 10000000 units, giving
    // 0x10000000.
    QTest::addColumn<quint32>("code");
    // clang-format off
    QTest::newRow("136.12500") << "136.12500" << 0x13612500u;
    // 145.0125 is not exact in binary floating point; the row expects rounding to the nearest
    // unit, 14501250, so the trailing 5 survives.
    QTest::newRow("binary residue rounded away") << "145.0125" << 0x14501250u;
    QTest::newRow("446.00625") << "446.00625" << 0x44600625u;
    QTest::newRow("600.00000") << "600.00000" << 0x60000000u;
    QTest::newRow("100") << "100" << 0x10000000u;
    // 1000.5 MHz has nine digits: the first one is shifted out.
    QTest::newRow("ninth digit shifted out") << "1000.5" << 0x00050000u;
    // 145.000001 MHz is 14500000.1 units: nine digits again, the point skipped.
    QTest::newRow("fraction digit kept, first lost") << "145.000001" << 0x45000001u;
    // clang-format on
}

void TestCodecs::frequencyTextToCode()
{
    QFETCH(QString, text);
    QFETCH(quint32, code);
    const auto result = frequencyCode(text);
    QVERIFY(result.ok());
    QCOMPARE(result.value, code);
}

void TestCodecs::frequencyFailures_data()
{
    // Every row, including the empty string and "inf", must fail with NotANumber and not with some
    // other error kind.
    QTest::addColumn<QString>("text");
    // clang-format off
    QTest::newRow("single point") << ".";
    QTest::newRow("letters") << "abc";
    QTest::newRow("two points") << "1.2.3";
    QTest::newRow("empty") << "";
    QTest::newRow("infinite") << "inf";
    // clang-format on
}

void TestCodecs::frequencyFailures()
{
    QFETCH(QString, text);
    QCOMPARE(frequencyCode(text).error, ConversionError::NotANumber);
}

// Every frequency the channel table can hold, in steps that visit every digit
// position, plus a large random sample: text -> code -> text gives it back.
void TestCodecs::everyBcdFrequencySurvives()
{
    // Packs the decimal digits of units into nibbles with the lowest digit at bit 0, so 13612500
    // gives 0x13612500; only eight digits fit and higher ones are dropped.
    auto bcd = [](quint32 units) {
        quint32 code = 0;
        for (int shift = 0; shift < 32; shift += 4, units /= 10)
            code |= (units % 10) << shift;
        return code;
    };
    // Converts code to text, parses it back, and demands the same code and then the same text
    // again; a mismatch is reported with the code in hex.
    auto check = [&](quint32 units) {
        const quint32 code = bcd(units);
        const QString text = frequencyText(code);
        const auto back = frequencyCode(text);
        if (!back.ok() || back.value != code || frequencyText(back.value) != text) {
            QTest::qFail(qPrintable(QStringLiteral("%1 (%2) did not survive").arg(text).arg(code, 8, 16)),
                         __FILE__, __LINE__);
            // Returning false lets both loops stop at the first failure instead of logging
            // thousands of them.
            return false;
        }
        return true;
    };
    // One unit is 10 Hz, since 10000000 units make 100.00000 MHz.
    constexpr quint32 lowest = 10000000, highest = 60000000;     // 100.00000 to 600.00000 MHz
    // About 50,151 values lie between the bounds at this step.
    for (quint32 units = lowest; units <= highest; units += 997) // a prime step reaches every last digit
        if (!check(units))
            return;
    // A fixed seed draws the same sample on every run, so a failure repeats.
    QRandomGenerator random(20261212);
    // bounded(highest - lowest + 1) draws from 0 to 50000000, so highest itself can be drawn.
    for (int i = 0; i < 500000; ++i)
        if (!check(lowest + random.bounded(highest - lowest + 1)))
            return;
}

void TestCodecs::toneCodeToText_data()
{
    // hasText is false where toneText must return no value at all, not an empty string.
    QTest::addColumn<quint16>("code");
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("hasText");
    const auto zh = Language::Chinese, en = Language::English;
    // clang-format off
    QTest::newRow("none zh") << quint16(0xFFFF) << zh << "无" << true;
    QTest::newRow("none en") << quint16(0xFFFF) << en << "None" << true;
    // A QT code holds tenths of a hertz: 0x029E is 670, shown as 67.0. 0x0FFF is 4095, so 409.5 is
    // shown although it is not in the tone list.
    QTest::newRow("67.0") << quint16(0x029E) << en << "67.0" << true;
    QTest::newRow("254.1") << quint16(0x09ED) << zh << "254.1" << true;
    QTest::newRow("100.0") << quint16(1000) << en << "100.0" << true;
    QTest::newRow("88.5") << quint16(885) << en << "88.5" << true;
    QTest::newRow("unlisted 409.5") << quint16(0x0FFF) << en << "409.5" << true;
    QTest::newRow("D023N") << quint16(0x2813) << en << "D023N" << true;
    QTest::newRow("D754N") << quint16(0x29EC) << zh << "D754N" << true;
    QTest::newRow("D023I") << quint16(0xA813) << en << "D023I" << true;
    QTest::newRow("D754I") << quint16(0xA9EC) << en << "D754I" << true;
    // 0x2013 lacks bit 11 of 0x2813 yet reads the same, so that bit does not change the text.
    QTest::newRow("bits 9-11 ignored") << quint16(0x2013) << en << "D023N" << true;
    // With top nibble 0 the code is read as QT even though DCS bits are set: 0x0813 is 2067
    // tenths, shown as 206.7.
    QTest::newRow("DCS value without polarity is QT") << quint16(0x0813) << en << "206.7" << true;
    QTest::newRow("form 4 has no text") << quint16(0x4813) << en << "" << false;
    QTest::newRow("form F has no text") << quint16(0xF000) << zh << "" << false;
    // clang-format on
}

void TestCodecs::toneCodeToText()
{
    QFETCH(quint16, code);
    QFETCH(Language, language);
    QFETCH(QString, text);
    QFETCH(bool, hasText);
    const auto result = toneText(code, language);
    // has_value is compared first, and the result is dereferenced only when a text is expected.
    QCOMPARE(result.has_value(), hasText);
    if (hasText)
        QCOMPARE(*result, text);
}

void TestCodecs::toneTextToCode_data()
{
    // The None texts in either language, the empty string and a single blank all give 0xFFFF.
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint16>("code");
    // clang-format off
    QTest::newRow("None") << "None" << quint16(0xFFFF);
    QTest::newRow("无") << "无" << quint16(0xFFFF);
    QTest::newRow("empty") << "" << quint16(0xFFFF);
    QTest::newRow("single blank") << " " << quint16(0xFFFF);
    QTest::newRow("67.0") << "67.0" << quint16(0x029E);
    QTest::newRow("100.0") << "100.0" << quint16(0x03E8);
    QTest::newRow("254.1") << "254.1" << quint16(0x09ED);
    QTest::newRow("unlisted 101.0") << "101.0" << quint16(1010);
    QTest::newRow("D023N") << "D023N" << quint16(0x2813);
    QTest::newRow("D023I") << "D023I" << quint16(0xA813);
    QTest::newRow("D754I") << "D754I" << quint16(0xA9EC);
    QTest::newRow("D754N") << "D754N" << quint16(0x29EC);
    // Codes outside the list still encode: octal 024 is 0x014, added to the N form's 0x2800.
    QTest::newRow("unlisted D024N") << "D024N" << quint16(0x2814);
    QTest::newRow("D777N") << "D777N" << quint16(0x29FF);
    QTest::newRow("DCS without polarity letter") << "D0230" << quint16(0x0813);
    // clang-format on
}

void TestCodecs::toneTextToCode()
{
    QFETCH(QString, text);
    QFETCH(quint16, code);
    const auto result = toneCode(text);
    QVERIFY(result.ok());
    QCOMPARE(result.value, code);
}

void TestCodecs::toneFailures_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<ConversionError>("error");
    // clang-format off
    QTest::newRow("digit 8") << "D089N" << ConversionError::NotOctal;
    QTest::newRow("digit 9 inverted") << "D790I" << ConversionError::NotOctal;
    QTest::newRow("letters in a DQT code") << "DABCN" << ConversionError::NotANumber;
    QTest::newRow("not a number") << "abc" << ConversionError::NotANumber;
    // Two decimals cannot be held in tenths, so this fails instead of rounding.
    QTest::newRow("two decimals") << "67.05" << ConversionError::NotWholeNumber;
    // The QT form ends at 0x0FFF, 409.5, and 500.0 would need 5000 tenths; a negative value is out
    // of range too.
    QTest::newRow("beyond the QT form") << "500.0" << ConversionError::OutOfRange;
    QTest::newRow("negative") << "-67.0" << ConversionError::OutOfRange;
    // clang-format on
}

void TestCodecs::toneFailures()
{
    QFETCH(QString, text);
    QFETCH(ConversionError, error);
    QCOMPARE(toneCode(text).error, error);
}

void TestCodecs::everyToneListEntryRoundTrips_data()
{
    QTest::addColumn<Language>("language");
    // clang-format off
    QTest::newRow("Chinese") << Language::Chinese;
    QTest::newRow("English") << Language::English;
    // clang-format on
}

void TestCodecs::everyToneListEntryRoundTrips()
{
    QFETCH(Language, language);
    const QStringList &list = vocab::toneList(language);
    QCOMPARE(list.size(), 217);
    // Each of the 217 entries must parse, render in the same language and come back letter for
    // letter, so the list and both codecs have to agree.
    for (const QString &entry : list) {
        const auto code = toneCode(entry);
        QVERIFY2(code.ok(), qPrintable(entry));
        const auto text = toneText(code.value, language);
        QVERIFY2(text.has_value(), qPrintable(entry));
        QCOMPARE(*text, entry);
    }
}

void TestCodecs::octalDigits_data()
{
    // octalDigits reads the low nine bits as three octal digits whatever the upper bits hold;
    // 0x0800, with only bit 11 set, gives 000.
    QTest::addColumn<quint16>("code");
    QTest::addColumn<QString>("digits");
    // clang-format off
    QTest::newRow("023") << quint16(0x2813) << "023";
    QTest::newRow("754") << quint16(0xA9EC) << "754";
    QTest::newRow("000") << quint16(0x0800) << "000";
    QTest::newRow("777") << quint16(0x01FF) << "777";
    // clang-format on
}

void TestCodecs::octalDigits()
{
    QFETCH(quint16, code);
    QFETCH(QString, digits);
    QCOMPARE(korvel::octalDigits(code), digits);
}

KORVEL_TEST_MAIN(TestCodecs)
#include "tst_codecs.moc"
