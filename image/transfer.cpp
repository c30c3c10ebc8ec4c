/*
 * Decodes a read image into the editors' state and encodes that state into a write image, turning
 * radio bytes into cell and control texts in the current language and back. decodeImage fills the
 * channel table first and derives the scan column from it afterwards, then sets DTMF and optional
 * feature controls through the codec tables and reads the text fields. encodeImage drives one
 * Encoder over the write image in a fixed order, in which later writes win over earlier ones at
 * the same address. Bytes the editors do not hold are copied from the read image, and every value
 * that does not convert becomes a TransferFailure instead of stopping the run. validateForWrite
 * runs the same encode into scratch images, and describeFailure turns one failure into a message.
 */
#include "image/transfer.h"

#include "editors/captions.h"
#include "editors/settingfields.h"
#include "editors/vocabulary.h"
#include "image/codecs.h"
#include "image/layout.h"
#include "image/transfertables.h"

#include <cmath>

namespace korvel {

namespace {

using namespace transfer;
using Col = ChannelTable::Column;
namespace ch = layout::channel;

// Positions in the pick lists of channel table columns 5-9 (vocab::channelEntries).
constexpr int PowerHigh = 0, PowerLow = 1;
constexpr int BandWide = 0, BandNarrow = 1;
constexpr int ScanYes = 0, ScanNo = 1;
constexpr int SignalNone = 0, SignalDtmf = 1;
constexpr int PttIdOff = 0, PttIdOn = 1;

// Positions in the stun type list (vocab::dtmfEntries(DtmfId::StunType)).
constexpr int StunTxInhibit = 0, StunTxRxInhibit = 1;

// Gives the word at a pick-list position of a channel column in the given language; the position
// must exist in that list, as QList::at requires.
QString channelWord(int column, int entry, Language language)
{
    return vocab::channelEntries(column, language).at(entry);
}

// The two entriesOf overloads let the templates below fetch a setting's pick list from the
// setting's id type alone.
const QStringList &entriesOf(FeatureId setting, Language language)
{
    return vocab::featureEntries(setting, language);
}

const QStringList &entriesOf(DtmfId setting, Language language)
{
    return vocab::dtmfEntries(setting, language);
}

/** The text a setting's control holds. */
template <typename Dialog, typename Id>
QString &textOf(Dialog &dialog, Id setting)
{
    // fields::field gives a pointer to the dialog member that holds the setting's text; the
    // returned reference lets decoding assign straight into the dialog.
    return dialog.*fields::field(setting).text;
}

template <typename Dialog, typename Id>
const QString &textOf(const Dialog &dialog, Id setting)
{
    return dialog.*fields::field(setting).text;
}

// The overload is chosen by dialog type, so templated encoding tags each failure with the editor
// it came from.
TransferFailure::Editor editorOf(const OptionalFeatures &)
{
    return TransferFailure::Editor::OptionalFeatures;
}

TransferFailure::Editor editorOf(const DtmfSettings &)
{
    return TransferFailure::Editor::Dtmf;
}

// --- Decode ------------------------------------------------------------------

void decodeChannel(const ReadImage &image, ChannelTable &table, int row, Language language)
{
    // Rows are numbered from 1, as every caller loops 1..ChannelCount; channelAddress gives the
    // first radio address of the row's record.
    const int base = layout::channelAddress(row);
    const std::uint32_t rx = image.dword(base + ch::RxFrequency);
    // An empty receive frequency marks an unused record: every cell from receive frequency to PTT
    // ID is cleared and no other byte of the record is read, which needs those columns numbered
    // contiguously.
    if (rx == layout::NoFrequency) {
        for (int col = Col::ColRx; col <= Col::ColPttId; ++col)
            table.setCell(col, row, QString());
        return;
    }
    table.setCell(Col::ColRx, row, frequencyText(rx));
    const std::uint32_t tx = image.dword(base + ch::TxFrequency);
    table.setCell(Col::ColTx, row, tx == layout::NoFrequency ? QString() : frequencyText(tx));

    // A tone code without a text leaves the cell as it was.
    if (const auto text = toneText(image.word(base + ch::RxTone), language))
        table.setCell(Col::ColDecode, row, *text);
    if (const auto text = toneText(image.word(base + ch::TxTone), language))
        table.setCell(Col::ColEncode, row, *text);

    // One bit per column picks between two pick-list positions; for example, a power/bandwidth
    // byte with WideBit set and HighPowerBit clear shows wide bandwidth and low power.
    const std::uint8_t signalling = image.byte(base + ch::Signalling);
    const std::uint8_t powerBandwidth = image.byte(base + ch::PowerBandwidth);
    const std::uint8_t pttIdTransmit = image.byte(base + ch::PttIdTransmit);
    table.setCell(
        Col::ColSignal, row,
        channelWord(Col::ColSignal, signalling & ch::SignallingDtmf ? SignalDtmf : SignalNone, language));
    table.setCell(
        Col::ColBandwidth, row,
        channelWord(Col::ColBandwidth, powerBandwidth & ch::WideBit ? BandWide : BandNarrow, language));
    table.setCell(
        Col::ColPower, row,
        channelWord(Col::ColPower, powerBandwidth & ch::HighPowerBit ? PowerHigh : PowerLow, language));
    table.setCell(Col::ColPttId, row,
                  channelWord(Col::ColPttId, pttIdTransmit & ch::PttIdOnBit ? PttIdOn : PttIdOff, language));
    // The no-transmit bit wins over whatever the transmit frequency says.
    if (pttIdTransmit & ch::NoTxBit)
        table.setCell(Col::ColTx, row, QString());
}

template <typename Dialog, typename Id>
void decodeList(const ReadImage &image, Dialog &dialog, const ListCodec<Id> &codec, Language language)
{
    // stored[i] is the byte for pick-list entry i in this language, so both lists are walked in
    // parallel and the first entry whose stored value equals the byte wins.
    const std::vector<int> &stored = codec.storedFor(language);
    const QStringList &entries = entriesOf(codec.setting, language);
    for (size_t entry = 0; entry < stored.size(); ++entry) {
        if (stored[entry] == image.byte(codec.address)) {
            textOf(dialog, codec.setting) = entries.at(int(entry));
            return;
        }
    }
    // With no match, the FirstEntry fallback shows the first entry; any other fallback leaves the
    // control's text as it was.
    if (codec.fallback == Fallback::FirstEntry)
        textOf(dialog, codec.setting) = entries.first();
}

template <typename Dialog, typename Id>
void decodeNumber(const ReadImage &image, Dialog &dialog, const NumberCodec<Id> &codec, Language language)
{
    // The control shows the byte times the codec's scale, so byte 5 with scale 10 reads as "50"; a
    // zero byte shows the list's first word instead when zeroIsFirstEntry is set.
    const int value = image.byte(codec.address);
    textOf(dialog, codec.setting) = value == 0 && codec.zeroIsFirstEntry
                                        ? entriesOf(codec.setting, language).first()
                                        : QString::number(value * codec.scale);
}

template <typename Dialog, typename Id>
void decodeCheck(const ReadImage &image, Dialog &dialog, const CheckCodec<Id> &codec)
{
    // A check box takes 0 as off and 1 as on; any other byte turns it on only when
    // anyNonZeroChecks is set and otherwise leaves it as it was.
    bool &checked = dialog.*fields::field(codec.setting).check;
    const std::uint8_t value = image.byte(codec.address);
    if (value == 0)
        checked = false;
    else if (value == 1 || codec.anyNonZeroChecks)
        checked = true;
}

template <typename Dialog, typename Lists, typename Numbers, typename Checks>
void decodeControls(const ReadImage &image, Dialog &dialog, const Lists &lists, const Numbers &numbers,
                    const Checks &checks, Language language)
{
    // Lists, numbers and checks are applied in that order, and each codec touches only its own
    // setting.
    for (const auto &field : lists)
        decodeList(image, dialog, field, language);
    for (const auto &field : numbers)
        decodeNumber(image, dialog, field, language);
    for (const auto &field : checks)
        decodeCheck(image, dialog, field);
}

void decodeScanColumn(const ReadImage &image, ChannelTable &table, Language language)
{
    // Rows 1-8 read bits 0-7 of the low mask and later rows the high mask; row 10, for example, is
    // bit 1 of ScanMaskHigh.
    for (int row = 1; row <= layout::ChannelCount; ++row) {
        const int maskAddress = row <= 8 ? layout::ScanMaskLow : layout::ScanMaskHigh;
        const bool inScan = image.byte(maskAddress) >> ((row - 1) % 8) & 1;
        // A row without receive frequency is no channel and has no scan setting.
        table.setCell(Col::ColScan, row,
                      isBlank(table.cell(Col::ColRx, row))
                          ? QString()
                          : channelWord(Col::ColScan, inScan ? ScanYes : ScanNo, language));
    }
}

void decodeStunType(const ReadImage &image, DtmfSettings &dtmf, Language language)
{
    // An unset byte shows as transmit-and-receive inhibit, so a later encode with the stun type
    // enabled writes StunTxRxInhibit there, not StunTypeUnset.
    const QStringList &entries = vocab::dtmfEntries(DtmfId::StunType, language);
    switch (image.byte(layout::StunType)) {
    case layout::StunTxInhibit:
        dtmf.stunType = entries.at(StunTxInhibit);
        break;
    case layout::StunTxRxInhibit:
    case layout::StunTypeUnset:
        dtmf.stunType = entries.at(StunTxRxInhibit);
        break;
    default:
        break; // any other byte leaves the control
    }
}

// --- Encode -------------------------------------------------------------------------

/** One encode run: writes the image and collects every text that does not convert. */
class Encoder
{
public:
    // The Encoder keeps references to both images, so they must outlive it; failures accumulate
    // over all calls, and failures() returns a copy.
    Encoder(const ReadImage &readImage, WriteImage &image, Language language)
        : m_read(readImage), m_image(image), m_language(language)
    {
    }

