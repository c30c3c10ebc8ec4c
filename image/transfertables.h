#pragma once
// The dialog controls that the transfer procedures move, as data: which byte
// each control owns and how its stored values map onto the entries of its
// value list. The texts themselves come from editors/vocabulary.h; these
// tables only say which stored value each entry stands for. Internal to image/.

#include "editors/editorstate.h"
#include "editors/vocabulary.h"

#include <vector>

namespace korvel::transfer {

/** What a list does with a stored value or a text it does not know. */
enum class Fallback {
    Unchanged,  // decode leaves the control, encode leaves the byte as the write image held it
    FirstEntry, // decode shows the first entry, encode writes the first entry's value
};

/** A list whose entries each stand for one stored byte. */
template <typename Dialog, typename ListId>
struct ListField
{
    const char *name;
    int address;
    QString Dialog::*control;
    ListId list;
    /** The stored byte of each list entry, in entry order. */
    std::vector<int> stored;
    /** The same for the English list where it orders its entries differently; empty when it does not. */
    std::vector<int> storedEnglish;
    Fallback fallback;

    const std::vector<int> &storedFor(Language language) const
    {
        return language == Language::English && !storedEnglish.empty() ? storedEnglish : stored;
    }
};

/** How a number text becomes its stored value. */
enum class Division {
    Integer,       // read as a decimal integer, divided by the scale with the remainder dropped
    FloatingPoint, // read as a number, divided by the scale, and the quotient must be a whole number
};

/** A list of numbers: the byte is the number divided by a scale; 0 may show as the list's first entry. */
template <typename Dialog, typename ListId>
struct NumberField
{
    const char *name;
    int address;
    QString Dialog::*control;
    ListId list;
    int scale;
    /** Stored 0 shows as the first entry ("Off", "D Code") and that entry encodes as 0. */
    bool zeroIsFirstEntry;
    Division division;
};

/** A check box stored as 0 / 1. */
template <typename Dialog>
struct CheckField
{
    const char *name;
    int address;
    bool Dialog::*control;
    /** Any non-zero byte reads as checked; otherwise only 1 does and other values leave the box. */
    bool anyNonZeroChecks;
};

using FeatureList = ListField<OptionalFeatures, vocab::Feature>;
using FeatureNumber = NumberField<OptionalFeatures, vocab::Feature>;
using FeatureCheck = CheckField<OptionalFeatures>;
using DtmfListField = ListField<DtmfSettings, vocab::DtmfList>;
using DtmfNumber = NumberField<DtmfSettings, vocab::DtmfList>;
using DtmfCheck = CheckField<DtmfSettings>;

const std::vector<FeatureList> &featureLists();
const std::vector<FeatureNumber> &featureNumbers();
const std::vector<FeatureCheck> &featureChecks();
const std::vector<DtmfListField> &dtmfLists();
const std::vector<DtmfNumber> &dtmfNumbers();
const std::vector<DtmfCheck> &dtmfChecks();

} // namespace korvel::transfer
