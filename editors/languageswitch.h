#pragma once
// The conversion of the editors' contents between Chinese and English: the
// channel table's values and headers, the optional features copy between
// the two dialog instances, and the DTMF lists. Windows apply the captions
// the result names.

#include "editors/editorstate.h"
#include "editors/languagetables.h"

#include <cstdint>

namespace korvel {

/** What a conversion leaves for the main window to show: its captions and titles. */
struct ConversionResult
{
    Language language = Language::Chinese;
    captions::WindowTitles titles;
};

/** Rewrites the editors into English (the Chinese optional features copied into the English ones); does not
 * touch EnglishMode. */
ConversionResult ConvertToEnglish(EditorState &editors, captions::ConversionVariant variant);
/** Rewrites the editors into Chinese (the English optional features copied into the Chinese ones); does not
 * touch EnglishMode. */
ConversionResult ConvertToChinese(EditorState &editors, captions::ConversionVariant variant);
/** ConvertToEnglish or ConvertToChinese by target language. */
ConversionResult convertEditors(EditorState &editors, Language target, captions::ConversionVariant variant);

/** Outcome of the language dialog's OK. */
struct LanguageChoice
{
    /** False when the chosen language was already in force: nothing changed, nothing to store. */
    bool changed = false;
    /** The value for the settings store's "temp2": 1 for English, 0 for Chinese. */
    int storedLanguageValue = 0;
    /** Help viewer window title to close, if such a window exists. */
    QString helpWindowTitle;
    ConversionResult conversion;
};

/**
 * The data side of the language dialog's OK: sets `englishMode` (the
 * application's EnglishMode flag), converts the
 * editors, exchanges the DTMF captions and refreshes the enable states of
 * the new language's optional features instance. The caller stores "temp2",
 * closes the help window, applies the captions and hides the dialogs.
 */
LanguageChoice applyLanguageChoice(EditorState &editors, std::int32_t &englishMode, Language chosen);

} // namespace korvel