    QList<TransferFailure> failures() const { return m_failures; }

    void channel(const ChannelTable &table, int row)
    {
        const int base = layout::channelAddress(row);
        const QString rxText = table.cell(Col::ColRx, row);
        // A blank receive cell marks the whole record Unused and ends the row, so its transmit and
        // other cells are neither written nor checked.
        if (isBlank(rxText)) {
            m_image.fillAt(base, base + layout::ChannelRecordSize - 1, layout::Unused);
            return;
        }
        const QString txText = table.cell(Col::ColTx, row);
        const bool noTx = isBlank(txText);
        // A frequency that does not convert is recorded as a failure, and its four bytes keep
        // whatever the write image held.
        frequency(table, row, Col::ColRx, base + ch::RxFrequency);
        if (noTx)
            m_image.setDwordAt(base + ch::TxFrequency, layout::NoFrequency);
        else
            frequency(table, row, Col::ColTx, base + ch::TxFrequency);
        tone(table, row, Col::ColDecode, base + ch::RxTone);
        tone(table, row, Col::ColEncode, base + ch::TxTone);

        const auto is = [&](int col, int entry) {
            return table.cell(col, row) == channelWord(col, entry, m_language);
        };
        m_image.setByteAt(base + ch::Signalling,
                          is(Col::ColSignal, SignalDtmf) ? ch::SignallingDtmf : ch::SignallingNone);
        // Only the current language's words count: an English "High" in Chinese mode is low power.
        std::uint8_t powerBandwidth = is(Col::ColPower, PowerHigh) ? ch::HighNarrow : ch::LowNarrow;
        // The base byte carries the power choice with narrow bandwidth and WideBit is added on
        // top, so high power with wide bandwidth gives HighNarrow | WideBit.
        if (is(Col::ColBandwidth, BandWide))
            powerBandwidth |= ch::WideBit;
        m_image.setByteAt(base + ch::PowerBandwidth, powerBandwidth);
        // Any text but the off word turns PTT ID on.
        std::uint8_t pttIdTransmit = is(Col::ColPttId, PttIdOff) ? 0 : ch::PttIdOnBit;
        // The transmit flag follows the blank transmit cell and shares the byte with the PTT ID
        // bit.
        pttIdTransmit |= noTx ? ch::WithoutTx : ch::WithTx;
        m_image.setByteAt(base + ch::PttIdTransmit, pttIdTransmit);
        // No editor holds the Carried byte, so it goes back as the read image had it, or as 0 when
        // nothing was read.
        m_image.setByteAt(base + ch::Carried, m_read.byte(base + ch::Carried));
    }

