/*
 * Inspects a whole read image without the editors. imageModel matches the model block against the
 * known blocks, and firstFrequencies scans channel receive codes in channel order. compareWritten
 * checks each address that writePosition accepts against the read-back. settingName turns an
 * address into a caption-based name by trying the address ranges, the text fields and then the
 * DTMF and feature control tables in a fixed order. differingSettings feeds each difference
 * through settingName and keeps each name once, in the order first met.
 */
#include "image/imagecheck.h"

#include "editors/captions.h"
#include "editors/settingfields.h"
#include "editors/vocabulary.h"
#include "image/codecs.h"
#include "image/transfertables.h"

#include <algorithm>

namespace korvel {

namespace {

using namespace layout;

bool english(Language language)
{
    return language == Language::English;
}

QString inFeatures(const QString &control, Language language)
{
    QString label = captions::controlLabel(captions::featureCaptions(), control, language);
    // Drops every trailing ASCII or full-width colon so that the caption reads as a name after the
    // comma.
    while (label.endsWith(QLatin1Char(':')) || label.endsWith(QChar(0xFF1A)))
        label.chop(1);
    return (english(language) ? QStringLiteral("Optional Features, %1") : QStringLiteral("可选功能，%1"))
        .arg(label);
}

QString inDtmf(const QString &control, Language language)
{
    return (english(language) ? QStringLiteral("DTMF, %1") : QStringLiteral("DTMF，%1"))
        .arg(captions::controlLabel(captions::dtmfCaptions(), control, language));
}

bool within(int address, const TextField &field)
{
    // Uses the width, not the capacity, so the two bytes past the stun code's eight characters
    // (0x1F8-0x1F9) still count as the stun code.
    return address >= field.address && address < field.address + field.width;
}

/** The dialog control that owns a settings-block byte, or an empty name. */
template <typename Table>
QString controlAt(const Table &table, int address)
{
    // The first codec whose address matches wins; its setting's control name is returned.
    for (const auto &codec : table)
        if (codec.address == address)
            return QString::fromLatin1(fields::field(codec.setting).control);
    return {};
}

QString featureControlAt(int address)
{
    // All three tables are searched, and the first non-empty name in the order lists, numbers,
    // checks is taken.
    for (const QString &name :
         {controlAt(transfer::featureLists(), address), controlAt(transfer::featureNumbers(), address),
          controlAt(transfer::featureChecks(), address)})
        if (!name.isEmpty())
            return name;
    return {};
}

QString dtmfControlAt(int address)
{
    for (const QString &name :
         {controlAt(transfer::dtmfLists(), address), controlAt(transfer::dtmfNumbers(), address),
          controlAt(transfer::dtmfChecks(), address)})
        if (!name.isEmpty())
            return name;
    return {};
}

} // namespace

QString imageModel(const ReadImage &image)
{
    // All eight bytes must match. For the first block, bytes 1-4 give the "3207" named in the
    // header.
    for (const auto &block : ModelBlocks) {
        bool same = true;
        for (int i = 0; i < ModelBlockSize; ++i)
            same = same && image.byte(ModelBlock + i) == block[std::size_t(i)];
        // The model name is the four characters after the block's first byte.
        if (same)
            return QString::fromLatin1(reinterpret_cast<const char *>(block.data()) + 1, 4);
    }
    return QStringLiteral("unknown");
}

QStringList firstFrequencies(const ReadImage &image, int count)
{
    QStringList texts;
    // Stops after `count` texts or after channel 16, whichever comes first. Empty channels and
    // codes whose top nibble is 10 or more give no text, so fewer than `count` texts can come
    // back, and a count of 0 or less gives an empty list.
    for (int n = 1; n <= ChannelCount && texts.size() < count; ++n) {
        const std::uint32_t code = image.dword(channelAddress(n) + channel::RxFrequency);
        const QString text = code == NoFrequency ? QString() : frequencyText(code);
        if (!text.isEmpty())
            texts << text;
    }
    return texts;
}

QList<ImageDifference> compareWritten(const WriteImage &sent, const ReadImage &readBack)
{
    QList<ImageDifference> differences;
    // Addresses outside the written ranges, such as 0x180-0x1B7 and 0x340-0x3FF, are skipped
    // because they are never sent.
    for (int address = 0; address < ReadImage::Size; ++address) {
        if (!writePosition(address))
            continue;
        const std::uint8_t expected = sent.byteAt(address);
        const std::uint8_t found = readBack.byte(address);
        if (expected != found)
            differences.append({address, expected, found});
    }
    return differences;
}

QString settingName(int address, Language language)
{
    const bool en = english(language);
    // Covers 0x010 up to channelAddress(17) = 0x110. Example: 0x035 gives (0x25 / 16) + 1 = 3, so
    // "Channel 3".
    if (address >= ChannelBase && address < channelAddress(ChannelCount + 1))
        return (en ? QStringLiteral("Channel %1") : QStringLiteral("信道 %1"))
            .arg((address - ChannelBase) / ChannelRecordSize + 1);
    if (address == ScanMaskLow || address == ScanMaskHigh) {
        // Column 7 of the channel headers is used as the scan column's title. ScanMaskLow names
        // channels 1-8 and ScanMaskHigh names channels 9-16.
        const QString scan =
            vocab::channelHeaders(en ? vocab::HeaderSet::English : vocab::HeaderSet::Chinese).at(7);
        const int first = address == ScanMaskLow ? 1 : 9;
        return (en ? QStringLiteral("%1 (channels %2-%3)") : QStringLiteral("%1（信道 %2-%3）"))
            .arg(scan)
            .arg(first)
            .arg(first + 7);
    }
    // Text fields and the stun type are named before the control tables are searched, so their
    // bytes get their own dialog labels.
    if (within(address, IdCodeField))
        return inDtmf(QStringLiteral("Edit1"), language);
    if (within(address, StunCodeField))
        return inDtmf(QStringLiteral("Edit2"), language);
    if (address == StunType)
        return inDtmf(QStringLiteral("Cb10"), language);
    // Covers 0x200-0x27F. Example: 0x215 gives 0x15 / 16 + 1 = 2.
    if (address >= AutodialBase && address < autodialAddress(AutodialCount + 1))
        return (en ? QStringLiteral("DTMF, Autodial Memory %1") : QStringLiteral("DTMF，自动拨号存储器 %1"))
            .arg((address - AutodialBase) / AutodialSize + 1);
    if (within(address, PttIdBeginField))
        return inFeatures(QStringLiteral("Edit1"), language);
    if (within(address, PttIdEndField))
        return inFeatures(QStringLiteral("Edit2"), language);
    if (within(address, MessageLine1Field))
        return inFeatures(QStringLiteral("Edit3"), language);
    if (within(address, MessageLine2Field))
        return inFeatures(QStringLiteral("Edit4"), language);
    // DTMF tables come first, so a byte listed in both kinds of table is named under DTMF.
    if (const QString control = dtmfControlAt(address); !control.isEmpty())
        return inDtmf(control, language);
    if (const QString control = featureControlAt(address); !control.isEmpty())
        return inFeatures(control, language);
    if (address >= ModelBlock && address < ModelBlock + ModelBlockSize)
        return en ? QStringLiteral("Model data") : QStringLiteral("机型数据");
    // Counts as fixed either when the address matches a SettingsFixed entry exactly, or when it
    // lies anywhere in 0x160-0x17D, which includes the carried bytes 0x169-0x16F.
    const bool fixed = std::any_of(SettingsFixed.begin(), SettingsFixed.end(),
                                   [address](const FixedByte &b) { return b.address == address; }) ||
                       (address >= FixedBlock.front().address && address <= FixedBlock.back().address);
    if (fixed)
        return en ? QStringLiteral("Fixed settings") : QStringLiteral("固定设置");
    // Whatever is left lands here, such as the head, the stun area outside its code and type, and
    // the spare area.
    return en ? QStringLiteral("Reserved area") : QStringLiteral("保留区");
}

QStringList differingSettings(const QList<ImageDifference> &differences, Language language)
{
    QStringList names;
    for (const ImageDifference &difference : differences) {
        const QString name = settingName(difference.address, language);
        // Duplicates are dropped by name, so several bytes of one channel give a single entry.
        if (!names.contains(name))
            names << name;
    }
    return names;
}

} // namespace korvel
