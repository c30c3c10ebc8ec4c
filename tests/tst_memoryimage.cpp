/*
 * Tests the memory images that carry a radio's bytes: ReadImage, a 1024-byte buffer addressed
 * directly, and WriteImage, a 784-byte buffer into which writePosition maps only some addresses.
 * Text fields are written with writeText and read with readText through layout::TextField, which
 * gives each field an address and a width. readText turns bytes it cannot decode into characters
 * at RawByteBase plus the byte. writeText, given the ReadImage the text came from, sends unchanged
 * text back as the radio's own bytes. quotableText and withPlaceholders render such text for
 * display.
 */
#include "testenv.h"

#include "image/memoryimage.h"

using namespace korvel;

// Registers ConversionError with the meta-type system so QTest can hold it in a data column and
// compare it.
Q_DECLARE_METATYPE(korvel::ConversionError)

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// Maps a row's field name to its layout field; any other name is taken as an autodial entry
// numbered by its last character only, so "autodial 8" gives autodialField(8).
layout::TextField fieldNamed(const QString &name)
{
    if (name == "id")
        return layout::IdCodeField;
    if (name == "ptt begin")
        return layout::PttIdBeginField;
    if (name == "stun")
        return layout::StunCodeField;
    if (name == "message 2")
        return layout::MessageLine2Field;
    return layout::autodialField(name.right(1).toInt());
}

} // namespace

class TestMemoryImage : public QObject
{
    Q_OBJECT
private slots:
    void imagesStartAsZeros();
    void writePositions_data();
    void writePositions();
    void writeImageBytesLandAtTheirPositions();
    void littleEndianFields();
    void readStoreClipsAtTheEnd();
    void writeTextField_data();
    void writeTextField();
    void readTextField_data();
    void readTextField();
    void textFollowingAFullField();
    void radioTextRoundTrip_data();
    void radioTextRoundTrip();
    void zeroPaddingOnlyForUnchangedTextOfARadio();
    void quotingAndPlaceholders_data();
    void quotingAndPlaceholders();
};

void TestMemoryImage::imagesStartAsZeros()
{
    // A fresh image of either kind is all zero bytes, 1024 for reading and 784 for writing.
    QCOMPARE(ReadImage().toByteArray(), QByteArray(1024, '\0'));
    QCOMPARE(WriteImage().toByteArray(), QByteArray(784, '\0'));
}

void TestMemoryImage::writePositions_data()
{
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("position"); // -1: never sent
    // clang-format off
    QTest::newRow("first") << 0x000 << 0;
    // Addresses 0x000 to 0x17F keep their own number as position; addresses from 0x180 up to 0x1B7
    // have none.
    QTest::newRow("end of low range") << 0x17F << 0x17F;
    QTest::newRow("gap start") << 0x180 << -1;
    QTest::newRow("gap end") << 0x1B7 << -1;
    // From 0x1B8 the position is 384 plus the offset, e.g. 0x1F8 is 0x40 = 64 bytes on, giving
    // 448, and 0x1FF gives 455.
    QTest::newRow("model block") << 0x1B8 << 384;
    QTest::newRow("short block start") << 0x1F8 << 448;
    QTest::newRow("end of model range") << 0x1FF << 455;
    // The rows jump from 455 to 464 at 0x200; 0x33F is 0x13F = 319 bytes on, giving 783, the last
    // of the 784 positions.
    QTest::newRow("autodial start") << 0x200 << 464;
    QTest::newRow("end of message") << 0x33F << 783;
    QTest::newRow("tail") << 0x340 << -1;
    QTest::newRow("last read byte") << 0x3FF << -1;
    QTest::newRow("negative") << -1 << -1;
    // clang-format on
}

void TestMemoryImage::writePositions()
{
    QFETCH(int, address);
    QFETCH(int, position);
    // An address with no position yields an empty optional, compared here as -1.
    QCOMPARE(writePosition(address).value_or(-1), position);
}

void TestMemoryImage::writeImageBytesLandAtTheirPositions()
{
    WriteImage image;
    image.setByteAt(0x1B8, 0x50);
    image.setByteAt(0x200, 0x31);
    image.setByteAt(0x190, 0x77); // never sent: ignored
    QCOMPARE(image.byteAtPosition(384), quint8(0x50));
    QCOMPARE(image.byteAtPosition(464), quint8(0x31));
    // Reading back 0x190 gives 0 because the dropped byte was stored nowhere, and no byte of the
    // whole image holds it.
    QCOMPARE(image.byteAt(0x190), quint8(0));
    QCOMPARE(image.toByteArray().count('\x77'), 0);
    // bytes takes a write position, not an address, and clips at the image end: from position 780
    // only 784 - 780 = 4 bytes remain.
    QCOMPARE(image.bytes(448, 8).size(), 8);
    QCOMPARE(image.bytes(780, 16).size(), 4);
}

