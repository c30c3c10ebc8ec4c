#pragma once
// The list of backups the File menu's restore command offers: when each was
// taken, the radio's model and its first channels' frequencies, newest first.

#include "editors/editorstate.h"
#include "files/backupstore.h"

#include <QDialog>

#include <functional>
#include <optional>

class QTreeWidget;

namespace korvel::ui {

class RestoreDialog : public QDialog
{
    Q_OBJECT
public:
    RestoreDialog(const QList<BackupEntry> &backups, Language language, QWidget *parent = nullptr);

    /** The backup chosen, or nullopt when none is selected. */
    std::optional<QString> chosenPath() const;

    QTreeWidget *backupList = nullptr;
};

using BackupChoiceHandler = std::function<std::optional<QString>(const QList<BackupEntry> &)>;
/** Replaces the dialog (tests); an empty handler restores it. */
void setBackupChoiceHandler(BackupChoiceHandler handler);
/** Lets the user pick a backup; nullopt when cancelled. */
std::optional<QString> chooseBackup(QWidget *parent, const QList<BackupEntry> &backups, Language language);

} // namespace korvel::ui
