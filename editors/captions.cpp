/*
 * Keeps both dialogs' captions as function-local static lists, built on first use, and answers
 * lookups by scanning them in order. captionOf returns the text of the first entry whose control
 * name matches. controlLabel builds on captionOf to name any control for the user, and falls back
 * to the control's own name so a label is never empty.
 */
#include "editors/captions.h"

namespace korvel::captions {

QString featuresTitle(Language language)
{
    return language == Language::English ? QStringLiteral("Optional Features") : QStringLiteral("可选功能");
}

const QList<Caption> &featureCaptions()
{
    static const QList<Caption> list = {
        {"GroupBox2", "基本设置", "Basic Setup"},
        {"c1", "超时定时器(TOT)[S]", "Time Out Timer[TOT][s]"},
        {"c2", "超时定时器预警[S]", "TOT Pre-Alert[s]"},
        {"c3", "静噪电平", "Squelch Level"},
        {"c4", "麦克风灵敏度", "Mic Sensitivity"},
        {"c5", "语音通知", "Voice Annunciation"},
        {"CheckBox1", "扰频器激活", "Scrambler Activation"},
        {"CheckBox2", "扰频器备份", "Scrambler Backup"},
        {"CheckBox8", "省电", "Battery Save"},
        {"CheckBox7", "哗音", "Beep"},
        {"GroupBox7", "VOX", "VOX"},
        {"CheckBox3", "VOX功能", "VOX Function"},
        {"c6", "VOX增益电平", "VOX Gain Level"},
        {"c7", "VOX延迟时间[S]", "VOX Delay Time[s]"},
        {"CheckBox4", "取消操作", "Cancel Operation"},
        {"CheckBox5", "VOX可进行调音", "VOX Proceed Tone"},
        {"CheckBox6", "接收时禁止VOX", "VOX Inhibit On Receive"},
        {"GroupBox8", "PTT ID", "PTT ID"},
        {"c8", "PTT ID类型", "PTT ID Type"},
        {"c9", "PTT ID", "PTT ID"},
        {"Edit1", "发射开始", "Begin of TX"},
        {"Edit2", "发射结束", "End of TX"},
        {"GroupBox5", "键设置", "Key Assignment"},
        {"C10", "PF1：", "PF1："},
        {"C11", "PF2：", "PF2："},
        {"GroupBox6", "嵌入信息", "Embedded Message"},
        {"Button1", "默认", "Default"},
        {"Button2", "关闭", "Close"},
    };
    return list;
}

const QList<Caption> &dtmfCaptions()
{
    // Some Chinese texts here end in a blank, such as the cb2 and cb9 entries. captionOf returns
    // them as stored, and controlLabel trims them.
    static const QList<Caption> list = {
        {"GroupBox2", "编码", "Decode"},
        {"cb1", "DTMF速率[数字/s]", "DTMF Speed[digit/s]"},
        {"cb2", "首位数码时间[Ms] ", "First Digit Time[Ms]"},
        {"cb3", "首位数码延迟[Ms]", "First Digit Delay[Ms]"},
        {"cb4", "*和#音时间[Ms] ", "* and # Tone[Ms]"},
        {"cb5", "D键设定[S]", "D Code Assignment[S]"},
        {"CheckB1", "DTMF侧音", "DTMF Side Tone"},
        {"GroupBox5", "解码", "Encode"},
        {"Edit1", "ID码", "ID Code"},
        {"cb6", "组呼码", "Group Code"},
        {"cb7", "自动复位定时器[S]", "Auto Reset Timer[s]"},
        {"cb8", "呼叫告警", "Call Alert"},
        {"cb9", "自动应答 ", "Transpond"},
        {"CheckB2", "清除自动应答 ", "Clear to Transpond"},
        {"GroupBox1", "遥毙", "Stun"},
        {"Edit2", "遥毙码", "Stun Code"},
        {"Cb10", "遥毙类型", "Stun Type"},
        {"Button1", "默认", "Default"},
        {"Button2", "关闭", "Close"},
    };
    return list;
}

QString captionOf(const QList<Caption> &list, const QString &control, Language language)
{
    // Linear scan over at most 28 entries. An unknown control gives an empty string.
    for (const Caption &c : list)
        if (c.control == control)
            return c.text(language);
    return {};
}

// The test compares list addresses, not contents, so the Edit3/Edit4 rule applies only to the list
// featureCaptions returns. For example, Edit4 in English gives "Embedded Message 2".
QString controlLabel(const QList<Caption> &list, const QString &control, Language language)
{
    // The two embedded message lines have no label of their own: they share their group's caption.
    if (&list == &featureCaptions() &&
        (control == QLatin1String("Edit3") || control == QLatin1String("Edit4")))
        return captionOf(list, QStringLiteral("GroupBox6"), language) +
               (control == QLatin1String("Edit3") ? QStringLiteral(" 1") : QStringLiteral(" 2"));
    // Trimming comes before the empty test, so a caption made only of blanks also falls back to
    // the control name.
    const QString caption = captionOf(list, control, language).trimmed();
    return caption.isEmpty() ? control : caption;
}

} // namespace korvel::captions
