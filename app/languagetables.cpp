/*
 * Holds the language switch's caption tables and the value translations it applies. Menu and
 * toolbar captions live in static ControlCaption tables; each row gives a control's design caption
 * and the captions the Chinese and English conversions write, and lookups return pointers into
 * those tables. Channel cells are translated column by column through the vocabulary's parallel
 * pick lists. Optional features are copied field by field as the settings' field descriptors
 * direct. The window titles depend on the target language and on which caller converts; the help
 * window to close depends on the target language alone.
 */
#include "app/languagetables.h"

#include "editors/settingfields.h"

namespace korvel::captions {

// Any set other than AtStart and Chinese yields the English caption.
QString ControlCaption::text(CaptionSet set) const
{
    switch (set) {
    case CaptionSet::AtStart:
        return atStart;
    case CaptionSet::Chinese:
        return chinese;
    case CaptionSet::English:
        break;
    }
    return english;
}

const QList<ControlCaption> &menuCaptions()
{
    // The design uses full-width parentheses (with a few mixed ones); the
    // conversion to Chinese writes ASCII parentheses.
    static const QList<ControlCaption> table = {
        {"F1", "文件（&F）", "文件(&F)", "File(&F)"},
        {"N2", "新建（&N)", "新建(&N)", "New(&N)"},
        {"O1", "打开（&O）", "打开(&O)", "Open(&O)"},
        {"S2", "保存（&S）", "保存(&S)", "Save(&S)"},
        {"N4", "打印（&P)", "打印(&P)", "Print(&P)"},
        {"N5", "打印（&P）", "打印预览(&V)", "Print Preview(&V)"},
        {"X1", "退出（&X）", "退出(&X)", "Exit(&X)"},
        {"N1", "编辑（&E）", "编辑(&E)", "Edit(&E)"},
        {"N15", "可选功能（&O）", "可选功能(&O)", "Optional Features(&O)"},
        {"P1", "编程（&P）", "编程(&P)", "Program(&P)"},
        {"N7", "从对讲机读取数据", "从对讲机读取数据", "Read Data From Radio"},
        {"N8", "向对讲机写入数据", "向对讲机写入数据", "Write Data To Radio"},
        {"S1", "设置&（S）", "设置(&S)", "Setup(&S)"},
        {"N9", "通信端口（&C）", "通信端口(&C)", "Communication Port(&C)"},
        {"N10", "语言文件（&L）", "语言文件(&L)", "Language Setup(&L)"},
        {"H1", "帮助（&H）", "帮助(&H)", "Help(&H)"},
        {"N11", "帮助主题（&H）", "帮助主题(&H)", "Help Topics(&H)"},
        {"N12", "关于（&A）", "关于(&A)", "About(&A)"},
    };
    return table;
}

const QList<ControlCaption> &toolButtonHints()
{
    static const QList<ControlCaption> table = {
        {"ToolButton2", "新建", "新建", "New"},       {"ToolButton3", "打开", "打开", "Open"},
        {"ToolButton4", "保存", "保存", "Save"},      {"ToolButton6", "写频", "写频", "Write Freq"},
        {"ToolButton7", "读频", "读频", "Read Freq"}, {"ToolButton9", "打印", "打印", "Print"},
        {"ToolButton11", "帮助", "帮助", "Help"},
    };
    return table;
}

// Menu captions are searched before toolbar hints, and the first exact name match is returned.
const ControlCaption *findCaption(const QString &control)
{
    for (const QList<ControlCaption> *table : {&menuCaptions(), &toolButtonHints()})
        for (const ControlCaption &entry : *table)
            if (entry.control == control)
                return &entry;
    return nullptr;
}

// Maps each caption set onto the vocabulary's matching header set; the returned list is the one
// the vocabulary holds, passed by reference.
const QStringList &gridHeaders(CaptionSet set)
{
    switch (set) {
    case CaptionSet::AtStart:
        return vocab::channelHeaders(vocab::HeaderSet::AtStart);
    case CaptionSet::Chinese:
        return vocab::channelHeaders(vocab::HeaderSet::Chinese);
    case CaptionSet::English:
        break;
    }
    return vocab::channelHeaders(vocab::HeaderSet::English);
}

WindowTitles startTitles()
{
    return {QStringLiteral("Korvel写频软件 V1.0"), QStringLiteral("ZV写频软件 V1.2")};
}

// Both returned titles are the same string. The caller picks the pair of strings and the target
// language picks between them: English for Language::English, Chinese for anything else.
WindowTitles convertedTitles(Language language, ConversionVariant variant)
{
    QString caption;
    if (variant == ConversionVariant::LanguageDialog)
        caption = language == Language::English ? QStringLiteral("Torvik Write Freq V1.2")
                                                : QStringLiteral("Korvel写频软件 V1.0");
    else
        caption = language == Language::English ? QStringLiteral("Meridan Write Freq V1.2")
                                                : QStringLiteral("Meridan对讲机写频软件 V1.2");
    // The conversions give the application the window's caption as its title.
    return {caption, caption};
}

// Returns the title of the help window in the language being left: a switch to English closes the
// Chinese help window, and a switch to Chinese closes the English one.
QString helpWindowToClose(Language newLanguage)
{
    return newLanguage == Language::English ? QStringLiteral("TorvikZV帮助")
                                            : QStringLiteral("Torvik ZV Help");
}

namespace {

/** The text paired with `text` in two parallel lists, or a null QString when `from` does not hold it. */
QString pairedText(const QStringList &from, const QStringList &to, const QString &text)
{
    // indexOf finds the first occurrence, so a text listed twice in `from` always pairs with its
    // first position; an index beyond the end of `to` gives a null QString.
    const qsizetype index = from.indexOf(text);
    return index >= 0 && index < to.size() ? to.at(index) : QString();
}

} // namespace

// The source language is always the other one from the target, so each call translates in one
// direction only. For example, in a pick-list column the source entry at index 1 becomes the
// target entry at index 1.
QString translateChannelValue(int column, const QString &text, Language target)
{
    const Language source = target == Language::English ? Language::Chinese : Language::English;
    switch (column) {
    case ChannelTable::ColDecode:
    case ChannelTable::ColEncode:
        // Only the None word changes; tones read the same in both languages.
        return text == vocab::noneWord(source) ? vocab::noneWord(target) : text;
    case ChannelTable::ColPower:
    case ChannelTable::ColBandwidth:
    case ChannelTable::ColScan:
    case ChannelTable::ColSignal:
    case ChannelTable::ColPttId: {
        // The pick lists of these columns are in the same order in both languages.
        const QString paired =
            pairedText(vocab::channelEntries(column, source), vocab::channelEntries(column, target), text);
        // A null result means the text is not a source entry, such as a value already in the
        // target language, so the text is kept.
        return paired.isNull() ? text : paired;
    }
    default:
        return text;
    }
}

// Walks every feature field descriptor and writes only the check or text member that descriptor
// points at in the target.
void copyFeatures(const OptionalFeatures &source, OptionalFeatures &target, Language targetLanguage)
{
    const bool toEnglish = targetLanguage == Language::English;
    for (const fields::FeatureField &field : fields::featureFields()) {
        if (field.kind == fields::Kind::Check) {
            // Check states do not depend on language and are copied as they are.
            target.*field.check = source.*field.check;
            continue;
        }
        const QString &text = source.*field.text;
        QString &out = target.*field.text;
        if (field.translation == fields::Translation::Same) {
            out = text;
            continue;
        }
        // The first member of a pair is matched when converting to English and the second when
        // converting to Chinese; the other member is written, and the first matching pair wins.
        bool found = false;
        for (const auto &pair : vocab::featureEntryPairs(field.id)) {
            if (text == (toEnglish ? pair.first : pair.second)) {
                out = toEnglish ? pair.second : pair.first;
                found = true;
                break;
            }
        }
        // Without a match, an EntryElseCopy field takes the source text; any other translation
        // kind leaves the target's text as it was.
        if (!found && field.translation == fields::Translation::EntryElseCopy)
            out = text;
    }
}

// The dialog is captioned in the language in force when it opens, not the one picked in it.
LanguageDialogCaptions languageDialogCaptions(Language current)
{
    if (current == Language::English)
        return {"Language Setup", "Language Modal", "English", "OK", "Cancel"};
    return {"语言设置", "语言模式", "中文", "确定", "取消"};
}

const QStringList &languageEntries()
{
    static const QStringList entries = {"中文", "English"};
    return entries;
}

} // namespace korvel::captions