    void scanMask(const ChannelTable &table)
    {
        // Both masks start at 0, so only rows showing the current language's yes word set a bit:
        // row 1 sets bit 0 of masks[0], and row 9 sets bit 0 of masks[1].
        std::uint8_t masks[2] = {0, 0};
        for (int row = 1; row <= layout::ChannelCount; ++row) {
            if (table.cell(Col::ColScan, row) == channelWord(Col::ColScan, ScanYes, m_language))
                masks[(row - 1) / 8] |= std::uint8_t(1 << ((row - 1) % 8));
        }
        m_image.setByteAt(layout::ScanMaskLow, masks[0]);
        m_image.setByteAt(layout::ScanMaskHigh, masks[1]);
    }

    template <typename Dialog, typename Lists, typename Numbers, typename Checks>
    void controls(const Dialog &dialog, const Lists &lists, const Numbers &numbers, const Checks &checks)
    {
        for (const auto &field : lists)
            list(dialog, field);
        for (const auto &field : numbers)
            number(dialog, field);
        // Checks always write exactly 1 or 0, so a radio byte that anyNonZeroChecks accepted as on
        // goes back as 1.
        for (const auto &codec : checks)
            m_image.setByteAt(codec.address, dialog.*fields::field(codec.setting).check ? 1 : 0);
    }

