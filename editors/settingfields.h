#pragma once
// The settings of the optional features and DTMF dialogs, each listed once:
// where its value lives, how the dialog shows it, its default, its data file
// line, its caption and what the language switch does with it. The dialogs,
// the data file, the image transfer (whose table of bytes is keyed by these
// ids), the language switch and every message that names a setting read it.

#include "editors/editorstate.h"

#include <QString>
#include <QStringList>

#include <span>

namespace korvel::fields {

/** How a dialog shows a setting. */
enum class Kind {
    Pick,  // a pick list of texts
    Check, // a check box
    Text,  // an edit box
};

/** The characters an edit box takes, typed or pasted. */
enum class Chars {
    Any,
    Digits, // 0-9
    Dtmf,   // 0-9, A-D, * and #
};

/** What a language switch does with a setting's text. */
enum class Translation {
    Same,           // reads the same in both languages: copied as it is
    EntryElseCopy,  // an entry becomes its counterpart; any other text is copied as it is
    EntryElseLeave, // an entry becomes its counterpart; any other text leaves the target as it was
    FirstEntryOnly, // in place: only the first entry of the list and of the text changes language
    WholeList,      // in place: the list is rebuilt and an entry shown becomes its counterpart
};

/** One setting of a dialog whose values are held in `Settings`. */
template <typename Settings, typename Id>
struct Field
{
    Id id;
    /** The control's object name, the key of its caption. */
    const char *control;
    Kind kind;
    /** The text (Pick, Text) or the check state (Check). */
    QString Settings::*text = nullptr;
    bool Settings::*check = nullptr;
    /** The enable state the refreshes keep; null when the control is always enabled. */
    bool Settings::*enabled = nullptr;
    /** The list entries the language switch rewrites; null when the vocabulary's list is shown. */
    QStringList Settings::*items = nullptr;
    /** Line of the data file. */
    int line = 0;
    /** Default: the entry of the language's list (Pick), checked (Check), or the text (Text). */
    int defaultEntry = 0;
    bool defaultCheck = false;
    const char *defaultText = "";
    /** Longest text an edit box takes; 0 for no limit. */
    int maxLength = 0;
    Chars chars = Chars::Any;
    Translation translation = Translation::Same;
    /** Corrects the text when the edit box is left; null when nothing is checked. */
    void (*leaveCheck)(Settings &) = nullptr;
};

using FeatureField = Field<OptionalFeatures, FeatureId>;
using DtmfField = Field<DtmfSettings, DtmfId>;

/** Every setting of the optional features dialog, in id (tab) order. */
std::span<const FeatureField> featureFields();
/** Every setting of the DTMF dialog, in id (tab) order. */
std::span<const DtmfField> dtmfFields();

/** The entry of one setting. */
const FeatureField &field(FeatureId id);
const DtmfField &field(DtmfId id);

/** The setting stored on a data file line; nullptr when the line holds none of this dialog. */
const FeatureField *featureOnLine(int line);
const DtmfField *dtmfOnLine(int line);

/** Sets every setting of a list to its default; `entries` gives a pick list's entries in `language`. */
template <typename Settings, typename Id>
void restoreDefaults(Settings &settings, std::span<const Field<Settings, Id>> list,
                     const QStringList &(*entries)(Id, Language), Language language)
{
    for (const Field<Settings, Id> &f : list) {
        switch (f.kind) {
        case Kind::Pick:
            settings.*f.text = entries(f.id, language).at(f.defaultEntry);
            break;
        case Kind::Check:
            settings.*f.check = f.defaultCheck;
            break;
        case Kind::Text:
            settings.*f.text = QString::fromLatin1(f.defaultText);
            break;
        }
    }
}

/** The regular expression of the characters an edit box takes. */
QString charsPattern(Chars chars);

/** The first data file line of each dialog's settings and of the autodial memories. */
inline constexpr int FirstFeatureLine = 19;
inline constexpr int FirstDtmfLine = 42;
inline constexpr int FirstAutodialLine = 56;

/** Longest text of an autodial memory. */
inline constexpr int AutodialLength = 16;

} // namespace korvel::fields
