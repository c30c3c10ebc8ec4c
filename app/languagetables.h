#pragma once
// Every caption and value table of the language switch, as data. The
// conversion to English reads each table left to right, the conversion to
// Chinese right to left, so one table serves both directions.

#include "editors/editorstate.h"
#include "editors/vocabulary.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace korvel::captions {

/** Which captions the main window shows: its design, or what a conversion wrote. */
enum class CaptionSet { AtStart, Chinese, English };

/** The caption set a conversion into this language writes. */
constexpr CaptionSet captionSetOf(Language language)
{
    return language == Language::English ? CaptionSet::English : CaptionSet::Chinese;
}

/** The two callers of a conversion; they differ only in the window caption and application title. */
enum class ConversionVariant { LanguageDialog, Load };

/** One control's caption in the three sets. */
struct ControlCaption
{
    QString control; // designer name, such as "O1" or "ToolButton3"
    QString atStart;
    QString chinese;
    QString english;

    /** The caption of this control in the given set. */
    QString text(CaptionSet set) const;
};

/** Captions of the menus and menu items the conversions rewrite (F1, N2, O1 ... N12). */
const QList<ControlCaption> &menuCaptions();
/** Hints of the toolbar buttons the conversions rewrite (ToolButton2 ... ToolButton11). */
const QList<ControlCaption> &toolButtonHints();
/** Looks a control up in menuCaptions() and toolButtonHints(); nullptr when the conversions leave it alone.
 */
const ControlCaption *findCaption(const QString &control);

/** The header row of the channel table for a caption set (the three sets of the vocabulary). */
const QStringList &gridHeaders(CaptionSet set);

/** The main window caption and the application title. */
struct WindowTitles
{
    QString windowCaption;
    QString applicationTitle;

    bool operator==(const WindowTitles &other) const = default;
};
/** The titles of the window at start-up (before any conversion). */
WindowTitles startTitles();
/** The titles a conversion into a language writes, by caller. */
WindowTitles convertedTitles(Language language, ConversionVariant variant);

/** Title of the help viewer window that a switch into this language closes (the window of the other
 * language). */
QString helpWindowToClose(Language newLanguage);

/**
 * The channel value table for columns 3 to 9: the text a cell shows in the
 * target language, or the text itself when the table does not name it.
 */
QString translateChannelValue(int column, const QString &text, Language target);

/**
 * Copies one optional features instance into the other for a language
 * switch: texts and checks as each setting's translation says, enable
 * states untouched.
 */
void copyFeatures(const OptionalFeatures &source, OptionalFeatures &target, Language targetLanguage);

/** Captions of the language dialog LanguageDialog for the language in force. */
struct LanguageDialogCaptions
{
    QString caption;
    QString label1;
    QString shownEntry; // the C1 entry shown when the dialog opens
    QString button1;
    QString button2;
};
LanguageDialogCaptions languageDialogCaptions(Language current);
/** The two entries of C1, the same in both languages. */
const QStringList &languageEntries();

} // namespace korvel::captions
