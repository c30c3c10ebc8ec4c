#pragma once
// The value lists of every editor, in both languages, defined once. Editors,
// the transfer procedures, the language switch and the data files all read
// them from here.

#include "editors/editorstate.h"

#include <QPair>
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

/** The entries of an optional features list in the given instance language; empty for a setting that is no
 * list. */
const QStringList &featureEntries(FeatureId setting, Language language);
/** The (Chinese, English) pairs of an optional features list whose entries differ between the languages,
 * paired by meaning. */
QList<QPair<QString, QString>> featureEntryPairs(FeatureId setting);

/**
 * Entries of a DTMF list. For the call alert in Chinese this is the order the
 * language switch writes ("关", "常规", "连续"); dtmfDesignCallAlert() gives the start order.
 */
const QStringList &dtmfEntries(DtmfId setting, Language language);
/** The Chinese call-alert list as the dialog is designed: "常规", "连续", "关". */
const QStringList &dtmfDesignCallAlert();

} // namespace korvel::vocab
