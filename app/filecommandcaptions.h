#pragma once
// Captions and messages of the File menu commands added beside New, Open and
// Save: channel list export and import, and the recent files list. They
// follow the language switch like the other menu captions.

#include "editors/languagetables.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace korvel::captions {

/**
 * Captions of the added File and Program menu entries (ExportChannels,
 * ImportChannels, RecentFiles, RestoreBackup, VerifyWrite).
 */
const QList<ControlCaption> &fileCommandCaptions();
/** Looks a control up in fileCommandCaptions(); nullptr when not listed. */
const ControlCaption *findFileCommandCaption(const QString &control);

/** The texts of a message box: its caption (used in Chinese mode only) and its text. */
struct MessageTexts
{
    QString caption;
    QString text;
};

/** A recent file that no longer exists and was taken off the list. */
MessageTexts missingRecentFileMessage(Language language, const QString &fileName);
/** The channels were imported; the notes follow as the box's details. */
MessageTexts importNotesMessage(Language language);

/** Restore from backup when no backup exists. */
MessageTexts noBackupsMessage(Language language);
/** The question before a backup is written to the radio. */
MessageTexts confirmRestoreMessage(Language language, const QString &backupName);
/** A backup file that cannot be read back as a radio image. */
MessageTexts unusableBackupMessage(Language language, const QString &reason);
/** The column headers of the backup list: time taken, model, first channels' frequencies. */
QStringList backupListHeaders(Language language);
/** The title of the backup list dialog. */
QString backupDialogTitle(Language language);

} // namespace korvel::captions
