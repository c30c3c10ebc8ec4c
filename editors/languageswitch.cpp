/*
 * Converts all editors to a target language. The channel table's list columns and header row are
 * translated, the source features instance is copied into the target's instance, and the DTMF
 * lists are rewritten. applyLanguageChoice wraps this with the mode flag, the stored value, the
 * caption exchange and the enable refresh. It does nothing when the flag already means the chosen
 * language.
 */
#include "editors/languageswitch.h"

#include "editors/dtmfsettings.h"
#include "editors/optionalfeatures.h"

namespace korvel {

using captions::ConversionVariant;

namespace {

void convertChannelTable(ChannelTable &table, Language target)
{
    // Rows 1-16 and columns 3-9 only; the frequencies and channel numbers pass unchanged.
    for (int row = 1; row < ChannelTable::RowCount; ++row)
        for (int col = ChannelTable::ColDecode; col <= ChannelTable::ColPttId; ++col)
            table.setCell(col, row, captions::translateChannelValue(col, table.cell(col, row), target));
    // Column 9 ("PTT ID") reads the same in both languages and is left alone.
    const QStringList &headers = captions::gridHeaders(captions::captionSetOf(target));
    // Columns 0-8; the bound excludes the PTT ID column.
    for (int col = 0; col < ChannelTable::ColPttId; ++col)
        table.setCell(col, 0, headers.at(col));
}

} // namespace

ConversionResult convertEditors(EditorState &editors, Language target, ConversionVariant variant)
{
    convertChannelTable(editors.channels, target);
    if (target == Language::English) {
        // The target language's instance is overwritten from the other one.
        captions::copyFeatures(editors.chineseFeatures, editors.englishFeatures, Language::English);
        dtmfListsToEnglish(editors.dtmf);
    } else {
        captions::copyFeatures(editors.englishFeatures, editors.chineseFeatures, Language::Chinese);
        dtmfListsToChinese(editors.dtmf);
    }
    return {target, captions::convertedTitles(target, variant)};
}

ConversionResult ConvertToEnglish(EditorState &editors, ConversionVariant variant)
{
    return convertEditors(editors, Language::English, variant);
}

ConversionResult ConvertToChinese(EditorState &editors, ConversionVariant variant)
{
    return convertEditors(editors, Language::Chinese, variant);
}

LanguageChoice applyLanguageChoice(EditorState &editors, std::int32_t &englishMode, Language chosen)
{
    LanguageChoice choice;
    // Any non-zero flag already means English, e.g. flag 5 with English chosen returns changed =
    // false.
    if (languageOf(englishMode) == chosen)
        return choice;
    choice.changed = true;
    englishMode = chosen == Language::English ? -1 : 0; // "all bits set" for English
    choice.helpWindowTitle = captions::helpWindowToClose(chosen);
    // The flag is stored as -1, but this value is 1.
    choice.storedLanguageValue = chosen == Language::English ? 1 : 0;
    choice.conversion = convertEditors(editors, chosen, ConversionVariant::LanguageDialog);
    // Runs only on a real change, so captionsEnglish toggles once per switch.
    swapDtmfCaptions(editors.dtmf);
    // The refresh works on the instance just filled by copyFeatures.
    refreshFeatureStates(editors.features(chosen), chosen);
    return choice;
}

} // namespace korvel