    /** Writes the text of an edit box setting; `text` is what the setting's text stands for. */
    template <typename Dialog, typename Id>
    void text(const Dialog &dialog, Id setting, const QString &text)
    {
        // A failure for a dialog text carries row and column 0 and the control's name, which
        // describeFailure uses to find the control's label.
        const ConversionError error = writeText(m_image, textField(setting), text);
        if (error != ConversionError::None)
            m_failures.append(
                {editorOf(dialog), 0, 0, QString::fromLatin1(fields::field(setting).control), text, error});
    }

    template <typename Dialog, typename Id>
    void text(const Dialog &dialog, Id setting)
    {
        text(dialog, setting, textOf(dialog, setting));
    }

    void autodial(const DtmfSettings &dtmf)
    {
        for (int memory = 1; memory <= layout::AutodialCount; ++memory) {
            const QString digits = dtmf.autodial(memory);
            const ConversionError error =
                writeText(m_image, layout::autodialField(memory), isBlank(digits) ? QString() : digits);
            if (error != ConversionError::None)
                m_failures.append(
                    {TransferFailure::Editor::Dtmf, memory, 1, QStringLiteral("sg2"), digits, error});
        }
    }

    void stunType(const DtmfSettings &dtmf)
    {
        const QStringList &entries = vocab::dtmfEntries(DtmfId::StunType, m_language);
        // The byte starts as Unset, so a disabled stun type, or a text that matches neither word
        // in the current language, writes StunTypeUnset.
        std::uint8_t type = layout::StunTypeUnset;
        if (dtmf.stunTypeEnabled && dtmf.stunType == entries.at(StunTxInhibit))
            type = layout::StunTxInhibit;
        else if (dtmf.stunTypeEnabled && dtmf.stunType == entries.at(StunTxRxInhibit))
            type = layout::StunTxRxInhibit;
        m_image.setByteAt(layout::StunType, type);
    }

private:
    void frequency(const ChannelTable &table, int row, int col, int address)
    {
        const QString text = table.cell(col, row);
        const Converted<std::uint32_t> code = exactFrequencyCode(text);
        if (code.ok())
            m_image.setDwordAt(address, code.value);
        else
            m_failures.append({TransferFailure::Editor::ChannelTable, row, col, QString(), text, code.error});
    }