void TestMemoryImage::littleEndianFields()
{
    WriteImage out;
    // Stored least significant byte first: 0x13612500 becomes 00 25 61 13 and 0xA9EC becomes EC
    // A9.
    out.setDwordAt(0x010, 0x13612500);
    out.setWordAt(0x018, 0xA9EC);
    QCOMPARE(out.bytes(0x010, 4), hex("00256113"));
    QCOMPARE(out.bytes(0x018, 2), hex("eca9"));

    // The round trip lines up only because 0x010 and 0x018 lie in the low range, where a write
    // position equals its address, so the bytes land at the same offsets of the ReadImage.
    ReadImage in = ReadImage::fromByteArray(out.toByteArray());
    QCOMPARE(in.dword(0x010), 0x13612500u);
    QCOMPARE(in.word(0x018), quint16(0xA9EC));
}

void TestMemoryImage::readStoreClipsAtTheEnd()
{
    ReadImage image;
    // store returns how many bytes fit: 0x3C0 + 64 ends exactly at 0x400, from 0x3F0 only 16 fit,
    // and at 0x400 none do.
    QCOMPARE(image.store(0x3C0, QByteArray(64, '\x11')), 64);
    QCOMPARE(image.store(0x3F0, QByteArray(64, '\x22')), 16);
    QCOMPARE(image.store(0x400, QByteArray(64, '\x33')), 0);
    QCOMPARE(image.byte(0x3FF), quint8(0x22));
    // A read past the end gives 0 rather than failing.
    QCOMPARE(image.byte(0x400), quint8(0));
}

void TestMemoryImage::writeTextField_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<ConversionError>("error");
    const auto none = ConversionError::None;
    // clang-format off
    QTest::newRow("id code") << "id" << "123" << hex("313233ffffffffffffff") << none;
    QTest::newRow("empty id code") << "id" << "" << hex("ffffffffffffffffffff") << none;
    QTest::newRow("16-character PTT ID") << "ptt begin"
                                         << "0123456789ABCD*#" << QByteArray("0123456789ABCD*#") << none;
    QTest::newRow("autodial padded with spaces") << "autodial 1"
                                                 << "123" << hex("31323320202020202020202020202020") << none;
    QTest::newRow("16-digit autodial") << "autodial 8"
                                       << "1234567890123456" << QByteArray("1234567890123456") << none;
    QTest::newRow("empty autodial") << "autodial 2" << "" << QByteArray(16, '\xff') << none;
    QTest::newRow("stun code, ten bytes") << "stun" << "12345678" << hex("3132333435363738ffff") << none;
    QTest::newRow("empty stun code") << "stun" << "" << QByteArray(10, '\xff') << none;
    // A stun code holds at most 8 characters though its field is 10 bytes: the first 8 are still
    // written and TooLong is reported.
    QTest::newRow("stun code too long")
        << "stun"
        << "123456789" << hex("3132333435363738ffff") << ConversionError::TooLong;
    QTest::newRow("message in GBK") << "message 2" << "信道" << hex("d0c5b5c0") + QByteArray(28, '\xff') << none;
    // A character GBK cannot encode gives NotEncodable; the empty bytes column skips the content
    // check.
    QTest::newRow("message beyond GBK") << "message 2" << QString::fromUtf8("\xF0\x9F\x98\x80")
                                        << QByteArray() << ConversionError::NotEncodable;
    // clang-format on
}

void TestMemoryImage::writeTextField()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QFETCH(ConversionError, error);
    const layout::TextField f = fieldNamed(field);
    WriteImage image;
    // Marks the field and one byte on either side with 0xAA, so the checks below see whether
    // writeText stayed inside its width.
    image.fillAt(f.address - 1, f.address + f.width, 0xAA);
    QCOMPARE(writeText(image, f, text), error);
    if (!bytes.isEmpty())
        QCOMPARE(image.bytes(*writePosition(f.address), f.width), bytes);
    // The neighbours are untouched (the last message line has none after it).
    QCOMPARE(image.byteAt(f.address - 1), quint8(0xAA));
    // writePosition past the last sent address has no value, so the byte after a field at the end
    // of a range is not checked.
    if (writePosition(f.address + f.width))
        QCOMPARE(image.byteAt(f.address + f.width), quint8(0xAA));
}

