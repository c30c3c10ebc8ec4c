#pragma once
// The bytes behind the dialog settings that the transfer procedures move, as
// data keyed by the settings' ids: which byte each setting owns and how its
// stored values map onto the entries of its value list. The settings
// themselves (their values, lists and names) come from editors/settingfields.h;
// these tables only say where and how each is stored. Internal to image/.

#include "editors/settingfields.h"
#include "image/layout.h"

#include <vector>

namespace korvel::transfer {

/** What a list does with a stored value or a text it does not know. */
enum class Fallback {
    Unchanged,  // decode leaves the control, encode leaves the byte as the write image held it
    FirstEntry, // decode shows the first entry, encode writes the first entry's value
};

/** A list whose entries each stand for one stored byte. */
template <typename Id>
struct ListCodec
{
    Id setting;
    int address;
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
template <typename Id>
struct NumberCodec
{
    Id setting;
    int address;
    int scale;
    /** Stored 0 shows as the first entry ("Off", "D Code") and that entry encodes as 0. */
    bool zeroIsFirstEntry;
    Division division;
};

/** A check box stored as 0 / 1. */
template <typename Id>
struct CheckCodec
{
    Id setting;
    int address;
    /** Any non-zero byte reads as checked; otherwise only 1 does and other values leave the box. */
    bool anyNonZeroChecks;
};

const std::vector<ListCodec<FeatureId>> &featureLists();
const std::vector<NumberCodec<FeatureId>> &featureNumbers();
const std::vector<CheckCodec<FeatureId>> &featureChecks();
const std::vector<ListCodec<DtmfId>> &dtmfLists();
const std::vector<NumberCodec<DtmfId>> &dtmfNumbers();
const std::vector<CheckCodec<DtmfId>> &dtmfChecks();

/** The text field that holds an edit box's setting. */
const layout::TextField &textField(FeatureId setting);
const layout::TextField &textField(DtmfId setting);

} // namespace korvel::transfer