    void tone(const ChannelTable &table, int row, int col, int address)
    {
        const QString text = table.cell(col, row);
        const Converted<std::uint16_t> code = toneCode(text);
        if (code.ok())
            m_image.setWordAt(address, code.value);
        else
            m_failures.append({TransferFailure::Editor::ChannelTable, row, col, QString(), text, code.error});
    }

    template <typename Dialog, typename Id>
    void list(const Dialog &dialog, const ListCodec<Id> &codec)
    {
        // The text must equal an entry of the current language's list exactly; its position then
        // indexes the stored values, which need an entry at that position.
        const int entry = entriesOf(codec.setting, m_language).indexOf(textOf(dialog, codec.setting));
        if (entry >= 0)
            m_image.setByteAt(codec.address, std::uint8_t(codec.storedFor(m_language).at(entry)));
        else if (codec.fallback == Fallback::FirstEntry)
            m_image.setByteAt(codec.address, std::uint8_t(codec.storedFor(m_language).front()));
        // Otherwise the byte keeps the value the write image held.
    }

    template <typename Dialog, typename Id>
    void number(const Dialog &dialog, const NumberCodec<Id> &codec)
    {
        const QString text = textOf(dialog, codec.setting);
        // A number that does not convert leaves its byte as the write image held it, and is
        // reported under the control's name.
        const Converted<std::uint8_t> value = storedNumber(text, codec);
        if (value.ok())
            m_image.setByteAt(codec.address, value.value);
        else
            m_failures.append({editorOf(dialog), 0, 0,
                               QString::fromLatin1(fields::field(codec.setting).control), text, value.error});
    }

    template <typename Id>
    Converted<std::uint8_t> storedNumber(const QString &text, const NumberCodec<Id> &field) const
    {
        using Result = Converted<std::uint8_t>;
        // The first entry's word stores 0 when zeroIsFirstEntry is set, the reverse of what
        // decodeNumber shows for a zero byte.
        if (field.zeroIsFirstEntry && text == entriesOf(field.setting, m_language).first())
            return {0};
        bool ok = false;
        qlonglong value = 0;
        // Integer division truncates: "125" with scale 10 stores 12, while "-10" gives -1, which
        // is rejected below as OutOfRange.
        if (field.division == Division::Integer) {
            value = text.toLongLong(&ok, 10);
            if (!ok)
                return Result::failure(ConversionError::NotANumber);
            value /= field.scale;
        } else {
            const double number = text.toDouble(&ok);
            if (!ok || !std::isfinite(number))
                return Result::failure(ConversionError::NotANumber);
            // The quotient, printed with 15 significant digits, must read back as an integer.
            value = QString::number(number / field.scale, 'g', 15).toLongLong(&ok);
            // A quotient such as 2.9999999999999996 prints as "3" and passes, while one of 2.5
            // stays "2.5" and fails here.
            if (!ok)
                return Result::failure(ConversionError::NotWholeNumber);
        }
        // Both paths end here, and only 0-255 fits the byte; 300, for example, is OutOfRange.
        if (value < 0 || value > 0xFF)
            return Result::failure(ConversionError::OutOfRange);
        return {std::uint8_t(value)};
    }

