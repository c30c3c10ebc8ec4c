#pragma once
// The value lists of every editor, in both languages, defined once. Editors,
// the transfer procedures, the language switch and the data files all read
// them from here.

#include "editors/editorstate.h"

#include <QStringList>

namespace korvel::vocab {

/** "无" in Chinese, "None" in English. */
QString noneWord(Language language);

/** The 50 QT tones in Hz with one decimal, "67.0" to "254.1". */
const QStringList &qtTones();
/** The 83 DQT codes as three octal digits, "023" to "754". */
const QStringList &dqtCodes();
/** The 217-entry tone list: the None word, the QT tones, the DQT codes with N, then with I. */
const QStringList &toneList(Language language);

/** Which of the three header rows of the channel table. */
enum class HeaderSet { AtStart, Chinese, English };
/** The ten header captions of the channel table's row 0 (column 9 is "PTT ID" in every set). */
const QStringList &channelHeaders(HeaderSet set);

/** Pick-only entries of channel table columns 5-9 (power, bandwidth, scan, signalling, PTT ID). */
const QStringList &channelEntries(int column, Language language);
/** The new-channel default of channel table columns 3-9. */
QString newChannelDefault(int column, Language language);

/** The lists of the optional features dialog. */
enum class Feature { c1, c2, c3, c4, c5, c6, c7, c8, c9, C10, C11 };
/** The entries of an optional features list in the given instance language. */
const QStringList &featureEntries(Feature control, Language language);
/** The default text of an optional features list. */
QString featureDefault(Feature control, Language language);

/** The lists of the DTMF dialog. */
enum class DtmfList { cb1, cb2, cb3, cb4, cb5, cb6, cb7, cb8, cb9, Cb10 };
/**
 * Entries of a DTMF list. For cb8 in Chinese this is the order the language
 * switch writes ("关", "常规", "连续"); dtmfDesignCb8() gives the start order.
 */
const QStringList &dtmfEntries(DtmfList list, Language language);
/** The Chinese call-alert list as the dialog is designed: "常规", "连续", "关". */
const QStringList &dtmfDesignCb8();

} // namespace korvel::vocab