void TestMemoryImage::readTextField_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    // clang-format off
    QTest::newRow("id code ends before 0xFF") << "id" << hex("313233ff393939") << "123";
    QTest::newRow("unused id code is empty") << "id" << hex("ffffff") << "";
    QTest::newRow("full id code") << "id" << QByteArray("0123456789AB") << "0123456789";
    QTest::newRow("autodial ends at a space") << "autodial 3" << hex("3132203334") << "12";
    QTest::newRow("autodial ends at 0xFF") << "autodial 3" << hex("3132ff3334") << "12";
    QTest::newRow("16-digit autodial") << "autodial 3" << QByteArray("1234567890123456") << "1234567890123456";
    // The stun code reads at most 8 characters even when all 10 bytes hold digits.
    QTest::newRow("stun code stops at 8") << "stun" << QByteArray("1234567890") << "12345678";
    QTest::newRow("message keeps spaces") << "message 2" << hex("4120422042ff") << "A B B";
    QTest::newRow("message in GBK") << "message 2" << hex("d0c5b5c0ff") << "信道";
    QTest::newRow("id code ends before 0x00") << "id" << hex("3132330039") << "123";
    QTest::newRow("erased id code of zeros") << "id" << hex("0000000000") << "";
    QTest::newRow("autodial ends at 0x00") << "autodial 3" << hex("31320033") << "12";
    // clang-format on
}

void TestMemoryImage::readTextField()
{
    QFETCH(QString, field);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    const layout::TextField f = fieldNamed(field);
    ReadImage image;
    // Only the given bytes are stored; the rest of the fresh image stays zero.
    image.store(f.address, bytes);
    QCOMPARE(readText(image, f), text);
}

void TestMemoryImage::textFollowingAFullField()
{
    // A PTT ID code of exactly 16 characters has no 0xFF after it: the end-of-TX code follows at once.
    WriteImage image;
    QCOMPARE(writeText(image, layout::PttIdBeginField, "0123456789ABCD*#"), ConversionError::None);
    QCOMPARE(writeText(image, layout::PttIdEndField, "9"), ConversionError::None);
    // The begin field thus spans 0x140 to 0x14F: 0x14E and 0x14F hold its last two characters and
    // the end code starts at 0x150 with its own 0xFF after it.
    QCOMPARE(image.bytes(0x14E, 4), hex("2a2339ff"));
    const ReadImage back = ReadImage::fromByteArray(image.toByteArray());
    // Reading the full 16-character field stops at its width, so the end code's bytes do not run
    // into it.
    QCOMPARE(readText(back, layout::PttIdBeginField), QStringLiteral("0123456789ABCD*#"));
    QCOMPARE(readText(back, layout::PttIdEndField), QStringLiteral("9"));
}

// Builds the text readText produces for bytes it cannot decode: each byte b becomes the single
// character RawByteBase + b.
QString standIns(std::initializer_list<int> bytes)
{
    QString text;
    for (const int b : bytes)
        text += QChar(char16_t(RawByteBase + b));
    return text;
}

void TestMemoryImage::radioTextRoundTrip_data()
{
    // A field as the radio holds it (its full width), the text the editors get,
    // and the bytes a write sends back for that unchanged text: the same.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    // clang-format off
    QTest::newRow("erased to zeros")        << "id"         << QByteArray(10, '\0')                   << "";
    QTest::newRow("erased to 0xFF")         << "id"         << QByteArray(10, '\xff')                 << "";
    // Reading stops at the NUL, yet the write must reproduce the 4142 after it, so unchanged text
    // is sent as the radio's bytes, not re-encoded.
    QTest::newRow("NUL in the middle")      << "message 2"  << hex("313233004142") + QByteArray(26, '\0') << "123";
    QTest::newRow("GBK, zero padded")       << "message 2"  << hex("d0c5b5c0") + QByteArray(28, '\0') << "信道";
    QTest::newRow("zero-padded autodial")   << "autodial 1" << hex("313233") + QByteArray(13, '\0')   << "123";
    QTest::newRow("stun code, zeros after") << "stun"       << hex("3132") + QByteArray(8, '\0')      << "12";
    // CR and LF come back as raw-byte characters, not as a line break.
    QTest::newRow("CR LF")                  << "message 2"  << hex("410d0a42") + QByteArray(28, '\xff')
                                            << "A" + standIns({0x0d, 0x0a}) + "B";
    // 0x81 is followed by 0x20 and pairs with nothing, so it alone becomes a raw-byte character.
    QTest::newRow("lead byte without trail") << "message 2" << hex("81204130") + QByteArray(28, '\xff')
                                            << standIns({0x81}) + " A0";
    QTest::newRow("undefined pair")         << "message 2"  << hex("d0c5aaa1") + QByteArray(28, '\xff')
                                            << "信" + standIns({0xaa, 0xa1});
    // Read from the left: after a byte that is no character, the next may pair with the one after it.
    QTest::newRow("undefined pair, then a pair across") << "message 2" << hex("aaa1d0c5") + QByteArray(28, '\0')
                                            << standIns({0xaa}) + QChar(0x2312) + standIns({0xc5});
    QTest::newRow("lead byte before a line feed, zero padded") << "id" << hex("31fe0a") + QByteArray(7, '\0')
                                            << "1" + standIns({0xfe, 0x0a});
    // clang-format on
}

