/*
 * Builds the texts of the File and Program menu commands added beside the design's own: a caption
 * table keyed by designer control name, and message-box texts chosen by language. Each message
 * function returns an empty caption in English and a Chinese caption otherwise, so a caller shows
 * the caption only in Chinese mode. Any argument is spliced into the text with QString::arg. The
 * caption table is a function-local static built on first call, so pointers into it that the
 * lookup returns stay valid for the rest of the run.
 */
#include "app/filecommandcaptions.h"

#include <QDir>

namespace korvel::captions {

const QList<ControlCaption> &fileCommandCaptions()
{
    // These entries are not part of the window's original design: they start
    // with the Chinese caption, as the design's own entries do.
    static const QList<ControlCaption> table = {
        {"ExportChannels", "导出信道…", "导出信道…", "Export channels…"},
        {"ImportChannels", "导入信道…", "导入信道…", "Import channels…"},
        {"RecentFiles", "最近的文件", "最近的文件", "Recent files"},
        {"RestoreBackup", "从备份恢复对讲机…", "从备份恢复对讲机…", "Restore radio from backup…"},
        {"VerifyWrite", "写频后校验", "写频后校验", "Verify after writing"},
    };
    return table;
}

// Linear scan in table order; the first entry whose control name matches exactly (case-sensitive)
// is returned, as a pointer into the static table.
const ControlCaption *findFileCommandCaption(const QString &control)
{
    for (const ControlCaption &entry : fileCommandCaptions())
        if (entry.control == control)
            return &entry;
    return nullptr;
}

MessageTexts missingRecentFileMessage(Language language, const QString &fileName)
{
    // Native separators make the user see a Windows path as C:\data\a.rk rather than C:/data/a.rk.
    const QString name = QDir::toNativeSeparators(fileName);
    // Any language other than English falls through to the Chinese texts.
    if (language == Language::English)
        return {QString(),
                QStringLiteral("The file \"%1\" no longer exists. It was removed from the recent files list.")
                    .arg(name)};
    return {QStringLiteral("提示"), QStringLiteral("文件“%1”已不存在，已从最近的文件列表中删除。").arg(name)};
}

MessageTexts importNotesMessage(Language language)
{
    if (language == Language::English)
        return {QString(), QStringLiteral("The channels were imported. Please note:")};
    return {QStringLiteral("导入信道"), QStringLiteral("信道已导入。请注意：")};
}

MessageTexts noBackupsMessage(Language language)
{
    if (language == Language::English)
        return {QString(), QStringLiteral("There are no backups yet. Every read of the radio keeps one.")};
    return {QStringLiteral("提示"), QStringLiteral("还没有备份。每次读取对讲机都会保存一份备份。")};
}

// The backup name goes into %1 as given; unlike the recent file message, no separator conversion
// is done here.
MessageTexts confirmRestoreMessage(Language language, const QString &backupName)
{
    if (language == Language::English)
        return {QString(), QStringLiteral("Write the backup %1 to the radio? The radio's present memory is "
                                          "read and kept as a new backup first.")
                               .arg(backupName)};
    return {QStringLiteral("从备份恢复对讲机"),
            QStringLiteral("要把备份 %1 写入对讲机吗？写入前会先读取对讲机当前的数据并另存为一份新备份。")
                .arg(backupName)};
}

MessageTexts unusableBackupMessage(Language language, const QString &reason)
{
    if (language == Language::English)
        return {QString(), QStringLiteral("The backup cannot be used: %1").arg(reason)};
    return {QStringLiteral("错误"), QStringLiteral("无法使用这份备份：%1").arg(reason)};
}

// The English and Chinese lists both hold three headers in the same column order.
QStringList backupListHeaders(Language language)
{
    if (language == Language::English)
        return {QStringLiteral("Taken"), QStringLiteral("Model"), QStringLiteral("First channels")};
    return {QStringLiteral("时间"), QStringLiteral("机型"), QStringLiteral("前几个信道")};
}

QString backupDialogTitle(Language language)
{
    return language == Language::English ? QStringLiteral("Restore radio from backup")
                                         : QStringLiteral("从备份恢复对讲机");
}

} // namespace korvel::captions
