/*
 * Builds every value list once as a function-local static and returns references to it, so a
 * caller may keep a returned reference for the program's lifetime. Lists that depend on the
 * language are two-element arrays indexed 0 for Chinese and 1 for English, and any language other
 * than English gets the Chinese list. A setting with no list gets a shared empty list rather than
 * a failure.
 */
#include "editors/vocabulary.h"

namespace korvel::vocab {

namespace {

// Counts from `from` to `to` inclusive in steps of `step`; numbers(15, 600, 15) gives 40 strings,
// "15" to "600", and a `from` greater than `to` gives an empty list.
QStringList numbers(int from, int to, int step = 1)
{
    QStringList list;
    for (int n = from; n <= to; n += step)
        list << QString::number(n);
    return list;
}

// Returns a reference to one of its arguments, so it must only be given objects that outlive the
// caller, as the statics here do.
template <typename T>
const T &pick(Language language, const T &chinese, const T &english)
{
    return language == Language::English ? english : chinese;
}

} // namespace

// Any language other than English returns the Chinese word.
QString noneWord(Language language)
{
    return language == Language::English ? QStringLiteral("None") : QStringLiteral("无");
}

const QStringList &qtTones()
{
    static const QStringList tones = {
        "67.0",  "69.3",  "71.9",  "74.4",  "77.0",  "79.7",  "82.5",  "85.4",  "88.5",  "91.5",
        "94.8",  "97.4",  "100.0", "103.5", "107.2", "110.9", "114.8", "118.8", "123.0", "127.3",
        "131.8", "136.5", "141.3", "146.2", "151.4", "156.7", "159.8", "162.2", "165.5", "167.9",
        "171.3", "173.8", "177.3", "179.9", "183.5", "186.2", "189.9", "192.8", "196.6", "199.5",
        "203.5", "206.5", "210.7", "218.1", "225.7", "229.1", "233.6", "241.8", "250.3", "254.1"};
    return tones;
}

const QStringList &dqtCodes()
{
    static const QStringList codes = {
        "023", "025", "026", "031", "032", "043", "047", "051", "054", "065", "071", "072", "073", "074",
        "114", "115", "116", "125", "131", "132", "134", "143", "152", "155", "156", "162", "165", "172",
        "174", "205", "223", "226", "243", "244", "245", "251", "261", "263", "265", "271", "306", "311",
        "315", "331", "343", "346", "351", "364", "365", "371", "411", "412", "413", "423", "431", "432",
        "445", "464", "465", "466", "503", "506", "516", "532", "546", "565", "606", "612", "624", "627",
        "631", "632", "654", "662", "664", "703", "712", "723", "731", "732", "734", "743", "754"};
    return codes;
}

// Both lists are built on the first call and hold 1 + 50 + 83 + 83 = 217 entries; they differ only
// in entry 0, the none word.
const QStringList &toneList(Language language)
{
    auto build = [](Language lang) {
        QStringList list{noneWord(lang)};
        list << qtTones();
        // All N-suffixed codes come before all I-suffixed ones, so index 51 is "D023N" and index
        // 134 is "D023I".
        for (const QString &code : dqtCodes())
            list << QStringLiteral("D%1N").arg(code);
        for (const QString &code : dqtCodes())
            list << QStringLiteral("D%1I").arg(code);
        return list;
    };
    static const QStringList chinese = build(Language::Chinese);
    static const QStringList english = build(Language::English);
    return pick(language, chinese, english);
}

// The at-start set differs from the Chinese set only in having no space inside the two QT/DQT
// captions.
const QStringList &channelHeaders(HeaderSet set)
{
    static const QStringList atStart = {"信道",     "接收频率", "发射频率", "QT/DQT解码", "QT/DQT编码",
                                        "发射功率", "宽/窄",    "扫描添加", "可选信令",   "PTT ID"};
    static const QStringList chinese = {"信道",     "接收频率", "发射频率", "QT/DQT 解码", "QT/DQT 编码",
                                        "发射功率", "宽/窄",    "扫描添加", "可选信令",    "PTT ID"};
    static const QStringList english = {"CH.",        "RX Frequency", "TX Frequency", "QT/DQT Dec",
                                        "QT/DQT Enc", "TX Power",     "W/N",          "Scan Add",
                                        "Opt Signal", "PTT ID"};
    // HeaderSet::English and any value outside the enum fall through to the English captions.
    switch (set) {
    case HeaderSet::AtStart:
        return atStart;
    case HeaderSet::Chinese:
        return chinese;
    case HeaderSet::English:
        break;
    }
    return english;
}

const QStringList &channelEntries(int column, Language language)
{
    static const QStringList power[2] = {{"高", "低"}, {"High", "Low"}};
    static const QStringList bandwidth[2] = {{"宽带", "窄带"}, {"Wide", "Narrow"}};
    static const QStringList scan[2] = {{"有", "无"}, {"Yes", "No"}};
    static const QStringList signal[2] = {{"无", "DTMF"}, {"None", "DTMF"}};
    static const QStringList pttId[2] = {{"关", "开"}, {"Off", "On"}};
    static const QStringList none;
    const int l = language == Language::English ? 1 : 0;
    switch (column) {
    case ChannelTable::ColPower:
        return power[l];
    case ChannelTable::ColBandwidth:
        return bandwidth[l];
    case ChannelTable::ColScan:
        return scan[l];
    case ChannelTable::ColSignal:
        return signal[l];
    case ChannelTable::ColPttId:
        return pttId[l];
    // Every other column gets the shared empty list, so a caller can test isEmpty() to see whether
    // a column is pick-only.
    default:
        return none;
    }
}

// Tone columns default to the none word and pick-only columns to their first entry, for example
// "高" or "High" for power and "无" or "None" for signalling; any other column gets an empty string.
QString newChannelDefault(int column, Language language)
{
    switch (column) {
    case ChannelTable::ColDecode:
    case ChannelTable::ColEncode:
        return noneWord(language);
    case ChannelTable::ColPower:
    case ChannelTable::ColBandwidth:
    case ChannelTable::ColScan:
    case ChannelTable::ColSignal:
    case ChannelTable::ColPttId:
        return channelEntries(column, language).first();
    default:
        return {};
    }
}

const QStringList &featureEntries(FeatureId setting, Language language)
{
    static const QStringList tot = numbers(15, 600, 15);
    // Shared by two settings: entry 0 is the off word and entries 1 to 10 are the numbers, 11
    // entries in all.
    static const QStringList offTo10[2] = {QStringList{"关"} + numbers(1, 10),
                                           QStringList{"Off"} + numbers(1, 10)};
    static const QStringList squelch = numbers(0, 9);
    static const QStringList mic[2] = {{"常规", "高"}, {"Normal", "High"}};
    // The English list puts English before Chinese, the reverse of the Chinese list's order, which
    // is why featureEntryPairs pairs this setting by meaning.
    static const QStringList voice[2] = {{"关", "中文", "英文"}, {"Off", "English", "Chinese"}};
    static const QStringList voxDelay = {"0.3", "0.5", "1", "1.5", "2", "3"};
    static const QStringList pttType = {"DTMF"};
    static const QStringList pttWhen[2] = {{"发射开始", "发射结束", "两者"}, {"BOT", "EOT", "BOTH"}};
    static const QStringList keys[2] = {
        {"无", "自动拨号", "按键锁定", "按键锁定及备份", "监听", "监听瞬时", "扫描", "扫描+暂时删除",
         "扰频器", "取消静噪", "瞬时取消静噪", "暂时删除"},
        {"None", "Autodial", "Key Lock", "Key Lock With Backup", "Monitor", "Monitor Momentary", "Scan",
         "Scan+Temporary Delete", "Scrambler", "Squelch Off", "Squelch Off Momentary", "Temporary Delete"}};
    const int l = language == Language::English ? 1 : 0;
    switch (setting) {
    case FeatureId::TimeOutTimer:
        return tot;
    case FeatureId::TotPreAlert:
    case FeatureId::VoxGainLevel:
        return offTo10[l];
    case FeatureId::SquelchLevel:
        return squelch;
    case FeatureId::MicSensitivity:
        return mic[l];
    case FeatureId::VoiceAnnunciation:
        return voice[l];
    case FeatureId::VoxDelayTime:
        return voxDelay;
    case FeatureId::PttIdType:
        return pttType;
    case FeatureId::PttIdTiming:
        return pttWhen[l];
    case FeatureId::Pf1Key:
    case FeatureId::Pf2Key:
        return keys[l];
    default:
        break;
    }
    // Settings that are not lists, and any value not handled above, get this shared empty list.
    static const QStringList none;
    return none;
}

QList<QPair<QString, QString>> featureEntryPairs(FeatureId setting)
{
    // The voice annunciation list is ordered differently in the two
    // languages, so it is paired by meaning; the other lists pair by position.
    if (setting == FeatureId::VoiceAnnunciation)
        return {{"关", "Off"}, {"中文", "Chinese"}, {"英文", "English"}};
    // A list shared by both languages comes back as the same object, so every position matches and
    // no pair is made; for TotPreAlert only ("关", "Off") is produced. Pairing stops at the end of
    // the shorter list.
    const QStringList &zh = featureEntries(setting, Language::Chinese);
    const QStringList &en = featureEntries(setting, Language::English);
    QList<QPair<QString, QString>> pairs;
    for (qsizetype i = 0; i < zh.size() && i < en.size(); ++i)
        if (zh.at(i) != en.at(i))
            pairs.append({zh.at(i), en.at(i)});
    return pairs;
}

const QStringList &dtmfEntries(DtmfId setting, Language language)
{
    static const QStringList speed = {"6", "8", "10", "15"};
    static const QStringList digitTime = {"0", "100", "500", "1000"};
    // 19 entries, "100" to "1000" in steps of 50.
    static const QStringList delay = numbers(100, 1000, 50);
    // 17 entries: the D-code word, then "1" to "16".
    static const QStringList dKey[2] = {QStringList{"D码"} + numbers(1, 16),
                                        QStringList{"D Code"} + numbers(1, 16)};
    static const QStringList group[2] = {{"关", "A", "B", "C", "D", "*", "#"},
                                         {"Off", "A", "B", "C", "D", "*", "#"}};
    static const QStringList reset[2] = {QStringList{"关"} + numbers(1, 15),
                                         QStringList{"Off"} + numbers(1, 15)};
    static const QStringList alert[2] = {{"关", "常规", "连续"}, {"Off", "Normal", "Continuous"}};
    static const QStringList transpond[2] = {{"关", "告警", "ID码"}, {"Off", "Alert", "ID Code"}};
    // The stun type list is the same English text in both languages.
    static const QStringList stunType = {"TX Inhibit", "TX/RX Inhibit"};
    const int l = language == Language::English ? 1 : 0;
    switch (setting) {
    case DtmfId::DtmfSpeed:
        return speed;
    case DtmfId::FirstDigitTime:
    case DtmfId::StarHashTime:
        return digitTime;
    case DtmfId::FirstDigitDelay:
        return delay;
    case DtmfId::DKeyAssignment:
        return dKey[l];
    case DtmfId::GroupCode:
        return group[l];
    case DtmfId::AutoResetTimer:
        return reset[l];
    case DtmfId::CallAlert:
        return alert[l];
    case DtmfId::Transpond:
        return transpond[l];
    case DtmfId::StunType:
        return stunType;
    default:
        break;
    }
    static const QStringList none;
    return none;
}

// Holds the same three words as dtmfEntries(CallAlert, Chinese) in another order: there the off
// word comes first, here it comes last.
const QStringList &dtmfDesignCallAlert()
{
    static const QStringList design = {"常规", "连续", "关"};
    return design;
}

} // namespace korvel::vocab
