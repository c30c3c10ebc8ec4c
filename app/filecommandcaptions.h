#pragma once
// Captions and messages of the File menu commands added beside New, Open and
// Save: channel list export and import, and the recent files list. They
// follow the language switch like the other menu captions.

#include "app/languagetables.h"

#include <QList>
#include <QString>

namespace korvel::captions {

/** Captions of the added File menu entries (ExportChannels, ImportChannels, RecentFiles). */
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

} // namespace korvel::captions
