/*
 * Lists backups so the user can pick one to restore. Each row shows the time taken, the model and
 * the frequencies, and keeps the backup's path in its first column's user data. chosenPath reads
 * that path from the current row. chooseBackup runs the dialog modally, or passes the list to an
 * installed BackupChoiceHandler instead. It returns nullopt on cancel or when no row is current.
 */
#include "app/ui/restoredialog.h"

#include "app/filecommandcaptions.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace korvel::ui {

namespace {

BackupChoiceHandler &choiceHandler()
{
    // Empty until setBackupChoiceHandler stores one; while it is empty, chooseBackup shows the
    // real dialog.
    static BackupChoiceHandler handler;
    return handler;
}

} // namespace

RestoreDialog::RestoreDialog(const QList<BackupEntry> &backups, Language language, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("RestoreDialog"));
    setWindowTitle(captions::backupDialogTitle(language));
    backupList = new QTreeWidget(this);
    backupList->setObjectName(QStringLiteral("BackupList"));
    backupList->setRootIsDecorated(false);
    backupList->setHeaderLabels(captions::backupListHeaders(language));
    for (const BackupEntry &entry : backups) {
        auto *item =
            new QTreeWidgetItem(backupList, {entry.taken.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                                             entry.model, entry.frequencies.join(QStringLiteral("  "))});
        // The full path is kept under Qt::UserRole, apart from the shown text; the tooltip shows
        // only its file name.
        item->setData(0, Qt::UserRole, entry.path);
        item->setToolTip(0, QFileInfo(entry.path).fileName());
    }
    backupList->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The first row is preselected so OK works at once; with no backups there is no current item,
    // and chosenPath returns nullopt.
    if (backupList->topLevelItemCount() > 0)
        backupList->setCurrentItem(backupList->topLevelItem(0));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A double-click accepts the dialog, and chosenPath then reports the current row.
    connect(backupList, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(backupList);
    layout->addWidget(buttons);
    resize(520, 320);
}

std::optional<QString> RestoreDialog::chosenPath() const
{
    const QTreeWidgetItem *item = backupList->currentItem();
    if (item == nullptr)
        return std::nullopt;
    return item->data(0, Qt::UserRole).toString();
}

void setBackupChoiceHandler(BackupChoiceHandler handler)
{
    choiceHandler() = std::move(handler);
}

std::optional<QString> chooseBackup(QWidget *parent, const QList<BackupEntry> &backups, Language language)
{
    // A set handler replaces the dialog entirely and gets only the backup list, not the parent or
    // the language.
    if (choiceHandler())
        return choiceHandler()(backups);
    RestoreDialog dialog(backups, language, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.chosenPath();
}

} // namespace korvel::ui