    const ReadImage &m_read;
    WriteImage &m_image;
    Language m_language;
    QList<TransferFailure> m_failures;
};

void writeFixed(WriteImage &image, const auto &fixedBytes)
{
    // Each fixed byte overwrites its address; setByteAt ignores an address that a write session
    // never sends.
    for (const layout::FixedByte &fixed : fixedBytes)
        image.setByteAt(fixed.address, fixed.value);
}

} // namespace

void decodeImage(const ReadImage &image, EditorState &editors, Language language)
{
    // Each row is decoded from its own record alone; a row with no receive frequency ends up blank
    // in every column.
    for (int row = 1; row <= layout::ChannelCount; ++row)
        decodeChannel(image, editors.channels, row, language);

    DtmfSettings &dtmf = editors.dtmf;
    OptionalFeatures &features = editors.features(language);
    decodeControls(image, dtmf, dtmfLists(), dtmfNumbers(), dtmfChecks(), language);
    // The ID code is read like every other text field: before the first 0xFF.
    dtmf.idCode = readText(image, textField(DtmfId::IdCode));
    decodeControls(image, features, featureLists(), featureNumbers(), featureChecks(), language);
    features.pttIdBegin = readText(image, textField(FeatureId::PttIdBegin));
    features.pttIdEnd = readText(image, textField(FeatureId::PttIdEnd));
    // This must follow the channel loop, because the scan column is left blank exactly for the
    // rows whose receive cell decodeChannel cleared.
    decodeScanColumn(image, editors.channels, language);
    dtmf.stunCode = readText(image, textField(DtmfId::StunCode));
    decodeStunType(image, dtmf, language);
    for (int memory = 1; memory <= layout::AutodialCount; ++memory)
        dtmf.setAutodial(memory, readText(image, layout::autodialField(memory)));
    features.messageLine1 = readText(image, textField(FeatureId::MessageLine1));
    features.messageLine2 = readText(image, textField(FeatureId::MessageLine2));
}

QList<TransferFailure> encodeImage(const EditorState &editors, const ReadImage &readImage, int modelCode,
                                   WriteImage &writeImage, Language language)
{
    Encoder encoder(readImage, writeImage, language);
    const DtmfSettings &dtmf = editors.dtmf;
    const OptionalFeatures &features = editors.features(language);

    // The head range is filled with Unused before the channels are written, so any byte in it that
    // no later step sets goes out as Unused.
    writeImage.fillAt(layout::HeadFirst, layout::HeadLast, layout::Unused);
    for (int row = 1; row <= layout::ChannelCount; ++row)
        encoder.channel(editors.channels, row);

    encoder.controls(dtmf, dtmfLists(), dtmfNumbers(), dtmfChecks());
    // The settings' fixed bytes come after the DTMF controls and before the ID code, so at a
    // shared address they win over a control and lose to the ID code text.
    writeFixed(writeImage, layout::SettingsFixed);
    encoder.text(dtmf, DtmfId::IdCode);
    encoder.controls(features, featureLists(), featureNumbers(), featureChecks());
    encoder.text(features, FeatureId::PttIdBegin);
    encoder.text(features, FeatureId::PttIdEnd);

    writeFixed(writeImage, layout::FixedBlock);
    // The carried range goes back as read; with a read image that holds nothing it goes out as
    // zeros.
    for (int address = layout::CarriedFirst; address <= layout::CarriedLast; ++address)
        writeImage.setByteAt(address, readImage.byte(address));
    encoder.scanMask(editors.channels);

    // Only model codes 1 and 2 pick a block, at index code - 1; any other code, such as
    // validateForWrite's 0, leaves those bytes as the write image held them.
    if (modelCode == 1 || modelCode == 2) {
        const auto &block = layout::ModelBlocks[modelCode - 1];
        for (int i = 0; i < layout::ModelBlockSize; ++i)
            writeImage.setByteAt(layout::ModelBlock + i, block[i]);
    }

    // The stun area and the unsent positions are set to Unused first, so the stun code and type
    // written next win at any address they share.
    writeImage.fillAt(layout::StunAreaFirst, layout::StunAreaLast, layout::Unused);
    for (int position = layout::UnsentFirst; position <= layout::UnsentLast; ++position)
        writeImage.setByteAtPosition(position, layout::Unused);
    encoder.text(dtmf, DtmfId::StunCode, isBlank(dtmf.stunCode) ? QString() : dtmf.stunCode);
    encoder.stunType(dtmf);

    encoder.autodial(dtmf);
    // The spare range is filled after the autodial memories, so at a shared address the fill wins.
    writeImage.fillAt(layout::SpareFirst, layout::SpareLast, layout::Unused);

    // The Chinese procedure treats a message line of one blank as empty; the
    // English one writes the blank.
    auto messageLine = [language](const QString &line) {
        return language == Language::Chinese && isBlank(line) ? QString() : line;
    };
    // A one-blank line in Chinese mode thus becomes empty text, which writeText turns into a field
    // of 0xFF.
    encoder.text(features, FeatureId::MessageLine1, messageLine(features.messageLine1));
    encoder.text(features, FeatureId::MessageLine2, messageLine(features.messageLine2));
    return encoder.failures();
}

QList<TransferFailure> validateForWrite(const EditorState &editors, Language language)
{
    // In the scratch images the read image holds no radio bytes and model code 0 writes no model
    // block. Failures depend only on the editors' texts and the language, so they match what a
    // real encode would report, and both images are then dropped.
    ReadImage scratchRead;
    WriteImage scratchWrite;
    return encodeImage(editors, scratchRead, 0, scratchWrite, language);
}

QString describeFailure(const TransferFailure &failure, Language language)
{
    const bool english = language == Language::English;
    QString place;
    switch (failure.editor) {
    // The column index picks the header from the language's header set, so the place reads
    // "Channel 3, " followed by that header.
    case TransferFailure::Editor::ChannelTable: {
        const auto headers = english ? vocab::HeaderSet::English : vocab::HeaderSet::Chinese;
        place = (english ? QStringLiteral("Channel %1, %2") : QStringLiteral("信道 %1，%2"))
                    .arg(failure.row)
                    .arg(vocab::channelHeaders(headers).at(failure.column));
        break;
    }
    case TransferFailure::Editor::OptionalFeatures:
        place = (english ? QStringLiteral("Optional Features, %1") : QStringLiteral("可选功能，%1"))
                    .arg(captions::controlLabel(captions::featureCaptions(), failure.control, language));
        break;
    case TransferFailure::Editor::Dtmf:
        // "sg2" marks an autodial failure, whose row holds the memory number; any other DTMF
        // failure is named by its control's label.
        if (failure.control == QLatin1String("sg2"))
            place = (english ? QStringLiteral("DTMF, Autodial Memory %1")
                             : QStringLiteral("DTMF，自动拨号存储器 %1"))
                        .arg(failure.row);
        else
            place = (english ? QStringLiteral("DTMF, %1") : QStringLiteral("DTMF，%1"))
                        .arg(captions::controlLabel(captions::dtmfCaptions(), failure.control, language));
        break;
    }

    QString reason;
    switch (failure.error) {
    // None gives an empty reason, so the message ends after the quoted text.
    case ConversionError::None:
        break;
    case ConversionError::NotANumber:
        reason = english ? QStringLiteral("is not a number") : QStringLiteral("不是有效的数字");
        break;
    case ConversionError::NotWholeNumber:
        reason = english ? QStringLiteral("has too many decimals") : QStringLiteral("小数位数不正确");
        break;
    case ConversionError::NotOctal:
        reason = english ? QStringLiteral("is not a DQT code (digits 0 to 7)")
                         : QStringLiteral("不是有效的DQT码（数字0-7）");
        break;
    case ConversionError::OutOfRange:
        reason = english ? QStringLiteral("is out of range") : QStringLiteral("超出范围");
        break;
    case ConversionError::TooLong:
        reason = english ? QStringLiteral("is too long") : QStringLiteral("太长");
        break;
    case ConversionError::NotEncodable:
        reason = english ? QStringLiteral("holds characters the radio cannot store")
                         : QStringLiteral("含有电台无法保存的字符");
        break;
    }
    // The quoted text is the failing input as it stood, giving an English message shaped like
    // "Place: "abc" is not a number".
    return english ? QStringLiteral("%1: \"%2\" %3").arg(place, failure.text, reason)
                   : QStringLiteral("%1：“%2”%3").arg(place, failure.text, reason);
}

} // namespace korvel
