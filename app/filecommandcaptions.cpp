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
    };
    return table;
}

const ControlCaption *findFileCommandCaption(const QString &control)
{
    for (const ControlCaption &entry : fileCommandCaptions())
        if (entry.control == control)
            return &entry;
    return nullptr;
}

MessageTexts missingRecentFileMessage(Language language, const QString &fileName)
{
    const QString name = QDir::toNativeSeparators(fileName);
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

} // namespace korvel::captions