void TestMemoryImage::radioTextRoundTrip()
{
    QFETCH(QString, field);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    const layout::TextField f = fieldNamed(field);
    // The whole image is first filled with 0x55, so any zero or 0xFF that readText meets comes
    // from the stored field bytes.
    ReadImage read = ReadImage::fromByteArray(QByteArray(ReadImage::Size, '\x55'));
    read.store(f.address, bytes);
    const QString decoded = readText(read, f);
    QCOMPARE(decoded, text);

    WriteImage written;
    // Presets every byte of the field to 0xAA, so each byte compared below must have been written.
    written.fillAt(f.address, f.address + f.width - 1, 0xAA);
    // Passing the read image lets writeText see that the text is unchanged from the radio and send
    // its original bytes.
    QCOMPARE(writeText(written, f, decoded, read), ConversionError::None);
    QCOMPARE(written.bytes(*writePosition(f.address), f.width), bytes);
}

void TestMemoryImage::zeroPaddingOnlyForUnchangedTextOfARadio()
{
    const layout::TextField f = layout::IdCodeField;
    const QByteArray zeroPadded = hex("313233") + QByteArray(7, '\0');
    // The radio image is just zeros up to the field followed by the field's zero-padded bytes.
    const ReadImage radio = ReadImage::fromByteArray(QByteArray(f.address, '\0') + zeroPadded);
    // An image built from bytes counts as holding radio bytes; a default-constructed one does not.
    QVERIFY(radio.holdsRadioBytes());
    QVERIFY(!ReadImage().holdsRadioBytes());
    const auto sent = [&](const QString &text, const ReadImage &read) {
        WriteImage image;
        writeText(image, f, text, read);
        return image.bytes(*writePosition(f.address), f.width);
    };
    // Unchanged text keeps the radio's zero padding.
    QCOMPARE(sent("123", radio), zeroPadded);
    // An edited text gets the usual padding.
    QCOMPARE(sent("124", radio), hex("313234ffffffffffffff"));
    QCOMPARE(sent("12", radio), hex("3132ffffffffffffffff"));
    // The start-up zeros are not a radio's memory: an empty text there is written as 0xFF.
    QCOMPARE(sent("", ReadImage()), QByteArray(10, '\xff'));
    // An image made from bytes counts as the radio's even when all zero, so an empty text there
    // keeps the zeros.
    QCOMPARE(sent("", ReadImage::fromByteArray(QByteArray(ReadImage::Size, '\0'))), QByteArray(10, '\0'));
}

void TestMemoryImage::quotingAndPlaceholders_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("quoted");
    QTest::addColumn<QString>("placeholders");
    // clang-format off
    QTest::newRow("NUL")            << QStringLiteral("12") + QChar(0) + "3" << "12\\x003" << QStringLiteral("12") + QChar(0) + "3";
    QTest::newRow("line break")     << "a\r\nb"                    << "a\\x0d\\x0ab"  << "a\r\nb";
    QTest::newRow("stand-ins")      << "A" + standIns({0x81, 0x0a}) << "A\\x81\\x0a"  << "A??";
    QTest::newRow("GBK text")       << "信道 Ch"                    << "信道 Ch"        << "信道 Ch";
    // The character at RawByteBase + 0x41 is left as it is by both functions, unlike those at +
    // 0x81 and + 0x0a.
    QTest::newRow("private use, no stand-in") << QString(QChar(char16_t(RawByteBase + 0x41)))
                                    << QString(QChar(char16_t(RawByteBase + 0x41)))
                                    << QString(QChar(char16_t(RawByteBase + 0x41)));
    // clang-format on
}

void TestMemoryImage::quotingAndPlaceholders()
{
    QFETCH(QString, text);
    QFETCH(QString, quoted);
    QFETCH(QString, placeholders);
    QCOMPARE(quotableText(text), quoted);
    QCOMPARE(withPlaceholders(text), placeholders);
}

KORVEL_TEST_MAIN(TestMemoryImage)
#include "tst_memoryimage.moc"
